// The daily challenge against the local cloud: the calendar of the current month and the
// one before it, a day's game, the results and crowns a win stores, the marks the
// calendar shows, a repeated win, and a cloud that fails at each step of storing a win.
#include "DailyFixture.h"
#include "daily/Calendar.h"
#include "daily/Daily.h"
#include "daily/DailyLedger.h"
#include "daily/DailyResults.h"
#include "engine/Http.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "online/FirebaseDatabaseScript.h"
#include "storage/GameData.h"
#include "ui/Popup.h"
#include "ui/UI.h"

namespace dailytest {
namespace {

using engine::Json;

// Player 0 on 2021-03-10. PlayDay and WinTheGame play a day's game; the tests then compare the
// cloud, the ledger of unsent wins and the calendar.
class DailyChallengeTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        Install(0);
        // A player who claimed today's bonus already: nothing covers the table.
        PutOwn("users/0/latestEnter", std::string("\"") + TODAY + "\"");
    }
    // An ASSERT that fails in here ends only this helper, not the test that called it. The
    // calendar's contents may be read once Settle has returned, as they come from the cloud.
    void OpenCalendar() {
        UI::ShowMenu(UI::Menu::DailyChallenge);
        ASSERT_EQ(UI::menuCurrent, UI::Menu::DailyChallenge);
        ASSERT_TRUE(Settle());
    }
    static Calendar& TheCalendar() { return *Calendar::Instance(); }
    static Daily& TheDaily() { return *Daily::Instance(); }
    // Maps the day of the month to the name of its mark. Empty cells and days without a mark are
    // left out, so comparing the whole map also proves that no other day is marked.
    static std::map<int, std::string> Marks() {
        std::map<int, std::string> marks;
        for (const engine::Ref<Day>& cell : TheCalendar().days)
            if (cell && cell->GetMode() != Day::Mode::Day) marks[cell->day] = Day::ModeName(cell->GetMode());
        return marks;
    }
    // The same three fields are stored under the player and under the day, so one expected value
    // serves both places. A time like 300.5 is exact as a float and compares equal after its trip
    // through JSON.
    static Json Result(bool onTime, int steps, float time) {
        return Json{{"isOnTime", onTime}, {"steps", steps}, {"time", time}};
    }
};

TEST_F(DailyChallengeTest, OpeningItOfflineShowsTheMainMenuAndAsksForTheInternet) {
    Start();
    // Cut only after the start, so that it is opening the calendar, and not starting the game,
    // that meets the missing connection.
    engine::Http::SetConnectionCut(true);
    UI::ShowMenu(UI::Menu::DailyChallenge);
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Main);
    std::vector<Popup*> popups;
    for (engine::SceneObject* child : UI::Instance()->Object()->Children())
        if (Popup* p = child->GetComponent<Popup>(); p && !p->Closed()) popups.push_back(p);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->textMain->GetText(), "Please, connect to the Internet...");
    EXPECT_EQ(popups[0]->textLeft->GetText(), "Ok");
}

TEST_F(DailyChallengeTest, TheCalendarOffersThisMonthUpToTodayAndAllOfTheMonthBefore) {
    Start();
    OpenCalendar();
    Calendar& calendar = TheCalendar();
    EXPECT_TRUE(calendar.isCurrentMonth);
    EXPECT_EQ(calendar.monthText->GetText(), "March");
    EXPECT_EQ(calendar.days.size(), 31u);
    // Today is the 10th: of the 31 cells, the first 10 can be chosen.
    EXPECT_EQ(calendar.activeDays, 10);
    EXPECT_TRUE(calendar.DayCell(10)->Clickable());
    EXPECT_FALSE(calendar.DayCell(11)->Clickable());
    EXPECT_TRUE(calendar.DayCell(10)->todayMark->ActiveSelf());
    EXPECT_FALSE(calendar.DayCell(9)->todayMark->ActiveSelf());
    EXPECT_EQ(TheDaily().selectedDay, 10);
    EXPECT_EQ(TheDaily().dateText->GetText(), "March 10");
    EXPECT_EQ(TheDaily().isSolvedText->GetText(), "Unsolved");
    EXPECT_TRUE(calendar.DayCell(10)->chosenMark->ActiveSelf());
    EXPECT_FALSE(calendar.nextButton->interactable);

    Press("DailyPrevMonthButton");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(calendar.isCurrentMonth);
    EXPECT_EQ(calendar.monthText->GetText(), "February");
    EXPECT_EQ(calendar.activeDays, 28);
    EXPECT_TRUE(calendar.DayCell(28)->Clickable());
    // February is as far back as the calendar goes, so only the way forward is left.
    EXPECT_FALSE(calendar.prevButton->interactable);
    EXPECT_TRUE(calendar.nextButton->interactable);
    EXPECT_EQ(TheDaily().dateText->GetText(), "February 10") << "the chosen day follows the month";
    Press("Day27Button");
    EXPECT_EQ(TheDaily().dateText->GetText(), "February 27");

    Press("DailyNextMonthButton");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(calendar.isCurrentMonth);
    EXPECT_EQ(calendar.activeDays, 10);
    EXPECT_EQ(TheDaily().dateText->GetText(), "March 10");
    // A day later this month cannot be chosen.
    engine::Button* later = calendar.DayCell(12)->button;
    // The click goes straight to the button of the 12th, and the choice must stay on the 10th.
    later->Click();
    EXPECT_EQ(TheDaily().selectedDay, 10);
}

