/*
 * Turns the words of the command line into a CommandLine, or into one error text for the first
 * word that does not fit. Parse walks the words once, and an option with a value takes the
 * following word as well. Window sizes go through ParseWindowSize, which checks both sides before
 * it writes either. The text in error means something only when a function reports failure.
 */
#include "app/CommandLine.h"

#include <climits>
#include <string_view>

namespace {

// A side of the window in points: digits only. Past nine digits a side is past every
// bound, and is kept as such rather than wrapped round into any int.
bool ParseSide(std::string_view text, int& side) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    side = text.size() > 9 ? INT_MAX : std::stoi(std::string(text));
    return true;
}

}  // namespace

bool CommandLine::ParseWindowSize(const std::string& text, int& width, int& height, std::string& error) {
    // The split is at the first x, so "540x960x2" leaves "960x2" as the height, which is refused
    // for not being all digits.
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    // The test for npos must come first: npos + 1 wraps round to 0, and the height would be read
    // from the start of the text.
    if (x == std::string::npos || !ParseSide(std::string_view(text).substr(0, x), w) ||
        !ParseSide(std::string_view(text).substr(x + 1), h)) {
        error = "--window needs a size like 540x960";
        return false;
    }
    if (w < MIN_WINDOW_SIDE || h < MIN_WINDOW_SIDE) {
        error = "--window: a side of at least " + std::to_string(MIN_WINDOW_SIDE) + " points, not " + text;
        return false;
    }
    if (w > MAX_WINDOW_SIDE || h > MAX_WINDOW_SIDE) {
        error = "--window: a side of at most " + std::to_string(MAX_WINDOW_SIDE) +
                " points (no display shows more), not " + text;
        return false;
    }
    // Written only once every check has passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w, height = h;
    return true;
}

// The words must come without the program's name, as the loop starts at index 0 and would refuse
// it as an unknown option. When an option with a value is repeated, the last one wins.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it again as an option. The word is
        // taken whatever it looks like: "--log --gpu" names a log file "--gpu".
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
            // Automatic here means that neither option has come yet, so repeating the same one is
            // accepted and only the opposite one fails.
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
            if (!ParseWindowSize(*v, line.windowWidth, line.windowHeight, error)) return std::nullopt;
            // Tells a size that was typed from the default one, even when both are 540x960.
            line.windowSizeGiven = true;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    return line;
}

// The 540x960 in the text repeats the defaults of windowWidth and windowHeight; change them
// together.
std::string CommandLine::Help() {
    return "Quenlow Solitaire\n"
           "\n"
           "usage: quenlow [options]\n"
           "  --headless          no window and no sound; the clock is virtual (for scripts and tests)\n"
           "  --data-dir DIR      keep options, records and the saved game in DIR\n"
           "  --script FILE|-     drive the game with commands from FILE (or standard input)\n"
           "  --log FILE          write the diagnostic log to FILE (default: log.txt in the data folder)\n"
           "  --window WxH        window size at start (default: as it was left, first 540x960)\n"
           "  --software          draw with the processor, redrawing only what changed (the default\n"
           "                      where OpenGL is missing or itself drawn by the processor)\n"
           "  --gpu               draw with the graphics card (the default where there is one)\n"
           "  --help              this text\n";
}
