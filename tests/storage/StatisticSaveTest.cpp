// The lifetime statistics: what a win, a loss and a won daily challenge change in the stored
// record, the record's exact line, and the statistics screen.
#include <algorithm>
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "flow/Game.h"
#include "storage/Files.h"
#include "storage/StatisticSave.h"
#include "tests/storage/SaveFixture.h"
#include "ui/StatisticPanel.h"

namespace savetest {
namespace {

using StatisticSaveTest = RecordsFixture;

// The game on the table as it ended, with the score the caller gives.
GameResult WonWith(int score) {
    // The result is read from the running game, so SetGame must come first. Only the score is
    // replaced; the time, the moves, the draw mode and the undo flag stay as SetGame left them.
    GameResult result = Game::Instance()->Result();
    result.score = score;
    return result;
}

GameResult Lost() { return Game::Instance()->Result(); }

// This goes through the parser, so it suits only lines that are valid records. Tests of the exact
// text or of damaged lines read the parameter itself.
StatisticInfo Stored() { return StatisticSave::Parse(Files::ReadParam(Files::Param::Statistic)); }

TEST_F(StatisticSaveTest, TheFirstWinInDrawThreeWritesThisLine) {
    // The arguments are draw three, Vegas, undo used, seconds and moves. The record keeps minutes,
    // so 150 s become 2.5, and the score of 200 - 88 = 112 goes to the standard high score because
    // Vegas is off.
    SetGame(true, false, false, 150, 88);
    StatisticSave::SaveWon(WonWith(200 - 88));
    // The whole line is compared, so key order, key spelling and the ".0" of whole floats are all
    // part of the stored format. FewestTime holds a number of moves, 88.0 here, in spite of its
    // name.
    EXPECT_EQ(
        Files::ReadParam(Files::Param::Statistic),
        R"({"Draw1":{"WonGame":0,"LostGame":0,"ShortestTime":0.0,"LongestTime":0.0,"AverageTime":0.0,)"
        R"("FewestTime":0.0,"MostMoves":0,"WinsWithoutUndo":0,"HighStandarScore":0,"HighVegasScore":0,)"
        R"("CurrentWinStrick":0,"LongestWinStrick":0},)"
        R"("Draw3":{"WonGame":1,"LostGame":0,"ShortestTime":2.5,"LongestTime":2.5,"AverageTime":2.5,)"
        R"("FewestTime":88.0,"MostMoves":88,"WinsWithoutUndo":1,"HighStandarScore":112,"HighVegasScore":0,)"
        R"("CurrentWinStrick":1,"LongestWinStrick":1},"Crowns":0,"Tropies":0})");
    // Line 14 of the parameter file, after fourteen empty lines.
    EXPECT_TRUE(FileText().starts_with(std::string(14, '\n') + R"({"Draw1":)"));
}

// The most significant digits of the numbers in a stored line.
std::size_t MostDigits(const std::string& line) {
    std::size_t most = 0;
    // The iterator keeps a pointer to the pattern, so the pattern must be a named object that
    // outlives the loop. A minus sign is not matched and does not count as a digit.
    const std::regex number(R"(\d+(\.\d+)?)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator();
         ++it) {
        std::string text = it->str(), digits;
        // Without this cut "88.0" would count three digits instead of two.
        if (text.ends_with(".0")) text.resize(text.size() - 2);  // how JSON marks a whole float
        for (char c : text)
            if (c != '.') digits += c;
        // Leading zeros are not significant: "0.05" gives "005", then "5", one digit. For a zero
        // nothing but zeros is found, min turns npos into the length, and no digit is left.
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        most = std::max(most, digits.size());
    }
    return most;
}

TEST_F(StatisticSaveTest, TimesAreStoredWithTheSevenDigitsOfAFloat) {
    // 168.90762 s are 2.8151271 minutes, a float whose exact text takes eight digits.
    SetGame(false, false, false, 168.90762f, 100);
    // As the first win it sets the shortest, longest and average time to the same value, so one
    // search can check all three.
    StatisticSave::SaveWon(WonWith(100));
    const std::string line = Files::ReadParam(Files::Param::Statistic);
    // The comma after each value belongs to the searched text, so an eighth digit would make the
    // search fail.
    EXPECT_NE(line.find(R"("ShortestTime":2.815127,"LongestTime":2.815127,"AverageTime":2.815127,)"),
              std::string::npos)
        << line;
    // This covers every number in the line, those of the other draw mode and the counters
    // included.
    EXPECT_LE(MostDigits(line), 7u) << line;
}

// A run of games in draw one, each row the record it leaves.
struct Played {
    // Names the row in a failure message through SCOPED_TRACE.
    const char* what;
    bool won, vegas, usedUndo;
    // Given in seconds as the game counts them, while the times in the expected record are
    // minutes.
    float seconds;
    int steps;
    // The record is cumulative: it holds the effect of this game and of all rows above it, so
    // inserting or moving a row changes the rows below.
    StatisticData after;
};

// Values go in by position, in the order of the stored keys, so two swapped numbers of one type
// would still compile. Times are in minutes; fewest is a float because the field is one, although
// it counts moves.
StatisticData Record(int won, int lost, float shortest, float longest, float average, float fewest, int most,
                     int withoutUndo, int standard, int vegas, int current, int longestRun) {
    return {won,  lost,        shortest, longest, average, fewest,
            most, withoutUndo, standard, vegas,   current, longestRun};
}

// Times are stored with seven digits, so a mean read back and carried on may differ from
// the exact one in its last digit.
void ExpectRecord(const StatisticData& got, const StatisticData& want) {
    // The tolerance is relative: for an expected 3 it is 6e-6, while an expected 0 must be met
    // exactly.
    auto near = [](float a, float b) { return std::fabs(a - b) <= std::fabs(b) * 2e-6f; };
    StatisticData rounded = got;
    // The pairs point into the copy, so a field that is near enough takes the expected value and
    // the comparison below can be exact. A field too far off keeps its own value and fails there.
    // Counters get no tolerance.
    for (auto [field, expected] :
         {std::pair{&rounded.ShortestTime, want.ShortestTime},
          std::pair{&rounded.LongestTime, want.LongestTime},
          std::pair{&rounded.AverageTime, want.AverageTime}, std::pair{&rounded.FewestTime, want.FewestTime}})
        if (near(*field, expected)) *field = expected;
    EXPECT_EQ(rounded, want) << "average " << got.AverageTime << " for " << want.AverageTime;
}

TEST_F(StatisticSaveTest, EachGameChangesTheRecordOfItsDrawMode) {
    // The average is a running mean over wins: 2 and 4 minutes give 3, a win of 1 minute gives 3 +
    // (1 - 3) / 3 = 2.3333, and one of 10 minutes gives 4.25. The loss changes only the loss count
    // and the current streak; its 30 s and 20 moves set no record. The last win scores 200 - 230 =
    // -30 and leaves the best at 100.
    const std::vector<Played> games = {
        {"standard win", true, false, false, 120, 100, Record(1, 0, 2, 2, 2, 100, 100, 1, 100, 0, 1, 1)},
        {"Vegas win after undo", true, true, true, 240, 80,
         Record(2, 0, 2, 4, 3, 80, 100, 1, 100, 120, 2, 2)},
        {"loss", false, false, false, 30, 20, Record(2, 1, 2, 4, 3, 80, 100, 1, 100, 120, 0, 2)},
        {"short long win", true, false, false, 60, 150,
         Record(3, 1, 1, 4, 3 + (1.f - 3) / 3, 80, 150, 2, 100, 120, 1, 2)},
        {"win scoring below zero", true, false, false, 600, 230,
         Record(4, 1, 1, 10, (3 + (1.f - 3) / 3) + (10 - (3 + (1.f - 3) / 3)) / 4, 80, 230, 3, 100, 120, 2,
                2)},
    };
    // The rows share one stored record that is not reset between them, so each game builds on what
    // the previous one wrote.
    for (const Played& played : games) {
        SCOPED_TRACE(played.what);
        SetGame(false, played.vegas, played.usedUndo, played.seconds, played.steps);
        if (played.won)
            StatisticSave::SaveWon(WonWith(200 - played.steps));
        else
            StatisticSave::SaveLose(Lost());
        StatisticInfo info = Stored();
        ExpectRecord(info.Draw1, played.after);
        // All games are in draw one, so the record of the other mode must stay untouched.
        EXPECT_EQ(info.Draw3, StatisticData{});
    }
}

TEST_F(StatisticSaveTest, TheFirstLossEverStoresOneLossInTheCurrentMode) {
    for (bool drawThree : {false, true}) {
        SCOPED_TRACE(drawThree);
        // Both passes use the same parameter, and the loss counted in draw one would otherwise
        // still be there when draw three is checked.
        Files::SaveParam(Files::Param::Statistic, "");
        SetGame(drawThree, false, false, 50, 40);
        StatisticSave::SaveLose(Lost());
        // Everything but the one count stays at its default, so the comparison also shows that the
        // time and moves of a lost game are not recorded.
        StatisticInfo expected;
        (drawThree ? expected.Draw3 : expected.Draw1).LostGame = 1;
        EXPECT_EQ(Stored(), expected);
    }
}

TEST_F(StatisticSaveTest, ADailyWinAddsACrownAndATrophyEveryThirtyCrowns) {
    // Each pair is the crowns before the win and the trophies after it. The new crown counts
    // already: 29 becomes 30 and earns the first trophy, while 28 becomes 29 and earns none.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {28, 0}, {29, 1}, {30, 1}, {59, 2}, {89, 3}};
    for (const auto& [crownsBefore, trophies] : cases) {
        SCOPED_TRACE(crownsBefore);
        StatisticInfo before;
        // Non-zero counts in both modes would reveal a daily win that rewrites the record without
        // carrying them over.
        before.Draw1.WonGame = 5;
        before.Draw3.LostGame = 2;
        before.Crowns = crownsBefore;
        before.Tropies = StatisticSave::TrophiesFor(crownsBefore);
        Files::SaveParam(Files::Param::Statistic, StatisticSave::Serialize(before));
        StatisticSave::SaveDaily();
        StatisticInfo after = before;
        after.Crowns = crownsBefore + 1;
        after.Tropies = trophies;
        EXPECT_EQ(Stored(), after);
    }
}

TEST_F(StatisticSaveTest, ARecordOfAnEarlierVersionGainsTheMissingFields) {
    // Missing keys read as 0; time fields never kept start with the first win counted here.
    Files::SaveParam(Files::Param::Statistic,
                     R"({"Draw1":{"WonGame":4,"LostGame":2,"LongestTime":9.5},"Crowns":3})");
    SetGame(false, false, false, 180, 90);
    StatisticSave::SaveWon(WonWith(110));
    StatisticInfo expected;
    // The old 9.5 stays the longest time against the new 3 minutes. The shortest is 3 rather than
    // the 0 of the missing key, and the average is 3, not a mean over five wins that would start
    // from 0 and give 0.6.
    expected.Draw1 = Record(5, 2, 3, 9.5f, 3, 90, 90, 1, 110, 0, 1, 1);
    expected.Crowns = 3;
    EXPECT_EQ(Stored(), expected);
}

TEST_F(StatisticSaveTest, AStoredLineThatIsNoRecordIsLoggedAndLeftAsItWas) {
    // The second text is the end of the logged message, which names the exact fault.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"Draw1":{"WonGame":)", "not valid JSON"},
        {R"([1,2])", "not an object"},
        {R"({"Draw1":{"WonGame":"many"}})", "\"WonGame\" is not a whole number"},
        {R"({"Draw3":7})", "\"Draw3\" is not a record"},
    };
    for (const auto& [line, fault] : cases) {
        SCOPED_TRACE(line);
        Files::SaveParam(Files::Param::Statistic, line);
        // Cleared for each line, so the count of 3 below is one message from each of the three
        // calls.
        engine::Log::ClearCaptured();
        SetGame(false, false, false, 100, 50);
        EXPECT_NO_THROW(StatisticSave::SaveWon(WonWith(150)));
        EXPECT_NO_THROW(StatisticSave::SaveLose(Lost()));
        EXPECT_NO_THROW(StatisticSave::SaveDaily());
        // The raw text is compared, since the line cannot be parsed and must survive all three
        // calls unchanged.
        EXPECT_EQ(Files::ReadParam(Files::Param::Statistic), line);
        EXPECT_EQ(engine::Log::Count("The stored statistics are not a statistics record: " + fault), 3);
    }
}

class StatisticPanelTest : public RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        panel = scene->CreateObject("StatisticPanel")->AddComponent<StatisticPanel>();
        // The panel fills its texts by position, so each list gets one text per field of the
        // record. The word "keep" tells a text that was never written from one that was set.
        for (auto* list : {&panel->Draw1, &panel->Draw3})
            for (int i = 0; i < StatisticData::FIELD_COUNT; ++i) list->push_back(Text("keep"));
        panel->textCrons = Text("keep");
        panel->textTropies = Text("keep");
    }
    engine::Text* Text(const std::string& initial) {
        engine::Text* text = scene->CreateObject("Text")->AddComponent<engine::Text>();
        text->SetText(initial);
        return text;
    }
    static std::vector<std::string> Texts(const std::vector<engine::Text*>& list) {
        std::vector<std::string> texts;
        for (const engine::Text* t : list) texts.push_back(t->GetText());
        return texts;
    }
    StatisticPanel* panel = nullptr;
};

