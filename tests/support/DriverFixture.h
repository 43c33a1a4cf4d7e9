// The real application, headless, with the game's scene and every driver command: scripts
// run against it as they run against the binary.
#pragma once

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "scene/GameScene.h"
#include "support/TestFolder.h"

class DriverFixture : public ::testing::Test {
protected:
    // With the splash the scene is the one the binary builds; without it a script plays at once.
    virtual bool WithSplash() const { return false; }

    void SetUp() override {
        folder = FreshTestFolder("quenlow-driver");
        engine::Log::SetStderr(false);
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = folder.string();
        app = std::make_unique<engine::Application>(options);
        ASSERT_TRUE(app->Init());
        if (WithSplash())
            BuildGameScene(*app);
        else
            BuildGameScene(app->GetScene(), {app->DataDir(), app->PixelWidth(), app->PixelHeight()});
        driver = std::make_unique<Driver>(*app);
        RegisterBasicCommands(*driver);
        RegisterTableCommands(*driver);
        RegisterInputCommands(*driver);
        RegisterFlowCommands(*driver);
        RegisterUiCommands(*driver);
        RegisterOnlineCommands(*driver);
        RegisterDailyCommands(*driver, {});
        RegisterAutoplayCommand(*driver);
        RegisterWinnableCommands(*driver);
        driver->Frames(1);
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        engine::Log::SetStderr(true);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Runs the script; what it printed to standard error lands in `printed`.
    int Run(const std::string& script, std::string& printed) {
        std::istringstream in(script);
        std::ostringstream err;
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        int result = driver->Run(in);
        std::cerr.rdbuf(old);
        printed = err.str();
        return result;
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> driver;
};