// The weeks begin on Monday. 1 August 2021 is a Sunday and has row 0 to itself, at its right end;
// the 2nd opens row 1, and the 30th and 31st fall into row 5, the sixth.
TEST_F(DailyChallengeTest, AMonthThatStartsOnASundayTakesSixRows) {
    // Replaced before the start, so the calendar sees this date from the beginning.
    Calendar::today = [] { return Date("2021-08-20"); };
    Start();
    OpenCalendar();
    Calendar& calendar = TheCalendar();
    auto rowOf = [&calendar](int day) {
        engine::SceneObject* row = calendar.DayCell(day)->Object()->Parent();
        return std::find(calendar.weeks.begin(), calendar.weeks.end(), row) - calendar.weeks.begin();
    };
    EXPECT_EQ(rowOf(1), 0);
    EXPECT_EQ(rowOf(2), 1);
    EXPECT_EQ(rowOf(31), 5);
    EXPECT_GT(calendar.DayCell(1)->Object()->AnchoredPosition().x,
              calendar.DayCell(2)->Object()->AnchoredPosition().x)
        << "Sunday stands right of Monday";
    EXPECT_EQ(calendar.activeDays, 20);
}

TEST_F(DailyChallengeTest, ADaysGameIsAPaidDailyGameWithTheDaysSeed) {
    Start();
    Game::isTimeAttack = true;  // the option does not reach a daily challenge
    PlayDay(7);
    // The sum is 24252 + 93 + 7. It uses nothing but the date, so a day gives the same seed
    // whenever it is played.
    EXPECT_EQ(GameLogic::gameSeed, 24352) << "2021 x 12 + 3 x 31 + 7";
    EXPECT_TRUE(Game::IsDailyGame());
    EXPECT_FALSE(Game::isTimeAttack);
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);
    EXPECT_EQ(TheCalendar().dateCurrent, Date("2021-03-07"));
}

// A win is stored twice, under the player and under the day. The crowns are a count kept as a
// string, and only a win on the day itself raises it.
TEST_F(DailyChallengeTest, TodaysWinEarnsACrownAndAnEarlierDaysWinAMark) {
    Start();
    PlayDay(10);
    WinTheGame(120, 300.5f);
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-10"), Result(true, 120, 300.5f));
    EXPECT_EQ(CloudValue("daily/2021-03-10/users/0"), Result(true, 120, 300.5f));
    EXPECT_EQ(CloudValue("users/0/crowns"), "1");
    EXPECT_EQ(TheDaily().CrownsAllTime(), 1) << "at once";
    EXPECT_TRUE(LogHas(R"({"isOnTime":true,"steps":120,"time":300.5})"));

    PlayDay(7);
    WinTheGame(130, 200);
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-07"), Result(false, 130, 200));
    EXPECT_EQ(CloudValue("users/0/crowns"), "1");
    // The ledger holds wins only until the cloud has them; both are stored by now.
    EXPECT_TRUE(DailyLedger::Load().results.empty());

    OpenCalendar();
    EXPECT_EQ(Marks(), (std::map<int, std::string>{{7, "Win"}, {10, "Crown"}}));
    EXPECT_EQ(TheDaily().CrownsMonth(), 1);
    EXPECT_EQ(TheDaily().CrownsAllTime(), 1);
    EXPECT_EQ(TheDaily().crownsMonthText->GetText(), "1");
    EXPECT_EQ(TheDaily().isSolvedText->GetText(), "Solved");
    Press("Day7Button");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TheDaily().isSolvedText->GetText(), "Solved") << "a late win is solved too";
}