TEST_F(StatisticPanelTest, NothingStoredLeavesTheTextsAsTheyAre) {
    panel->SetStatistic();
    EXPECT_EQ(Texts(panel->Draw1), std::vector<std::string>(12, "keep"));
    EXPECT_EQ(Texts(panel->Draw3), std::vector<std::string>(12, "keep"));
    EXPECT_EQ(panel->textCrons->GetText(), "keep");
}

TEST_F(StatisticPanelTest, EveryFieldIsShownInFieldOrder) {
    StatisticInfo info;
    // The twelve values all differ, so two fields shown in each other's place cannot go unnoticed.
    info.Draw1 = Record(7, 3, 1.25f, 12, 2.3333333f, 87, 140, 4, 131, -12, 0, 5);
    info.Draw3.WonGame = 1;
    info.Crowns = 31;
    info.Tropies = 1;
    Files::SaveParam(Files::Param::Statistic, StatisticSave::Serialize(info));
    panel->SetStatistic();
    // On the screen a whole float has no ".0", unlike in the stored line, and the average is cut
    // to seven digits.
    EXPECT_EQ(Texts(panel->Draw1), (std::vector<std::string>{"7", "3", "1.25", "12", "2.333333", "87", "140",
                                                             "4", "131", "-12", "0", "5"}));
    // Fields that are zero are written as "0"; they do not keep the text they had.
    EXPECT_EQ(Texts(panel->Draw3),
              (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(panel->textCrons->GetText(), "31");
    EXPECT_EQ(panel->textTropies->GetText(), "1");
}

TEST_F(StatisticPanelTest, ADamagedRecordIsLoggedAndShowsNothing) {
    Files::SaveParam(Files::Param::Statistic, "{broken");
    panel->SetStatistic();
    EXPECT_EQ(Texts(panel->Draw1), std::vector<std::string>(12, "keep"));
    EXPECT_EQ(engine::Log::Count("The stored statistics are not a statistics record: not valid JSON"), 1);
}

}  // namespace
}  // namespace savetest
