// quenlow: the game in a window, or headless under a script.
#include <fstream>
#include <iostream>
#include <memory>

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/EmbeddedCloud.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "scene/CardArt.h"
#include "scene/GameScene.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<CommandLine> line = CommandLine::Parse({argv + 1, argv + argc}, error);
    if (!line) {
        std::cerr << "quenlow: " << error << "\n";
        return 2;
    }
    if (line->help) {
        std::cout << CommandLine::Help();
        return 0;
    }
    std::unique_ptr<std::istream> fileScript;
    std::istream* script = nullptr;
    if (line->script == "-") {
        script = &std::cin;
    } else if (!line->script.empty()) {
        fileScript = std::make_unique<std::ifstream>(line->script);
        if (!*fileScript) {
            std::cerr << "quenlow: cannot open script \"" << line->script << "\"\n";
            return 2;
        }
        script = fileScript.get();
    }

    engine::AppOptions options;
    options.headless = line->headless;
    options.dataDir = line->dataDir;
    options.logFile = line->logFile;
    options.windowWidth = line->windowWidth;
    options.windowHeight = line->windowHeight;
    options.softwareRenderer = line->softwareRenderer;
    options.rememberWindow = true;
    options.windowSizeGiven = line->windowSizeGiven;
    engine::Application app(options);
    if (!app.Init()) return 1;
    if (!line->headless) app.SetWindowIcon(*CardArt::AppIcon(64));
    // Headless runs open no sound device; a window without one plays silently.
    engine::Audio::Init(line->headless);
    AppSettings settings = AppSettings::Load(app.DataDir());
    // Declared after the application, so that it stops before the application goes.
    EmbeddedCloud cloud;
    BuildGameScene(app, cloud.Resolve(settings, app.DataDir()));
    settings.ApplyTo(app.GetScene());

    Driver driver(app);
    RegisterBasicCommands(driver);
    RegisterTableCommands(driver);
    RegisterInputCommands(driver);
    RegisterFlowCommands(driver);
    RegisterUiCommands(driver);
    RegisterRecordCommands(driver);
    RegisterOnlineCommands(driver);
    RegisterWinnableCommands(driver);
    driver.Frames(1);  // the scene starts: every Start runs before the first command

    int result = 0;
    if (script) {
        result = driver.Run(*script);
        if (result != 0 || line->headless || driver.QuitRequested()) return result;
    } else if (line->headless) {
        std::cerr << "quenlow: --headless needs --script (there is nothing to show)\n";
        return 2;
    }
    app.Run();
    engine::Audio::Shutdown();
    return result;
}