TEST_F(DailyChallengeTest, AWinIsRecordedForTheDayPlayedWhateverTheCalendarShowedSince) {
    Start();
    PlayDay(7);
    OpenCalendar();  // during the game: the calendar goes back to today
    Press("DailyPrevMonthButton");
    ASSERT_TRUE(Settle());
    UI::ShowMenu(UI::Menu::Game);
    WinTheGame(100, 200);
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-07"), Result(false, 100, 200));
    // Opening the calendar chose 10 March, and going back a month made it 10 February. Neither
    // date may receive the win, which belongs to the 7th.
    EXPECT_TRUE(CloudValue("users/0/daily/2021-03-10").is_null()) << "no crown for a day not played";
    EXPECT_TRUE(CloudValue("users/0/daily/2021-02-10").is_null());
}

TEST_F(DailyChallengeTest, AGamePlayedOverMidnightIsNotOnTime) {
    Start();
    PlayDay(10);
    // The date changes between the deal and the win, so being on time is judged when the game is
    // won. The result is stored as a late one, and the crowns as "0".
    Calendar::today = [] { return Date("2021-03-11"); };
    WinTheGame(100, 3600);
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-10/isOnTime"), false);
    EXPECT_EQ(CloudValue("users/0/crowns"), "0");
}

// The shorter time is the better result, whatever the steps: 100 steps in 400 seconds do not
// replace 120 in 300, but 140 steps in 250 seconds do. The day had its crown from the first win,
// so the count stays at 1.
TEST_F(DailyChallengeTest, ARepeatedWinKeepsTheBetterResultAndTheDaysOneCrown) {
    Start();
    PlayDay(10);
    WinTheGame(120, 300);
    PlayDay(10);
    WinTheGame(100, 400);
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-10"), Result(true, 120, 300))
        << "the slower replay is not kept";
    EXPECT_EQ(CloudValue("users/0/crowns"), "1");
    PlayDay(10);
    WinTheGame(140, 250);
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-10"), Result(true, 140, 250));
    EXPECT_EQ(CloudValue("daily/2021-03-10/users/0"), Result(true, 140, 250));
    EXPECT_EQ(CloudValue("users/0/crowns"), "1");
    EXPECT_EQ(TheDaily().CrownsAllTime(), 1);
}

TEST_F(DailyChallengeTest, TheStoredResultsOfTheMonthShownAreMarked) {
    // The first result is dumped and the opening of the outer object put in front of it; the text
    // appended after it adds two more days and closes the object.
    PutOwn("users/0/daily", Result(false, 90, 100).dump().insert(0, R"({"2021-03-07": )") +
                                R"(, "2021-03-09": {"isOnTime": true, "steps": 80, "time": 90},
                                   "2021-02-28": {"isOnTime": true, "steps": 70, "time": 80}})");
    PutOwn("daily/2021-03-07/users/0", Result(false, 90, 100).dump());
    PutOwn("users/0/crowns", "\"4\"");
    Start();
    OpenCalendar();
    EXPECT_EQ(Marks(), (std::map<int, std::string>{{7, "Win"}, {9, "Crown"}}));
    EXPECT_EQ(TheDaily().CrownsMonth(), 1);
    // The results seeded here hold only two crowns, so the 4 must come from the stored count and
    // not from adding up the days.
    EXPECT_EQ(TheDaily().CrownsAllTime(), 4);
    Press("Day7Button");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TheDaily().isSolvedText->GetText(), "Solved") << "isOnTime false is a solved day";
    Press("DailyPrevMonthButton");
    ASSERT_TRUE(Settle());
    // Each month shows only its own results: the marks of March are gone and the crown of 28
    // February appears.
    EXPECT_EQ(Marks(), (std::map<int, std::string>{{28, "Crown"}}));
    EXPECT_EQ(TheDaily().CrownsMonth(), 1);
}

TEST_F(DailyChallengeTest, CrownsThatAreNotACountCountAsNone) {
    PutOwn("users/0/crowns", "\"lots\"");
    Start();
    OpenCalendar();
    EXPECT_EQ(TheDaily().CrownsAllTime(), 0);
    EXPECT_TRUE(LogHas("The crowns stored in the cloud are not a count: \"lots\" counts as 0"));
    PlayDay(10);
    WinTheGame(120, 300);
    // The unreadable count was taken as 0, so this win makes it 1 and replaces the bad text.
    EXPECT_EQ(CloudValue("users/0/crowns"), "1");

    PutOwn("users/0/crowns", "7");  // a number, as another program may store it
    OpenCalendar();
    EXPECT_EQ(TheDaily().CrownsAllTime(), 7);
}

