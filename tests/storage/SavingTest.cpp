// The interrupted game: what quitting writes, what the next start brings back, and what a
// damaged saved game does (nothing but a failed resume on a cleared table).
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "flow/GameLogic.h"
#include "flow/GameResume.h"
#include "fx/CoroutinesManager.h"
#include "storage/Files.h"
#include "storage/Saving.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/OpenedStack.h"
#include "tests/storage/SaveFixture.h"
#include "ui/Settings.h"

namespace fs = std::filesystem;

namespace savetest {
namespace {

using SavingTest = SaveFixture;

// One row of the round-trip test. Rows are filled by position, so the order of the fields matters:
// in the DrawThreeVegasLeftHand row the values true, true, true, false set drawThree, vegas and
// leftHand and leave timeAttack off.
struct Mode {
    const char* name;
    bool drawThree, vegas, leftHand, timeAttack;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Mode.
// With it a failing case prints the row's name instead of the raw bytes of the struct.
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// TEST_P needs a fixture that also carries the parameter, which the plain SavingTest alias does
// not. It adds no state of its own.
class SavingRoundTripTest : public SaveFixture, public ::testing::WithParamInterface<Mode> {};

// Notes the table, clock, moves and options before quitting, then saves, restarts and resumes, and
// compares against the notes. The values must be read before the restart, since everything after
// it has to come from the saved game.
TEST_P(SavingRoundTripTest, ResumeBringsBackEveryCardTheClockAndTheOptions) {
    const Mode mode = GetParam();
    if (mode.leftHand) game->SwitchHandMode();
    // Seed 26 sends cards home within a few taps: foundations, a fanned waste and turned
    // column cards are all part of what comes back.
    Deal(26, mode.drawThree, mode.vegas, mode.timeAttack);
    Play(4);
    Seconds(1);
    const TableView before = View();
    // A view lists the seven columns first (0-6), then the four foundations (7-10), the waste (11)
    // and the stock (12). These two checks stop the test if the seed and the taps no longer give a
    // card sent home and a waste of three or more, without which the comparison would prove less.
    ASSERT_FALSE(before[7].empty());
    ASSERT_GE(before[11].size(), 3u);
    const float clock = game->GameTime();
    const int steps = Game::Steps();
    const float left = game->TimeAttackTime();
    // Set by hand to a value other than zero, so that the check after the resume shows the counter
    // was carried over.
    ClosedStack::Instance->cardsReturnedCounter = 1;

    GameResume::SaveOnQuit();
    Restart();
    ASSERT_TRUE(GameResume::ResumeAtStartUp());

    EXPECT_EQ(Game::state, Game::State::Game);
    EXPECT_EQ(Game::Steps(), steps);
    EXPECT_EQ(Game::isTimeAttack, mode.timeAttack);
    EXPECT_EQ(ClosedStack::Instance->cardsReturnedCounter, 1);
    EXPECT_EQ(game->isDrawThreeGame, mode.drawThree);
    EXPECT_EQ(game->IsVegasModeGame(), mode.vegas);
    EXPECT_EQ(game->IsLeftHandMode(), mode.leftHand);
    // The clock goes on from the saved time (its first tick runs at once).
    EXPECT_GE(game->GameTime(), clock);
    // One tick has already run when the resume returns, so the clock may be up to one frame ahead.
    // The factor 1.01 leaves room for float rounding.
    EXPECT_LE(game->GameTime(), clock + 1.01f * FRAME);
    // The time left is compared only in a time-attack game, where it counts down: the same first
    // tick may have taken one frame from it.
    if (mode.timeAttack) {
        EXPECT_NEAR(game->TimeAttackTime(), left, 1.01f * FRAME);
    }
    EXPECT_TRUE(CoroutinesManager::IsRunning(CoroutinesManager::Instance()->hintTimer));

    Seconds(1);
    EXPECT_EQ(View(), before);  // every card on its pile, in order, face and place
    // One second from the wait, plus the frame of the first tick at the resume.
    EXPECT_NEAR(game->GameTime(), clock + 1 + FRAME, 1e-3);
    EXPECT_EQ(game->timeText->GetText(),
              Game::FormatTime(mode.timeAttack ? game->TimeAttackTime() : game->GameTime()));
    EXPECT_EQ(game->stepsText->GetText(), std::to_string(steps));
    // The full deck and no more: a resume that made a card twice or lost one would show here.
    EXPECT_EQ(LiveCards(), Card::DECK_SIZE);
}

// Draw three, Vegas and left hand share one row, and time attack has its own, so both values of
// every option are covered in three runs. The lambda makes the row's name the end of the test's
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Saving, SavingRoundTripTest,
                         ::testing::Values(Mode{"DrawOne", false, false, false, false},
                                           Mode{"DrawThreeVegasLeftHand", true, true, true, false},
                                           Mode{"TimeAttack", false, false, false, true}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return info.param.name; });

// Follows the countdown with numbers: the limit is 120 seconds, so a clock saved at 100 leaves 20,
// less one frame for the first tick. After one more second 19 less a frame remain, and the text
// reads 0:18 because part seconds are dropped.
TEST_F(SavingTest, ATimeAttackGameSavedAtOneHundredSecondsHasTwentyLeft) {
    Deal(9, false, false, true);
    FreezeClock(100);
    GameResume::SaveOnQuit();
    Restart();
    ASSERT_TRUE(GameResume::ResumeAtStartUp());
    EXPECT_TRUE(Game::isTimeAttack);
    EXPECT_NEAR(game->TimeAttackTime(), Constants::SECONDS_TIME_ATTACK - 100 - FRAME, 1e-4);
    Seconds(1);
    EXPECT_NEAR(game->GameTime(), 101 + FRAME, 1e-3);
    EXPECT_NEAR(game->TimeAttackTime(), 19 - FRAME, 1e-3);
    EXPECT_EQ(game->timeText->GetText(), "0:18");
}

// Pins the bytes of the saved game, so a change of key order, spacing, number format or line ends
// fails here even if the game could still read its own files back.
TEST_F(SavingTest, TheFilesOfAKnownTableAreExact) {
    Deal(0);  // DealRandom(0): QD, JC, ... 8C; draw one
    // Each tap takes the last card of the stock: 51 first, then 50. That is why the waste is later
    // expected as [51,50], with card 51 at place 0, and the stock as ending at 49.
    for (int draw = 0; draw < 2; ++draw) {
        ClosedStack::Instance->GetLastCard()->CardClicked();
        Seconds(0.3f);
    }
    // Set after the draws, because the waits between them move the clock. 75.5 has an exact binary
    // form, so its text has no rounding tail.
    FreezeClock(75.5f);
    Game::SetSteps(12);
    ClosedStack::Instance->cardsReturnedCounter = 1;
    GameResume::SaveGame();

    // One value a line, in this order: the game time, the move count, the time-attack flag and the
    // counter of the closed stack.
    EXPECT_EQ(FileText("/LastGameData"), "75.5\n12\nFalse\n1\n");
    // Suits and numbers count from zero: the Queen of Diamonds is suit 1, number 11, so an Ace is
    // number 0. Being the first card dealt, it lies face down at the bottom of the last column.
    EXPECT_EQ(
        FileText("/Card0.json"),
        R"({"suit":1,"number":11,"idInStack":0,"idInDeck":0,"card":{"instanceID":0},"isOpened":false})");
    EXPECT_EQ(
        FileText("/Card1.json"),
        R"({"suit":0,"number":10,"idInStack":1,"idInDeck":1,"card":{"instanceID":1},"isOpened":false})");
    EXPECT_EQ(
        FileText("/Card51.json"),
        R"({"suit":0,"number":7,"idInStack":0,"idInDeck":51,"card":{"instanceID":51},"isOpened":true})");
    // The deal fills the columns from the last to the first: column 6 takes ids 0-6, and so on
    // down to 25 and 26 for column 1 and 27 for column 0. The other 24 ids, 28-51, form the stock,
    // which has 22 left after two draws. An empty pile still gets a file with an empty list.
    const std::vector<std::pair<std::string, std::string>> piles = {
        {"/CardsStack0.json", R"({"cardsIds":[27]})"},
        {"/CardsStack1.json", R"({"cardsIds":[25,26]})"},
        {"/CardsStack6.json", R"({"cardsIds":[0,1,2,3,4,5,6]})"},
        {"/FinalStack0.json", R"({"cardsIds":[]})"},
        {"/FinalStack3.json", R"({"cardsIds":[]})"},
        {"/OpenedStack.json", R"({"cardsIds":[51,50]})"},
        {"/ClosedStack.json",
         R"({"cardsIds":[28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49]})"},
    };
    for (const auto& [name, bytes] : piles) EXPECT_EQ(FileText(name), bytes) << name;

    // Exactly the 66 files beside the parameter file: no temporaries left behind.
    std::vector<std::string> expected{"vardune.txt"};
    // The names start with a slash, ready to be added to the folder's path, while the folder's
    // entries have none, so it is cut off before comparing.
    for (const std::string& name : Saving::FileNames()) expected.push_back(name.substr(1));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    // The column's top card is the one face up; the waste's cards are face up.
    EXPECT_NE(
        FileText("/Card6.json").find(R"("idInStack":6,"idInDeck":6,"card":{"instanceID":6},"isOpened":true)"),
        std::string::npos);
    // The second card drawn lies on the first, so its place in the waste is 1.
    EXPECT_NE(FileText("/Card50.json")
                  .find(R"("idInStack":1,"idInDeck":50,"card":{"instanceID":50},"isOpened":true)"),
              std::string::npos);
}

// Without a draw the waste is empty, yet its file must exist, since a missing pile file makes the
// resume fail. The stock then holds 52 - 28 = 24 cards.
TEST_F(SavingTest, AnEmptyWasteIsSavedAsAnEmptyListAndResumesEmpty) {
    Deal(3, true);
    GameResume::SaveOnQuit();
    EXPECT_EQ(FileText("/OpenedStack.json"), R"({"cardsIds":[]})");
    Restart();
    ASSERT_TRUE(GameResume::ResumeAtStartUp());
    EXPECT_TRUE(OpenedStack::Instance->cards.empty());
    EXPECT_EQ(ClosedStack::Instance->cards.size(), 24u);
}

TEST_F(SavingTest, SaveLoadAndDeleteWriteTheirLogLines) {
    Deal(2);
    engine::Log::ClearCaptured();
    GameResume::SaveGame();
    // Keeps the lines of saving, loading and deleting, and drops what other parts of the game log
    // meanwhile, so the lists below can be compared whole and in order.
    auto own = [](const std::string& line) {
        return line.starts_with("Save") || line.starts_with("Load") || line.starts_with("Deleting") ||
               line == "Aligning cards in the OpenedStack";
    };
    EXPECT_EQ(LogLines(own), (std::vector<std::string>{"Save start", "Save End"}));

    Restart();
    engine::Log::ClearCaptured();
    ASSERT_TRUE(GameResume::ResumeAtStartUp());
    // The order is the one in which the steps run, not that of their numbers: 1 comes before 0.5.
    // The damage tests rely on "Load start0" as the sign that the check was passed and the placing
    // began, so moving that line changes what they prove.
    EXPECT_EQ(LogLines(own),
              (std::vector<std::string>{"Load start", "Load start0", "Load start1", "Load start0.5",
                                        "LoadGameData Start", "LoadGameData End", "Load start2",
                                        "Load start3", "Load start5", "Load start6",
                                        "Aligning cards in the OpenedStack", "Load End"}));

    engine::Log::ClearCaptured();
    Saving::DeleteOldGame();
    EXPECT_EQ(LogLines(own), (std::vector<std::string>{"Deleting start", "Deleting End"}));
}

TEST_F(SavingTest, QuittingSavesOnlyInTheStatesOfAGameInProgress) {
    Deal(4);
    // Four states save and three do not. The same dealt table stays in place throughout, so the
    // state alone decides.
    const std::vector<std::pair<Game::State, bool>> cases = {
        {Game::State::Empty, false},         {Game::State::Start, true}, {Game::State::Game, true},
        {Game::State::Autocompleting, true}, {Game::State::Win, false},  {Game::State::Pause, true},
        {Game::State::Loss, false},
    };
    for (const auto& [state, saves] : cases) {
        SCOPED_TRACE(int(state));
        // Clears the files of the case before; otherwise a state that must not save would find 66
        // files already there.
        Saving::DeleteOldGame();
        Game::state = state;
        GameResume::SaveOnQuit();
        // 52 cards, 13 piles (seven columns, four foundations, waste and stock) and the seal make
        // 66.
        EXPECT_EQ(SavedFiles().size(), saves ? 66u : 0u);
    }
}

// With nothing dealt the save logs its start and returns without an exception, before its end line
// and before any file appears.
TEST_F(SavingTest, NoDealtTableWritesNothing) {
    GameResume::SaveGame();
    EXPECT_TRUE(SavedFiles().empty());
    EXPECT_EQ(LogCount("Save start"), 1);
    EXPECT_EQ(LogCount("Save End"), 0);
}

TEST_F(SavingTest, AGameSavedDuringTheDealResumesAsTheFinishedDeal) {
    // The finished deal of the seed, to compare with.
    Deal(6);
    TableView dealt = View();
    Restart();
    StartDeal(6);
    Seconds(0.2f);
    // Both checks prove that the save below falls in the middle of the deal. If the deal became
    // shorter than the 0.2 seconds waited, the test would stop here instead of passing for the
    // wrong reason.
    ASSERT_TRUE(game->spawning);
    ASSERT_EQ(Game::state, Game::State::Start);
    GameResume::SaveOnQuit();
    Restart();
    ASSERT_TRUE(GameResume::ResumeAtStartUp());
    EXPECT_EQ(Game::state, Game::State::Game);
    Seconds(1);
    EXPECT_EQ(View(), dealt);
}

TEST_F(SavingTest, DeletingRemovesEveryFileAndMissingFilesAreNoError) {
    Deal(8);
    GameResume::SaveGame();
    ASSERT_EQ(SavedFiles().size(), 66u);
    WriteText("/Card3.json.tmp999-0", "half a file");  // left by a save that was killed
    Saving::DeleteOldGame();
    EXPECT_TRUE(SavedFiles().empty());
    // Compares the whole folder, so the temporary file must be gone too, while the parameter file
    // beside the saved game must stay.
    EXPECT_EQ(Entries(), std::vector<std::string>{"vardune.txt"});

    engine::Log::ClearCaptured();
    // The second call finds nothing to remove: it must still log both its lines, and no complaint
    // about the absent files.
    EXPECT_NO_THROW(Saving::DeleteOldGame());
    EXPECT_EQ(LogCount("Deleting start"), 1);
    EXPECT_EQ(LogCount("Deleting End"), 1);
    EXPECT_FALSE(LogHasPrefix("Cannot delete"));
}

TEST_F(SavingTest, NoSavedGameIsAFailedResumeOnAnEmptyTable) {
    EXPECT_FALSE(GameResume::ResumeAtStartUp());
    EXPECT_EQ(Game::state, Game::State::Empty);
    EXPECT_EQ(LiveCards(), 0);
    std::string line;
    // The prefix finds the warning and the whole line is handed back through the pointer, so the
    // reason can be compared exactly.
    ASSERT_TRUE(LogHasPrefix("Can't load previous game. Error: ", &line));
    EXPECT_EQ(line, "Can't load previous game. Error: There is no saved game: /LastGameData cannot be read");
}

// A damaged file of every kind: each is found before anything is placed, and the start
// goes on with an empty table.
struct Damage {
    const char* name;
    std::function<void(SaveFixture&)> apply;
    const char* error;  // what the warning says after "Error: "
};

// Changes the first match only. A text that is not found fails the test, since the damage would
// otherwise not be done and the row would test an intact file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Rewrites one file with one piece changed and the rest kept byte for byte, so the row breaks just
// what it means to break.
void Edit(SaveFixture& f, const std::string& name, const std::string& from, const std::string& to) {
    f.WriteText(name, Replace(f.FileText(name), from, to));
}

TEST_F(SavingTest, ADamagedSavedGameIsAFailedResumeWithAClearedTable) {
    // Seed 0, draw one, two draws: the fixture of the exact-bytes test.
    Deal(0);
    for (int draw = 0; draw < 2; ++draw) {
        ClosedStack::Instance->GetLastCard()->CardClicked();
        Seconds(0.3f);
    }
    GameResume::SaveGame();
    // The intact copy lies beside the folder, not in it, because the folder is wiped for each row.
    const fs::path good = folder.string() + "-good";
    fs::remove_all(good);
    fs::copy(folder, good);

    // The rows go from missing and unreadable files, through wrong values in one file, to files
    // that are well formed but disagree with each other. The expected text names the rule that
    // must catch the damage, so a row also fails when another check answers first.
    const std::vector<Damage> damages = {
        {"seal missing", [](SaveFixture& f) { fs::remove(f.Path("/LastGameData")); },
         "There is no saved game: /LastGameData cannot be read"},
        {"card file missing", [](SaveFixture& f) { fs::remove(f.Path("/Card17.json")); },
         "/Card17.json cannot be read"},
        {"pile file missing", [](SaveFixture& f) { fs::remove(f.Path("/FinalStack2.json")); },
         "/FinalStack2.json cannot be read"},
        {"seal cut short", [](SaveFixture& f) { f.WriteText("/LastGameData", "75.5\n12\n"); },
         "/LastGameData has fewer than four lines"},
        {"moves not a number", [](SaveFixture& f) { Edit(f, "/LastGameData", "\n2\n", "\ntwo\n"); },
         "The move count is not a whole number: \"two\""},
        {"time attack neither", [](SaveFixture& f) { Edit(f, "/LastGameData", "False", "Maybe"); },
         "The time-attack flag is not True or False: \"Maybe\""},
        {"time attack over", [](SaveFixture& f) { f.WriteText("/LastGameData", "120\n2\ntrue\n0\n"); },
         "The time-attack game has no time left"},
        {"malformed JSON", [](SaveFixture& f) { f.WriteText("/Card9.json", R"({"suit":1,"number")"); },
         "/Card9.json is not a JSON record"},
        {"key missing",
         [](SaveFixture& f) { Edit(f, "/Card9.json", R"("isOpened":false)", R"("opened":false)"); },
         "/Card9.json has no \"isOpened\""},
        {"wrong type", [](SaveFixture& f) { Edit(f, "/Card0.json", R"("suit":1)", R"("suit":"1")"); },
         "/Card0.json: \"suit\" is not a whole number"},
        {"file of another card",
         [](SaveFixture& f) { Edit(f, "/Card7.json", R"("idInDeck":7)", R"("idInDeck":8)"); },
         "/Card7.json holds the card 8"},
        {"no such card",
         [](SaveFixture& f) { Edit(f, "/Card7.json", R"("number":)", R"("number":13,"x":)"); },
         "/Card7.json holds no card of the deck"},
        {"a card twice in the deck",
         [](SaveFixture& f) {
             // Card 1 takes the suit and number of card 0 but keeps its own id and place. Its file
             // is therefore consistent in itself, and only a comparison across the deck shows the
             // second Queen of Diamonds.
             f.WriteText("/Card1.json", Replace(f.FileText("/Card0.json"), R"("idInStack":0,"idInDeck":0)",
                                                R"("idInStack":1,"idInDeck":1)"));
         },
         "/Card1.json repeats the Queen of Diamonds"},
        {"id out of range", [](SaveFixture& f) { Edit(f, "/CardsStack0.json", "[27]", "[52]"); },
         "/CardsStack0.json names a card outside 0-51"},
        {"a card on two piles", [](SaveFixture& f) { Edit(f, "/ClosedStack.json", "[28,", "[27,28,"); },
         "/ClosedStack.json names the card 27 that /CardsStack0.json holds too"},
        {"a card left out", [](SaveFixture& f) { Edit(f, "/CardsStack0.json", "[27]", "[]"); },
         "The card 27 is on no pile"},
        {"place in pile disagrees",
         [](SaveFixture& f) { Edit(f, "/CardsStack1.json", "[25,26]", "[26,25]"); },
         "/Card26.json and /CardsStack1.json disagree on the card's place in its pile"},
        {"stock card face up",
         [](SaveFixture& f) { Edit(f, "/Card30.json", R"("isOpened":false)", R"("isOpened":true)"); },
         "/ClosedStack.json holds a card face up"},
        {"waste card face down",
         [](SaveFixture& f) { Edit(f, "/Card50.json", R"("isOpened":true)", R"("isOpened":false)"); },
         "/OpenedStack.json holds a card face down"},
        {"face down over face up",
         [](SaveFixture& f) {
             // The top two cards of column 6 swap faces: card 5 is now face up below card 6, which
             // is face down.
             Edit(f, "/Card6.json", R"("isOpened":true)", R"("isOpened":false)");
             Edit(f, "/Card5.json", R"("isOpened":false)", R"("isOpened":true)");
         },
         "/CardsStack6.json has a face-down card above a face-up one"},
        {"foundation out of order",
         [](SaveFixture& f) {
             // The top of column 0 goes to a foundation whatever it is: it is no Ace of the deal.
             Edit(f, "/CardsStack0.json", "[27]", "[]");
             // Card 27 is still on exactly one pile, at place 0 and face up, so the pile and place
             // checks pass and the order of the foundation is what fails.
             Edit(f, "/FinalStack1.json", "[]", "[27]");
         },
         "/FinalStack1.json is not one suit from the Ace up"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Starts each row from the intact game, so damages do not add up. The folder must go
        // first, because fs::copy by default fails on files that already exist.
        fs::remove_all(folder);
        fs::copy(good, folder);
        damage.apply(*this);
        Restart();
        // Cleared after the restart and before the resume, so the counts below belong to this row
        // alone.
        engine::Log::ClearCaptured();
        EXPECT_FALSE(GameResume::ResumeAtStartUp());
        EXPECT_EQ(Game::state, Game::State::Empty);
        EXPECT_EQ(LiveCards(), 0);
        for (CardsStack* pile : Piles()) EXPECT_TRUE(pile->cards.empty());
        EXPECT_EQ(LogCount(std::string("Can't load previous game. Error: ") + damage.error), 1);
        // Found by the check: not one card was made.
        EXPECT_EQ(LogCount("Load start0"), 0);
        Frames(1);
        EXPECT_EQ(Card::cardsParent->ChildCount(), 0u);
    }
    fs::remove_all(good);
}

TEST_F(SavingTest, AFailureAfterTheCheckClearsTheTableAndStopsTheSavedCountdown) {
    Deal(10, false, false, true);
    GameResume::SaveOnQuit();
    Restart();
    // The card template gives out half way through the deck: a failure the check cannot see.
    auto makeCard = game->cardPrefab;
    // The count sits behind a shared pointer so that copies of the lambda share it, and so that
    // the lambda can raise it without being mutable.
    auto made = std::make_shared<int>(0);
    // The first 30 calls make cards as usual; the 31st and later ones return null, with part of
    // the deck already made.
    game->cardPrefab = [makeCard, made](engine::SceneObject* parent) -> engine::SceneObject* {
        return ++*made > 30 ? nullptr : makeCard(parent);
    };
    // The flag is off before the resume, although the saved game is a time attack. The same check
    // after the failure thus shows that the attempt left nothing behind.
    ASSERT_FALSE(Game::isTimeAttack);
    EXPECT_FALSE(GameResume::ResumeAtStartUp());
    EXPECT_EQ(LogCount("Can't load previous game. Error: The card template makes no card"), 1);
    EXPECT_EQ(LogCount("Load start0"), 1);  // the cards were made, then cleared
    EXPECT_EQ(Game::state, Game::State::Empty);
    EXPECT_EQ(LiveCards(), 0);
    for (CardsStack* pile : Piles()) EXPECT_TRUE(pile->cards.empty());
    EXPECT_FALSE(Game::isTimeAttack);
    EXPECT_FALSE(CoroutinesManager::IsRunning(CoroutinesManager::Instance()->timeAttackTimer));
    EXPECT_FALSE(CoroutinesManager::IsRunning(CoroutinesManager::Instance()->gameTimer));
    // Waits longer than a whole time-attack game. A countdown left running would reach zero in
    // this time and declare a loss on the empty table.
    Seconds(Constants::SECONDS_TIME_ATTACK + 1);
    EXPECT_EQ(Game::state, Game::State::Empty);  // no loss of a game that is not there
    EXPECT_EQ(LogCount("TimeAttackLoss"), 0);
}

TEST_F(SavingTest, AResumeOverADealtTableReplacesItWhole) {
    Deal(13);
    Play(2);
    Seconds(1);
    GameResume::SaveGame();
    const TableView saved = View();
    // Another seed and no restart: the resume itself has to clear the dealt table. Cards kept from
    // it would show in the view or in the count of children below.
    Deal(14);
    ASSERT_TRUE(GameResume::ResumeAtStartUp());
    Seconds(1);
    EXPECT_EQ(View(), saved);
    EXPECT_EQ(Card::cardsParent->ChildCount(), std::size_t(Card::DECK_SIZE));  // the old cards are gone
}

// The four lines of the seal hold no mark of a daily challenge, so the resume cannot restore one
// and has to switch the flag off itself.
TEST_F(SavingTest, ASavedDailyChallengeResumesAsAnOrdinaryGame) {
    Deal(12);
    Game::SetIsDailyGame(true);
    GameResume::SaveOnQuit();
    Restart();
    Game::SetIsDailyGame(true);  // as if left over: the resume decides
    ASSERT_TRUE(GameResume::ResumeAtStartUp());
    EXPECT_FALSE(Game::IsDailyGame());
}

}  // namespace
}  // namespace savetest
