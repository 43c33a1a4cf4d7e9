// The driver's script parser on the game's scene: any script either runs or stops at its
// first bad line with "line N: ..."; nothing in it ends the process. The frames of one
// script are bounded (a script may ask for an hour), and the commands that write files
// where the script says (screenshot, dump FILE) or end the run (quit, live) are skipped.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "scene/GameScene.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct World {
    engine::Application app;
    Driver driver;
    static engine::AppOptions Options() {
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = fuzz::ScratchFolder("script").string();
        options.logFile = "/dev/null";
        return options;
    }
    World() : app(Options()), driver(app) {
        if (!app.Init()) fuzz::Broken("no application");
        BuildGameScene(app.GetScene(), {app.DataDir(), app.PixelWidth(), app.PixelHeight()});
        RegisterBasicCommands(driver);
        RegisterTableCommands(driver);
        RegisterInputCommands(driver);
        RegisterFlowCommands(driver);
        RegisterUiCommands(driver);
        driver.Frames(1);
    }
};

bool Skipped(const std::string& line) {
    std::istringstream in(line);
    std::string command, argument;
    in >> command >> argument;
    return command == "quit" || command == "live" || command == "screenshot" ||
           (command == "dump" && !argument.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderr(false);
    static World* world = new World;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    for (std::string line; std::getline(in, line);) script += (Skipped(line) ? "" : line) + "\n";
    static std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
    world->driver.SetFrameBudget(1200);
    std::istringstream lines(script);
    world->driver.Run(lines);
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    sink.str({});
    return 0;
}
