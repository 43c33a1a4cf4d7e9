#include "app/CommandLine.h"

#include <cstdio>

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            line.headless = true;
        } else if (a == "--software" || a == "--gpu") {
            const auto wanted = a == "--software" ? engine::RendererChoice::Preference::Software
                                                  : engine::RendererChoice::Preference::Gpu;
            if (line.renderer != engine::RendererChoice::Preference::Automatic && line.renderer != wanted) {
                error = "--software and --gpu exclude each other";
                return std::nullopt;
            }
            line.renderer = wanted;
        } else if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            line.dataDir = *v;
        } else if (a == "--script") {
            const std::string* v = value("--script");
            if (!v) return std::nullopt;
            line.script = *v;
        } else if (a == "--log") {
            const std::string* v = value("--log");
            if (!v) return std::nullopt;
            line.logFile = *v;
        } else if (a == "--window") {
            const std::string* v = value("--window");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100) {
                error = "--window needs a size like 540x960";
                return std::nullopt;
            }
            line.windowWidth = w, line.windowHeight = h;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    return line;
}

std::string CommandLine::Help() {
    return "Quenlow Solitaire\n"
           "\n"
           "usage: quenlow [options]\n"
           "  --headless          no window and no sound; the clock is virtual (for scripts and tests)\n"
           "  --data-dir DIR      keep options, records and the saved game in DIR\n"
           "  --script FILE|-     drive the game with commands from FILE (or standard input)\n"
           "  --log FILE          write the diagnostic log to FILE (default: log.txt in the data folder)\n"
           "  --window WxH        window size at start (default 540x960)\n"
           "  --software          draw with the processor, redrawing only what changed (the default\n"
           "                      where OpenGL is missing or itself drawn by the processor)\n"
           "  --gpu               draw with the graphics card (the default where there is one)\n"
           "  --help              this text\n";
}
