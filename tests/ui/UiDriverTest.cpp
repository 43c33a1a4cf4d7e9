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
#include "support/DriverFixture.h"
#include "ui/UI.h"

namespace {

namespace fs = std::filesystem;

class UiDriverTest : public DriverFixture {
protected:
    bool WithSplash() const override { return true; }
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

}  // namespace
