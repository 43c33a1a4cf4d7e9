// The top-ten tables: adding entries (order, ties, the tenth place), the stored line, and
// the top-ten screen with its rows, switch buttons and "#.##" times.
#include <functional>

#include <gtest/gtest.h>

#include "storage/Files.h"
#include "storage/GameData.h"
#include "storage/TrophySave.h"
#include "tests/storage/SaveFixture.h"
#include "ui/TrophyPanel.h"

namespace savetest {
namespace {

using TrophySaveTest = RecordsFixture;

// The raw line is returned, because these tests check the exact stored text.
std::string Stored() { return Files::ReadParam(Files::Param::Trophy); }

struct Entry {
    const char* what;
    std::string before;
    // A callable, so that the entry is added only after the row's starting record has been stored.
    std::function<void()> add;
    std::string after;
};

TEST_F(TrophySaveTest, AnEntryGoesToItsPlaceAndOnlyTenStay) {
    const std::string tenScores = R"({"score":[100,99,98,97,96,95,94,93,92,91],"times":[],"steps":[]})";
    // Scores and moves run from the largest down, times from the shortest up. In the full table a
    // second 95 pushes out the 91, while a 50 finds no place and changes nothing. The twelve
    // stored scores come back sorted and cut to 12 down to 3, so the new 0 is dropped too. A
    // missing table is written as an empty one.
    const std::vector<Entry> cases = {
        {"first score", "", [] { TrophySave::SaveNewScore(120); },
         R"({"score":[120],"times":[],"steps":[]})"},
        {"first time into {}", "{}", [] { TrophySave::SaveNewTime(2.5f); },
         R"({"score":[],"times":[2.5],"steps":[]})"},
        {"a tie goes after the old entry, the last drops", tenScores, [] { TrophySave::SaveNewScore(95); },
         R"({"score":[100,99,98,97,96,95,95,94,93,92],"times":[],"steps":[]})"},
        {"lower than all ten", tenScores, [] { TrophySave::SaveNewScore(50); }, tenScores},
        {"scores may be negative", R"({"score":[10],"times":[],"steps":[]})",
         [] { TrophySave::SaveNewScore(-30); }, R"({"score":[10,-30],"times":[],"steps":[]})"},
        {"times shortest first", R"({"score":[],"times":[0.5,3.0],"steps":[]})",
         [] { TrophySave::SaveNewTime(1.25f); }, R"({"score":[],"times":[0.5,1.25,3.0],"steps":[]})"},
        {"moves largest first", R"({"score":[],"times":[],"steps":[80]})",
         [] { TrophySave::SaveNewStep(120); }, R"({"score":[],"times":[],"steps":[120,80]})"},
        {"other tables kept", R"({"score":[7],"times":[1.5],"steps":[9]})",
         [] { TrophySave::SaveNewStep(3); }, R"({"score":[7],"times":[1.5],"steps":[9,3]})"},
        {"a table stored longer is cut to ten", R"({"score":[1,2,3,4,5,6,7,8,9,10,11,12]})",
         [] { TrophySave::SaveNewScore(0); }, R"({"score":[12,11,10,9,8,7,6,5,4,3],"times":[],"steps":[]})"},
        {"keys of a record that lacks them", R"({"steps":[5]})", [] { TrophySave::SaveNewTime(0.1f); },
         R"({"score":[],"times":[0.1],"steps":[5]})"},
    };
    for (const Entry& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Each row overwrites the record, so the rows do not depend on each other.
        Files::SaveParam(Files::Param::Trophy, entry.before);
        entry.add();
        EXPECT_EQ(Stored(), entry.after);
    }
}

TEST_F(TrophySaveTest, AWinAddsToAllThreeTablesAndALossOnlyAScore) {
    // What the result pop-ups call: a win of 30 moves in 95 s, then a lost time attack.
    TrophySave::SaveNewScore(170);
    // The table holds minutes: 95 / 60 = 1.5833334 as a float, stored as 1.583333.
    TrophySave::SaveNewTime(95.f / 60);
    TrophySave::SaveNewStep(30);
    // A time is stored with the seven significant digits of a float's own text.
    EXPECT_EQ(Stored(), R"({"score":[170],"times":[1.583333],"steps":[30]})");
    // Only the score table may change; the time and the moves of the earlier win stay.
    TrophySave::SaveNewScore(140);
    EXPECT_EQ(Stored(), R"({"score":[170,140],"times":[1.583333],"steps":[30]})");
    // Storing loses about 3e-7 here. The bound is half a unit of the sixth decimal, the most that
    // rounding to seven digits can cost a value between 1 and 10.
    EXPECT_NEAR(TrophySave::Read().times[0], 95.f / 60, 5e-7f);
}

TEST_F(TrophySaveTest, AStoredLineThatIsNoRecordIsLoggedAndNothingIsStored) {
    // The lines are cut-off JSON, a table that is no array, and an array with an entry of the
    // wrong kind. The last fault is in the times, yet adding a score must be refused as well: the
    // record is accepted or rejected as a whole.
    for (const std::string line : {R"({"score":[1,)", R"({"score":"high"})", R"({"times":[1,"x"]})"}) {
        SCOPED_TRACE(line);
        Files::SaveParam(Files::Param::Trophy, line);
        engine::Log::ClearCaptured();
        EXPECT_NO_THROW(TrophySave::SaveNewScore(100));
        // The line stays as it was and is not replaced by a fresh table with the new score.
        EXPECT_EQ(Stored(), line);
        // Only the start of the message is checked, since the fault named after it differs from
        // line to line.
        EXPECT_TRUE(SaveFixture::LogHasPrefix("The stored top-ten tables are not a tables record: "));
    }
}

TEST(TrophyTimeTextTest, TimesReadAsHashPointHashHash) {
    // The format drops a zero before the point and zeros at the end, so 0.5 reads ".5" and 3 reads
    // "3"; what rounds to zero, such as 0.004, leaves no text at all. The float nearest to 1.005
    // lies slightly below it, yet "1.01" is expected, so rounding must follow the decimal text and
    // not the exact binary value.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.5f, ".5"},    {3.f, "3"},           {2.345f, "2.35"},  {1.005f, "1.01"},
        {10.1f, "10.1"}, {12.999f, "13"},      {0.05f, ".05"},    {0.004f, ""},
        {0.f, ""},       {1.5833334f, "1.58"}, {99.99f, "99.99"}, {-0.5f, "-.5"},
    };
    for (const auto& [minutes, text] : cases) EXPECT_EQ(TrophyPanel::TimeText(minutes), text) << minutes;
}

class TrophyPanelTest : public RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        engine::SceneObject* object = scene->CreateObject("TrophyPanel");
        object->SetActive(false);  // fields first, then it wakes and builds its rows
        panel = object->AddComponent<TrophyPanel>();
        content = scene->CreateObject("Content", object);
        panel->contentPosition = content;
        // Stands in for the row template. The order of the children matters: the rank text is
        // child 0 and the value text child 1.
        panel->rowPrefab = [](engine::SceneObject* parent) {
            engine::SceneObject* row = parent->AddChild("Row");
            // A scale other than 1 lets the row test see that the panel sets it back to 1.
            row->SetLocalScale({0.5f, 0.5f, 1});
            row->AddChild("Rank")->AddComponent<engine::Text>();
            // A text that is not blank shows whether the panel really clears the rows it has no
            // entry for.
            row->AddChild("Value")->AddComponent<engine::Text>()->SetText("template");
            return row;
        };
        panel->textYourScore = Text();
        panel->textYourTime = Text();
        panel->textSteps = Text();
        panel->buttonsTopScore = scene->CreateObject("TopScore");
        panel->buttonsTopTime = scene->CreateObject("TopTime");
        panel->buttonsTopSteps = scene->CreateObject("TopSteps");
        // Waking the object builds the rows, which takes the content object and the row template
        // set above.
        object->SetActive(true);
    }
    engine::Text* Text() { return scene->CreateObject("Text")->AddComponent<engine::Text>(); }
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const engine::Text* t : panel->textScore) values.push_back(t->GetText());
        return values;
    }
    // Fills a short list up to ten with empty texts, because rows beyond the stored entries must
    // be blank.
    static std::vector<std::string> Padded(std::vector<std::string> values) {
        values.resize(10);
        return values;
    }
    TrophyPanel* panel = nullptr;
    engine::SceneObject* content = nullptr;
};

