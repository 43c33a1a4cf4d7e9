// The driver's hint and auto-finish commands, and what the dump tells of them.
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Driver.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "scene/GameScene.h"
#include "table/Step.h"
#include "tests/flow/EndTableFixture.h"

namespace fs = std::filesystem;

namespace flowtest {
namespace {

class FlowDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quenlow-flow-driver-" + std::to_string(getpid()));
        fs::remove_all(folder);
        Game::state = Game::State::Empty;
        Step::Steps.clear();
        engine::Log::SetStderr(false);
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = folder.string();
        app = std::make_unique<engine::Application>(options);
        ASSERT_TRUE(app->Init());
        BuildGameScene(app->GetScene(), {app->DataDir(), app->PixelWidth(), app->PixelHeight()});
        driver = std::make_unique<Driver>(*app);
        RegisterBasicCommands(*driver);
        RegisterTableCommands(*driver);
        RegisterInputCommands(*driver);
        RegisterFlowCommands(*driver);
        driver->Frames(1);
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        engine::Log::SetStderr(true);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    int Run(const std::string& script, std::string& printed) {
        std::istringstream in(script);
        std::ostringstream err;
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        int result = driver->Run(in);
        std::cerr.rdbuf(old);
        printed = err.str();
        return result;
    }
    void LayOut(const Table& table) {
        LayOutTable(table);
        driver->Frames(1);
    }

    fs::path folder;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> driver;
};

// The Queen of Hearts goes home and turns the last card up: the game is decided.
const Table ONE_MOVE_FROM_DECIDED = {
    {"#KC QH", "KS", "KH", "", "", "", ""}, {"AC-QC", "AD-KD", "AH-JH", "AS-QS"}, "", ""};

TEST_F(FlowDriverTest, AcceptsTheOfferAsItSlidesInAndWins) {
    LayOut(ONE_MOVE_FROM_DECIDED);
    std::string printed;
    ASSERT_EQ(Run("tap QH\nautofinish\nwait 2\n", printed), 0) << printed;
    EXPECT_EQ(Game::state, Game::State::Win);
    // The card show plays over a blocker first; the result comes when it ends.
    EXPECT_EQ(driver->Dump()["finishPopUp"], "blocker");
    ASSERT_EQ(Run("wait 16\n", printed), 0) << printed;
    engine::Json dump = driver->Dump();
    EXPECT_EQ(dump["autoPopUpState"], "Start");  // the accepted offer went away
    EXPECT_EQ(dump["autoFinishing"], false);
    EXPECT_EQ(dump["score"], 200 - 4);
    EXPECT_EQ(dump["scoreBest"], 196);
    EXPECT_EQ(dump["finishPopUp"], "result");
    EXPECT_EQ(dump["finishTexts"]["scoreText"], "196");
}

TEST_F(FlowDriverTest, HintShowsItsShadowInTheDump) {
    LayOut({{"TS", "", "", "", "", "", ""}, {}, "9H", "#3D"});
    std::string printed;
    ASSERT_EQ(Run("hint\n", printed), 0) << printed;
    EXPECT_EQ(driver->Dump()["hintShadowOn"], "9H");
    ASSERT_EQ(Run("hint trace\n", printed), 0) << printed;
    EXPECT_EQ(driver->Dump()["hinting"], true);
    ASSERT_EQ(Run("wait 1\n", printed), 0) << printed;
    EXPECT_EQ(driver->Dump()["hinting"], false);
}

struct ErrorCase {
    const char* name;
    const char* script;
    const char* error;
};

TEST_F(FlowDriverTest, RefusesWhatCannotBeDone) {
    const ErrorCase cases[] = {
        {"HintWord", "hint now\n", "line 1: usage: hint [trace]\n"},
        {"AutoFinishWord", "autofinish all\n", "line 1: usage: autofinish\n"},
        {"Undecided", "autofinish\n",
         "line 1: nothing to finish: a card is face down, or the waste holds more than one card\n"},
        {"Won", "tap QH\nautofinish\nwait 2\nautofinish\n", "line 4: the game is already won\n"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayOut(ONE_MOVE_FROM_DECIDED);
        std::string printed;
        EXPECT_EQ(Run(c.script, printed), 1);
        EXPECT_EQ(printed, c.error);
    }
}

}  // namespace
}  // namespace flowtest
