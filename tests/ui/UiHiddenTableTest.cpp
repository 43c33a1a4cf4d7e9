// A game started while a panel hides the table (the menu's new game, a replay, a deal of
// the driver, behind the help, its rules page, the top ten, the statistics, the winning
// deal) is dealt and placed as on the table in view: closing the panel shows the same
// table as a deal in view would.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "support/DriverFixture.h"

namespace {

class UiHiddenTableTest : public DriverFixture {
protected:
    engine::Json Piles() { return driver->Dump()["piles"]; }
    void RunOk(const std::string& script) {
        std::string printed;
        ASSERT_EQ(Run(script, printed), 0) << script << printed;
    }
};

std::size_t CardsOn(const engine::Json& piles) {
    std::size_t n = piles["waste"].size() + piles["stock"].size();
    for (const auto& pile : piles["tableau"]) n += pile.size();
    for (const auto& pile : piles["foundations"]) n += pile.size();
    return n;
}

TEST_F(UiHiddenTableTest, AGameStartedBehindAPanelIsDealtAndPlacedAsInView) {
    RunOk("deal random 1\nwait 3\n");
    const engine::Json inView = Piles();
    ASSERT_EQ(CardsOn(inView), 52u);

    struct Panel {
        const char* open;   // the presses that put the panel over the table
        const char* close;  // back to the table
    };
    const std::vector<Panel> panels = {
        {"press MenuButton\n", "press MenuCloseButton\n"},
        {"press MenuButton\npress MenuHelpButton\n", "press InfoCloseButton\n"},
        {"press MenuButton\npress MenuHelpButton\npress InfoRulesButton\n", "press InfoPageCloseButton\n"},
        {"press MenuButton\npress MenuTopTenButton\n", "press TrophyCloseButton\n"},
        {"press MenuButton\npress MenuStatisticsButton\n", "press StatisticCloseButton\n"},
        {"press MenuButton\npress MenuWinningButton\n", "press WinningCloseButton\n"},
    };
    for (const Panel& panel : panels) {
        for (const char* start : {"deal random 1\n", "newgame\n", "replay\n"}) {
            SCOPED_TRACE(std::string(panel.open) + start);
            RunOk(std::string(panel.open) + start + "wait 3\n" + panel.close + "wait 1\n");
            const engine::Json piles = Piles();
            EXPECT_EQ(CardsOn(piles), 52u);
            for (std::size_t column = 0; column < 7; ++column)
                EXPECT_EQ(piles["tableau"][column].size(), column + 1);
            EXPECT_EQ(piles["stock"].size(), 24u);
            // The same deal lies where the deal in view put it.
            if (std::string(start) == "deal random 1\n") {
                EXPECT_EQ(piles, inView);
            }
        }
    }
}

}  // namespace