TEST_F(TrophyPanelTest, TenRowsAreBuiltOnceWithTheirRanks) {
    // The test calls nothing first: the rows already exist from the activation in SetUp.
    ASSERT_EQ(content->ChildCount(), 10u);
    ASSERT_EQ(panel->textScore.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        engine::SceneObject* row = content->Child(i);
        EXPECT_EQ(row->LocalScale(), engine::Vec3(1, 1, 1));
        EXPECT_EQ(row->Child(0)->GetComponent<engine::Text>()->GetText(), std::to_string(i + 1));
        // The list must hold the row's own component, in row order, so that a value written to
        // entry i appears beside rank i + 1.
        EXPECT_EQ(panel->textScore[i], row->Child(1)->GetComponent<engine::Text>());
    }
    // A second call must add no rows to the ten already there.
    panel->BuildTable();
    EXPECT_EQ(content->ChildCount(), 10u);
}

TEST_F(TrophyPanelTest, EachButtonShowsItsTableAndHidesItself) {
    Files::SaveParam(Files::Param::Trophy, R"({"score":[150,120,90],"times":[0.5,3.0],"steps":[120,80]})");
    struct Switch {
        std::function<void()> show;
        // The button of the table on show; the other two must be visible.
        engine::SceneObject* hidden;
        std::vector<std::string> rows;
    };
    // Scores come last, so the score button, visible during the first two steps, has to be hidden
    // again and the steps button has to return.
    const std::vector<Switch> switches = {
        {[this] { panel->ShowTime(); }, panel->buttonsTopTime, Padded({".5", "3"})},
        {[this] { panel->ShowSteps(); }, panel->buttonsTopSteps, Padded({"120", "80"})},
        {[this] { panel->ShowScore(); }, panel->buttonsTopScore, Padded({"150", "120", "90"})},
    };
    const std::vector<engine::SceneObject*> buttons = {panel->buttonsTopScore, panel->buttonsTopTime,
                                                       panel->buttonsTopSteps};
    for (const Switch& s : switches) {
        s.show();
        EXPECT_EQ(Values(), s.rows);
        // All three buttons are checked after each switch, which also catches a button left hidden
        // by the step before.
        for (engine::SceneObject* button : buttons) EXPECT_EQ(button->ActiveSelf(), button != s.hidden);
    }
}

