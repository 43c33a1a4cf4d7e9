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
#include "engine/QuitSignals.h"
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
    options.renderer = line->renderer;
    options.rememberWindow = true;
    options.windowSizeGiven = line->windowSizeGiven;
    // SIGTERM, SIGINT and SIGHUP quit as the menu does, in every mode: saved, status 0.
    engine::QuitSignals::Install();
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
    RegisterDailyCommands(driver, [&cloud](const std::string& date) { cloud.SetDate(date); });
    RegisterAutoplayCommand(driver);
    RegisterWinnableCommands(driver);
    driver.Frames(1);  // the scene starts: every Start runs before the first command
    // Headless runs open no sound device; a window without one plays silently. Opened once
    // the first frame (the splash) is on the screen: nothing sounds before it.
    engine::Audio::Init(line->headless);
    app.AddFrameHook([] { engine::Audio::Tick(); });

    int result = 0;
    if (script) {
        result = driver.Run(*script);
        if (driver.QuitRequested()) return result;
        // The end of a headless script (or of a failing one) ends the run: a quit, which
        // saves the game in progress as the menu's quit does.
        if (result != 0 || line->headless) {
            driver.Quit();
            return result;
        }
    } else if (line->headless) {
        std::cerr << "quenlow: --headless needs --script (there is nothing to show)\n";
        return 2;
    }
    app.Run([&driver] { driver.QuitOnSignal(); });
    engine::Audio::Shutdown();
    return result;
}
