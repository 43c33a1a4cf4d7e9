// The driver's interface commands on the real application, headless: the orientation
// option, the dump of panels and texts, and the splash a run opens with.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Driver.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "flow/Game.h"
#include "scene/GameScene.h"
#include "support/DriverFixture.h"
#include "ui/UI.h"

namespace {

namespace fs = std::filesystem;

class UiDriverTest : public DriverFixture {
protected:
    bool WithSplash() const override { return true; }
    void SetUp() override {
        engine::Log::StartCapture();
        DriverFixture::SetUp();
    }
    void TearDown() override {
        DriverFixture::TearDown();
        engine::Log::StopCapture();
        engine::Log::ClearCaptured();
    }
    // Runs the script; the error it printed, if any, lands in `printed`.
    int Run(const std::string& script) { return DriverFixture::Run(script, printed); }
    engine::Json Dump() { return driver->Dump(); }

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

// A parameter file that cannot be written (here a folder in its place; a full disk is the
// same): every control still works, the game goes on, and each refused store is logged.
TEST_F(UiDriverTest, AParameterFileThatCannotBeWrittenEndsNoInput) {
    ASSERT_EQ(Run("wait 4.2\ndeal random 3\nwait 2\n"), 0) << printed;
    const fs::path param = folder / "vardune.txt";
    fs::remove(param);
    fs::create_directories(param / "blocked");
    engine::Log::ClearCaptured();
    ASSERT_EQ(Run("press MenuButton\npress MenuOptionsButton\npress DrawThreeButton\npress VegasButton\n"
                  "press LeftHandButton\n"),
              0)
        << printed;
    engine::Json dump = Dump();
    EXPECT_EQ(dump["texts"]["isDrawThreeText"], "Draw 3 Off");
    EXPECT_EQ(dump["texts"]["isVegasModeText"], "Vegas Mode On");
    EXPECT_TRUE(dump["leftHand"].get<bool>());
    EXPECT_EQ(engine::Log::Count("IsDrawThree is not stored: Cannot read the parameter file " + param.string()), 1);
    // A new game, a replay and the winning-deal panel's confirmation store values too.
    ASSERT_EQ(Run("press SettingsCloseButton\nnewgame\nwait 2\nreplay\nwait 2\npress MenuButton\n"
                  "press MenuWinningButton\npress WinningConfirmButton\nwait 2\nstock\nwait 1\n"),
              0)
        << printed;
    dump = Dump();
    EXPECT_EQ(dump["state"], "Game");
    EXPECT_FALSE(dump["drawThree"].get<bool>());
    EXPECT_EQ(dump["piles"]["waste"].size(), 1u);
    EXPECT_GE(engine::Log::Count("GameSeed is not stored: Cannot read the parameter file " + param.string()), 3);
    EXPECT_EQ(engine::Log::Count("WinningDeal is not stored: Cannot read the parameter file " + param.string()), 1);
    EXPECT_EQ(engine::Log::Count("StartGame"), 3);
    EXPECT_FALSE(app->QuitRequested());
}

// What nobody caught on its way reaches the frame loop: it is logged, the game in progress
// is saved, and the next frames run as before.
class Thrower : public engine::Component {
public:
    int throwsLeft = 0;
    void Update() override {
        if (throwsLeft > 0) {
            --throwsLeft;
            throw std::runtime_error("a fault nobody caught");
        }
    }
};

TEST_F(UiDriverTest, AnErrorThatReachesTheFrameLoopSavesTheGameAndPlayGoesOn) {
    ASSERT_EQ(Run("wait 4.2\noption draw3 off\ndeal random 3\nwait 2\nstock\nwait 5\n"), 0) << printed;
    fs::remove(folder / "LastGameData");  // the save that followed the draw is gone
    Thrower* thrower = app->GetScene().CreateObject("Thrower")->AddComponent<Thrower>();
    thrower->throwsLeft = 1;
    engine::Log::ClearCaptured();
    ASSERT_EQ(Run("frames 2\n"), 0) << printed;
    EXPECT_EQ(engine::Log::Count("An error reached the frame loop: a fault nobody caught; the game goes on"), 1);
    EXPECT_TRUE(fs::exists(folder / "LastGameData"));
    ASSERT_EQ(Run("stock\nwait 1\n"), 0) << printed;
    EXPECT_EQ(Dump()["piles"]["waste"].size(), 2u);  // the next draw was taken
    EXPECT_FALSE(app->QuitRequested());
}

}  // namespace
