// The driver's interface commands on the real application, headless: the orientation
// option, the dump of panels and texts, and the splash a run opens with.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Driver.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "flow/Game.h"
#include "scene/GameScene.h"
#include "ui/UI.h"

namespace {

namespace fs = std::filesystem;

class UiDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quenlow-ui-driver-" + std::to_string(getpid()));
        fs::remove_all(folder);
        engine::Log::SetStderr(false);
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = folder.string();
        app = std::make_unique<engine::Application>(options);
        ASSERT_TRUE(app->Init());
        BuildGameScene(*app);
        driver = std::make_unique<Driver>(*app);
        RegisterBasicCommands(*driver);
        RegisterTableCommands(*driver);
        RegisterInputCommands(*driver);
        RegisterUiCommands(*driver);
        driver->Frames(1);
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        engine::Log::SetStderr(true);
        Game::isTimeAttack = false;
        Game::state = Game::State::Empty;
        UI::menuCurrent = UI::Menu::Main;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Runs the script; the error it printed, if any, lands in `printed`.
    int Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream err;
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        int result = driver->Run(in);
        std::cerr.rdbuf(old);
        printed = err.str();
        return result;
    }
    engine::Json Dump() { return driver->Dump(); }

    fs::path folder;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> driver;
    std::string printed;
};

TEST_F(UiDriverTest, ARunOpensUnderTheSplashAndTheDumpListsPanelsAndTexts) {
    EXPECT_TRUE(Dump()["splash"].get<bool>());
    ASSERT_EQ(Run("wait 4.2\npress MenuButton\n"), 0) << printed;
    engine::Json dump = Dump();
    EXPECT_FALSE(dump["splash"].get<bool>());
    EXPECT_EQ(dump["panels"], engine::Json::parse(R"(["Main", "Game"])"));
    EXPECT_EQ(dump["texts"]["orientationText"], "Orientation: Portrait");
    EXPECT_EQ(dump["panelTexts"]["InfoPage"]["fullInfoText"], "");
    ASSERT_EQ(Run("press MenuHelpButton\npress InfoWhatsNewButton\n"), 0) << printed;
    EXPECT_EQ(Dump()["panelTexts"]["InfoPage"]["titleText"], "What's New");
    EXPECT_EQ(Dump()["popups"], engine::Json::array());
}

TEST_F(UiDriverTest, TheOrientationOptionIsChosenAsItsButtonChoosesItAndShapesTheWindow) {
    ASSERT_EQ(Run("option orientation landscape\n"), 0) << printed;
    engine::Json dump = Dump();
    EXPECT_EQ(dump["orientation"], "LandscapeLeft");
    EXPECT_EQ(dump["orientationOption"], "LandscapeLeft");
    EXPECT_EQ(dump["texts"]["orientationText"], "Orientation: Landscape");
    EXPECT_GT(app->PixelWidth(), app->PixelHeight());

    ASSERT_EQ(Run("option orientation auto\noption draw3 off\n"), 0) << printed;
    EXPECT_EQ(Dump()["orientationOption"], "AutoRotation");
    EXPECT_EQ(Dump()["orientation"], "LandscapeLeft") << "the window is landscape: automatic mode keeps it";
    EXPECT_EQ(Dump()["texts"]["isDrawThreeText"], "Draw 3 Off") << "the table's options still answer";

    ASSERT_EQ(Run("option orientation portrait\n"), 0) << printed;
    EXPECT_EQ(Dump()["orientation"], "Portrait");
    EXPECT_LT(app->PixelWidth(), app->PixelHeight());

    EXPECT_EQ(Run("option orientation sideways\n"), 1);
    EXPECT_EQ(printed, "line 1: unknown orientation \"sideways\" (portrait, landscape or auto)\n");
    EXPECT_EQ(Run("option orientation\n"), 1);
    EXPECT_EQ(printed, "line 1: usage: option orientation portrait|landscape|auto\n");
}

TEST_F(UiDriverTest, QuitInTheMenuEndsTheRun) {
    ASSERT_EQ(Run("wait 4.2\npress MenuButton\npress MenuQuitButton\n"), 0) << printed;
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
