// The script driver's error path: the first line that cannot be carried out stops the run
// with "line N: <what is wrong>" and a non-zero result.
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
#include "table/Card.h"

namespace fs = std::filesystem;

namespace {

// One row of the table below: a complete script, its lines ended by \n, and the two results its
// run is judged by. Each row becomes a test of its own.
struct ScriptCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters and digits.
    const char* name;
    const char* script;
    // 0 when the script ran to its end, 1 when a line stopped it.
    int result;
    const char* error;  // what the run prints, exactly
};

using TableDriverFixture = DriverFixture;

// The parameter interface is added here and not in the shared fixture, so that plain TEST_F tests
// can use the same fixture without a row.
class TableDriverTest : public TableDriverFixture, public ::testing::WithParamInterface<ScriptCase> {};

// The printed text is compared whole, not searched: a second message, a missing newline or a wrong
// line number fails the row just as a wrong result does.
TEST_P(TableDriverTest, FirstFailingLineStopsTheRunWithItsNumber) {
    const ScriptCase& c = GetParam();
    std::string printed;
    EXPECT_EQ(Run(c.script, printed), c.result);
    EXPECT_EQ(printed, c.error);
}

// Line numbers count from 1 and include lines that do nothing: in BlankAndCommentLinesCount the
// empty line is 1, the comment 2 and the bad wait 3. The two time limits agree, as 3600 s at 60
// frames a second is 216000 frames. The integer rows sit just outside a 32-bit int: 2147483648 is
// one above its largest value, -2147483649 one below its smallest.
INSTANTIATE_TEST_SUITE_P(
    Table, TableDriverTest,
    ::testing::Values(
        ScriptCase{"GoodScript", "deal random 0\nwait 2\nstock\nwait 1\ntap 8C\nundo\n", 0, ""},
        ScriptCase{"UnknownCommand", "frames 1\nfrobnicate 3\nframes 1\n", 1,
                   "line 2: unknown command \"frobnicate\"\n"},
        ScriptCase{"BlankAndCommentLinesCount", "\n# the table is empty\nwait soon\n", 1,
                   "line 3: SECONDS must be a number, not \"soon\"\n"},
        ScriptCase{"MissingArgument", "tap\n", 1, "line 1: usage: tap CARD\n"},
        ScriptCase{"TooManyArguments", "stock now\n", 1, "line 1: usage: stock\n"},
        ScriptCase{"NotACard", "deal random 0\nwait 2\ntap 7Q\n", 1,
                   "line 3: \"7Q\" is not a card (write it like 7H, KS, TC)\n"},
        ScriptCase{"NotAPile", "deal random 0\nwait 2\ndrag 4H t9\n", 1,
                   "line 3: \"t9\" is not a pile (t0..t6, f0..f3, waste, stock)\n"},
        ScriptCase{"CardNotOnTheTable", "tap 7H\n", 1, "line 1: card 7H is not on the table\n"},
        ScriptCase{"BadOption", "option draw3 maybe\n", 1, "line 1: expected on or off, not \"maybe\"\n"},
        ScriptCase{"BadDealKind", "deal fair 1\n", 1,
                   "line 1: unknown deal kind \"fair\" (random, easy or hard)\n"},
        ScriptCase{"NegativeWait", "wait -1\n", 1, "line 1: SECONDS must not be negative\n"},
        // Numbers past what a script can mean are refused, not wrapped round
        // into no frame at all or into hours of frames.
        ScriptCase{"WaitPastAnInt", "wait 1e30\n", 1, "line 1: SECONDS must be at most 3600, not \"1e30\"\n"},
        ScriptCase{"WaitOfMonths", "wait 3e7\n", 1, "line 1: SECONDS must be at most 3600, not \"3e7\"\n"},
        ScriptCase{"FramesOfYears", "frames 2147483647\n", 1,
                   "line 1: N must be at most 216000, not \"2147483647\"\n"},
        ScriptCase{"FramesPastAnInt", "frames 99999999999999999999\n", 1,
                   "line 1: N must be at most 216000, not \"99999999999999999999\"\n"},
        ScriptCase{"NegativeFrames", "frames -2147483649\n", 1, "line 1: N must not be negative\n"},
        ScriptCase{"LiveOfMonths", "live 1e30\n", 1, "line 1: SECONDS must be at most 3600, not \"1e30\"\n"},
        ScriptCase{"TooManyFingers", "fingers 2147483647\n", 1,
                   "line 1: N must be at most 10, not \"2147483647\"\n"},
        ScriptCase{"NegativeFingers", "fingers -1\n", 1, "line 1: N must not be negative\n"},
        ScriptCase{"ComplexityPastTheSlider", "deal easy 1 101\n", 1,
                   "line 1: COMPLEXITY must be at most 100, not \"101\"\n"},
        ScriptCase{"SeedPastAnInt", "deal random 2147483648\n", 1,
                   "line 1: SEED must be at most 2147483647, not \"2147483648\"\n"},
        ScriptCase{"WaitOfAnHourIsAWait", "wait 0.5\nframes 3\n", 0, ""}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

using TableDriverRunTest = TableDriverFixture;

// The order of the two lines is the point: the bad one comes first, and the deal after it is
// valid, so it would put cards on the table if the run went on.
TEST_F(TableDriverRunTest, NothingAfterTheFailingLineRuns) {
    std::string printed;
    EXPECT_EQ(Run("bogus\ndeal random 0\n", printed), 1);
    EXPECT_EQ(printed, "line 1: unknown command \"bogus\"\n");
    // A deal fills these slots, so one filled slot is enough to show that the second line ran.
    for (auto& card : Card::cards) EXPECT_FALSE(card);
}

}  // namespace
