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
#include "support/DriverFixture.h"
#include "table/Step.h"
#include "tests/flow/EndTableFixture.h"

namespace fs = std::filesystem;

namespace flowtest {
namespace {

// Runs driver scripts on the same hand-made tables. LayOutTable finds the game through its
// singletons, so the driver's own scene serves; the frame is stepped through the driver.
class FlowDriverTest : public DriverFixture {
protected:
    void LayOut(const Table& table) {
        LayOutTable(table);
        driver->Frames(1);
    }
};

// The Queen of Hearts goes home and turns the last card up: the game is decided.
const Table ONE_MOVE_FROM_DECIDED = {
    {"#KC QH", "KS", "KH", "", "", "", ""}, {"AC-QC", "AD-KD", "AH-JH", "AS-QS"}, "", ""};

TEST_F(FlowDriverTest, AcceptsTheOfferAsItSlidesInAndWins) {
    LayOut(ONE_MOVE_FROM_DECIDED);
    std::string printed;
    // There is no wait between the tap and the command, so the offer is accepted while it is still
    // sliding in.
    ASSERT_EQ(Run("tap QH\nautofinish\nwait 2\n", printed), 0) << printed;
    EXPECT_EQ(Game::state, Game::State::Win);
    // The card show plays over a blocker first; the result comes when it ends.
    EXPECT_EQ(driver->Dump()["finishPopUp"], "blocker");
    // Waits out the card show, which EndTableFixture switches off but the driver's scene plays.
    ASSERT_EQ(Run("wait 16\n", printed), 0) << printed;
    engine::Json dump = driver->Dump();
    EXPECT_EQ(dump["autoPopUpState"], "Start");  // the accepted offer went away
    EXPECT_EQ(dump["autoFinishing"], false);
    // Four moves: the tapped Queen of Hearts, then the Kings of Clubs, Spades and Hearts.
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
    // The dump is read before any wait, while the ghost card is still flying; one second later it
    // has landed.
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
        // Laid anew for each case. The King of Clubs is face down again, which is why a bare
        // autofinish is refused.
        LayOut(ONE_MOVE_FROM_DECIDED);
        std::string printed;
        EXPECT_EQ(Run(c.script, printed), 1);
        EXPECT_EQ(printed, c.error);
    }
}

}  // namespace
}  // namespace flowtest