struct FaultCase {
    const char* name;
    cloud::CloudServer::Fault fault;
    // True only where the fault delays the answer instead of refusing the request; the test then
    // expects the win in the cloud before the game knows of it.
    bool appliedLate;  // the cloud stores the update after the game stopped waiting for it
};

class DailyWinFaultTest : public DailyChallengeTest, public ::testing::WithParamInterface<FaultCase> {};

// Whatever step fails, the win must stay in the ledger, be sent again after the retry time and end
// as one result in both places with one crown.
TEST_P(DailyWinFaultTest, AWinIsKeptUntilTheCloudHasItAndItsCrownCountsOnce) {
    const FaultCase& c = GetParam();
    Start();
    PlayDay(10);
    // Far below the 1500 ms the fault delays its answer, so the game gives up first.
    if (c.appliedLate) FirebaseDatabaseScript::Instance()->timeoutMs = 300;
    cloud->Server().InjectFault(c.fault);
    WinTheGame(120, 300);
    if (c.appliedLate) {
        ASSERT_TRUE(WaitForCloud("users/0/crowns", "1"));
    } else {
        EXPECT_TRUE(CloudValue("users/0/daily").is_null()) << "nothing is written while the win's step fails";
        EXPECT_TRUE(CloudValue("users/0/crowns").is_null());
    }
    // The ledger keeps the win in every case, even when the cloud has stored it already, because
    // the game got no answer to tell it so.
    ASSERT_EQ(DailyLedger::Load().results.size(), 1u);
    EXPECT_TRUE(DailyResults::IsPending(0, Date(TODAY)));

    cloud->Server().ClearFaults();
    // Back to the normal waiting time, so that the retry does not fail for lack of patience.
    FirebaseDatabaseScript::Instance()->timeoutMs = online::DATABASE_TIMEOUT_MS;
    Advance(DailyResults::RETRY_SECONDS + 1);
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-10"), Result(true, 120, 300));
    EXPECT_EQ(CloudValue("daily/2021-03-10/users/0"), Result(true, 120, 300));
    // After a lost answer the cloud already held this crown when the win was sent again. Adding
    // one blindly would make it 2.
    EXPECT_EQ(CloudValue("users/0/crowns"), "1");
    EXPECT_TRUE(DailyLedger::Load().results.empty());

    Restart();
    OpenCalendar();
    EXPECT_EQ(Marks(), (std::map<int, std::string>{{10, "Crown"}}));
    EXPECT_EQ(TheDaily().CrownsAllTime(), 1);
}

// The faults strike the requests under /daily/, the player's record and the update at the root in
// turn. They differ in kind too: an error status, a connection cut off, a status of 200 with a
// body that is not JSON, which must count as a failure, and an answer that comes too late.
INSTANTIATE_TEST_SUITE_P(
    Steps, DailyWinFaultTest,
    ::testing::Values(FaultCase{"StoredResult", {"/daily/", 0, 500, "", false, 0}, false},
                      FaultCase{"Crowns", {"/users/0.json", 0, 503, "", false, 0}, false},
                      FaultCase{"Update", {"/.json", 0, 500, "", false, 0}, false},
                      FaultCase{"UpdateCutOff", {"/.json", 0, 0, "", true, 0}, false},
                      FaultCase{"MalformedAnswer", {"/daily/", 0, 200, "{not json", false, 0}, false},
                      FaultCase{"AnswerLost", {"/.json", 1500, 0, "", false, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyChallengeTest, AWinWithoutANetworkIsShownAndSentAtTheNextStart) {
    Start();
    PlayDay(10);
    // Cut after the deal, so the game was started online and only its win cannot be sent.
    engine::Http::SetConnectionCut(true);
    WinTheGame(120, 300);
    ASSERT_EQ(DailyLedger::Load().results.size(), 1u);
    engine::Http::SetConnectionCut(false);
    // The calendar counts the win still on its way: its crown and its day.
    cloud->Server().InjectFault({"/.json", 0, 500, "", false, 0});
    OpenCalendar();
    EXPECT_EQ(Marks(), (std::map<int, std::string>{{10, "Crown"}}));
    EXPECT_EQ(TheDaily().CrownsAllTime(), 1);
    EXPECT_EQ(TheDaily().isSolvedText->GetText(), "Solved");

    cloud->Server().ClearFaults();
    // The start itself sends what the ledger holds; no retry time is waited for here.
    Restart();
    EXPECT_EQ(CloudValue("users/0/daily/2021-03-10"), Result(true, 120, 300));
    EXPECT_EQ(CloudValue("users/0/crowns"), "1");
    EXPECT_TRUE(DailyLedger::Load().results.empty());
}

}  // namespace
}  // namespace dailytest