TEST_F(TrophyPanelTest, OpeningTheMenuShowsScoresAndThePlayersBests) {
    panel->SetScore();  // nothing stored, no bests
    EXPECT_EQ(Values(), std::vector<std::string>(10, ""));
    // A best of zero is shown as no text, not as "0".
    EXPECT_EQ(panel->textYourScore->GetText(), "");
    EXPECT_EQ(panel->textYourTime->GetText(), "");
    EXPECT_EQ(panel->textSteps->GetText(), "");
    // Opening the menu selects the score table, so its own button is the hidden one.
    EXPECT_FALSE(panel->buttonsTopScore->ActiveSelf());

    Files::SaveParam(Files::Param::Trophy, R"({"score":[170,-30],"times":[1.5],"steps":[]})");
    // The bests come from the game data and not from the stored tables: 230 moves are shown
    // although the steps table is empty, and the best time is 95 / 60 = 1.58, not the 1.5 of the
    // table.
    data->scoreBest = 170;
    data->stepsBest = 230;
    data->timeBest = 95;  // seconds: shown in minutes like the table
    panel->SetScore();
    EXPECT_EQ(Values(), Padded({"170", "-30"}));
    EXPECT_EQ(panel->textYourScore->GetText(), "170");
    EXPECT_EQ(panel->textSteps->GetText(), "230");
    EXPECT_EQ(panel->textYourTime->GetText(), "1.58");
}

TEST_F(TrophyPanelTest, ADamagedRecordShowsNothingNew) {
    panel->ShowScore();
    Files::SaveParam(Files::Param::Trophy, R"({"score":[1,)");
    // Set after ShowScore, which would have overwritten it, so the text survives only if the
    // failed read writes nothing.
    panel->textScore[0]->SetText("before");
    // Times are asked for while the damage is in the scores; the panel still shows nothing from
    // such a record.
    panel->ShowTime();
    EXPECT_EQ(panel->textScore[0]->GetText(), "before");
    EXPECT_TRUE(SaveFixture::LogHasPrefix("The stored top-ten tables are not a tables record: "));
}

TEST_F(TrophyPanelTest, ASecondPanelReportsItselfAndBuildsNothing) {
    engine::SceneObject* object = scene->CreateObject("TrophyPanel2");
    // Kept inactive until its fields are set, as in SetUp, so that the second panel has all it
    // needs to build rows.
    object->SetActive(false);
    TrophyPanel* second = object->AddComponent<TrophyPanel>();
    engine::SceneObject* otherContent = scene->CreateObject("OtherContent");
    // With a content object of its own, rows built by the second panel could not be mistaken for
    // those of the first.
    second->contentPosition = otherContent;
    second->rowPrefab = panel->rowPrefab;
    object->SetActive(true);
    // The message is matched as it is logged, spelling included, and ends with the name of the
    // object.
    EXPECT_EQ(engine::Log::Count("Instansing of the second singleton: TrophyPanel2"), 1);
    EXPECT_EQ(otherContent->ChildCount(), 0u);
    // The first panel stays the registered one; the newcomer does not take its place.
    EXPECT_EQ(TrophyPanel::Instance(), panel);
}

}  // namespace
}  // namespace savetest
