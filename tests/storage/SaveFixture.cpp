/*
 * Builds a game scene over a temporary folder and steps it by hand, so a test decides how many
 * frames pass. SetUp and later restarts share one path, Restart, which replaces the scene and the
 * game's static values but keeps the folder, so whatever was saved there meets the new scene.
 * Deals and taps go in through the game's own calls, followed by enough frames to let the moves
 * finish. Table, files and log are then read back as plain values that can be compared across
 * restarts. The records fixture follows the same pattern with three components and no stepping.
 */
#include "tests/storage/SaveFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/Audio.h"
#include "fx/CoroutinesManager.h"
#include "flow/GameLogic.h"
#include "scene/GameScene.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "storage/Saving.h"
#include "support/TestFolder.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"
#include "ui/Settings.h"

namespace fs = std::filesystem;

namespace savetest {

void SaveFixture::SetUp() {
    folder = FreshTestFolder("quenlow-save");
    engine::Log::SetStderr(false);
    // Capture starts before the first Restart, so lines logged while the scene is built can be
    // counted too.
    engine::Log::StartCapture();
    Restart();
}

void SaveFixture::TearDown() {
    scene.reset();
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    engine::Audio::ClearPlayed();
    Files::SetDataFolder("");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void SaveFixture::Restart() {
    // The old scene must go first: its destruction then cannot disturb the values reset below, and
    // assigning the new scene directly would have both alive at once.
    scene.reset();
    // The game's statics outlive a scene; a restart starts from a fresh run's values.
    Game::state = Game::State::Empty;
    Game::isTimeAttack = false;
    Game::isUndo = false;
    Game::SetIsDailyGame(false);
    Game::SetSteps(0);
    GameLogic::gameSeed = 0;
    GameData::playerId.reset();
    Step::Steps.clear();
    Card::finalStackSeriesCounter = 0;
    Card::timerToRefreshFinalStackSeriesCounter = 0;
    scene = std::make_unique<engine::Scene>();
    BuildGameScene(*scene, {folder.string(), 1080, 1920});
    scene->Step(FRAME);
    game = Game::Instance();
    // A failure leaves only this function; when SetUp made the call, the test body is then
    // skipped.
    ASSERT_NE(game, nullptr);
}

void SaveFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Step(FRAME);
}

// Rounds up to whole frames. The small slack absorbs float error, so 0.3 s gives 18 frames rather
// than 19, while 0.31 s (18.6) still gives 19.
void SaveFixture::Seconds(float seconds) { Frames(int(std::ceil(seconds / FRAME - 1e-3f))); }

void SaveFixture::StartDeal(int seed, bool drawThree, bool vegas, bool timeAttack) {
    Settings::Instance()->SetIsDrawThree(drawThree);
    Settings::Instance()->SetIsVegasMode(vegas);
    // The forced kind surrounds this one StartGame; games begun later by other paths get ByShare
    // again.
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(seed, false, false, timeAttack);
    game->forcedDeal = Game::DealKind::ByShare;
}

void SaveFixture::Deal(int seed, bool drawThree, bool vegas, bool timeAttack) {
    StartDeal(seed, drawThree, vegas, timeAttack);
    Seconds(2);
    ASSERT_FALSE(game->spawning);
}

void SaveFixture::Play(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        // The tops are gathered before any tap, so a card uncovered during the round waits for the
        // next one.
        std::vector<Card*> tops;
        for (auto& column : CardsStack::Instance)
            if (Card* top = column->GetLastCard()) tops.push_back(top);
        if (Card* top = OpenedStack::Instance->GetLastCard()) tops.push_back(top);
        for (Card* card : tops) {
            // A card sent home by an earlier tap stays there.
            if (dynamic_cast<FinalStack*>(card->cardsStack())) continue;
            card->CardClicked();
            Seconds(0.3f);
        }
        // An empty stock has no card to tap, so the pile itself takes the click.
        if (Card* top = ClosedStack::Instance->GetLastCard())
            top->CardClicked();
        else
            ClosedStack::Instance->Clicked();
        Seconds(0.3f);
    }
}

void SaveFixture::FreezeClock(float gameTime) {
    CoroutinesManager* holder = CoroutinesManager::Instance();
    // The timers stop before the time is set, otherwise a later frame could move it on.
    CoroutinesManager::Stop(holder->gameTimer);
    CoroutinesManager::Stop(holder->timeAttackTimer);
    CoroutinesManager::Stop(holder->hintTimer);
    game->SetGameTime(gameTime);
}

std::vector<CardsStack*> SaveFixture::Piles() {
    std::vector<CardsStack*> piles;
    for (auto& pile : CardsStack::Instance) piles.push_back(pile.Get());
    for (auto& pile : FinalStack::Instance) piles.push_back(pile.Get());
    piles.push_back(OpenedStack::Instance.Get());
    piles.push_back(ClosedStack::Instance.Get());
    return piles;
}

// Index k follows the order of Piles, which must not exceed the view's 13 slots. Positions are
// part of the comparison, so take views when cards are at rest.
TableView SaveFixture::View() {
    TableView view;
    std::vector<CardsStack*> piles = Piles();
    for (std::size_t k = 0; k < piles.size(); ++k)
        for (const Card* card : piles[k]->cards)
            view[k].push_back({card->cardData.idInDeck, int(card->cardData.suit), int(card->cardData.number),
                               card->IsOpened(), card->Object()->AnchoredPosition()});
    return view;
}

int SaveFixture::LiveCards() {
    return int(std::count_if(Card::cards.begin(), Card::cards.end(), [](const auto& c) { return bool(c); }));
}

// A file that cannot be opened reads as empty text. Path joins without a separator, so the name
// needs its leading '/'.
std::string SaveFixture::FileText(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SaveFixture::WriteText(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is in the file on
    // return.
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> SaveFixture::SavedFiles() const {
    std::vector<std::string> present;
    for (const std::string& name : Saving::FileNames())
        if (fs::exists(Path(name))) present.push_back(name);
    return present;
}

std::vector<std::string> SaveFixture::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

int SaveFixture::LogCount(const std::string& text) { return engine::Log::Count(text); }

// Stops at the first match in capture order; without one, the caller's string stays untouched.
bool SaveFixture::LogHasPrefix(const std::string& prefix, std::string* found) {
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.starts_with(prefix)) {
            if (found) *found = line.text;
            return true;
        }
    return false;
}

void RecordsFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have '/' in their names, which would otherwise nest folders: "A/B-c/0"
    // becomes "A_B-c_0".
    std::replace(name.begin(), name.end(), '/', '_');
    folder = fs::temp_directory_path() / ("quenlow-records-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    Files::SetDataFolder(folder.string());
    Game::isUndo = false;
    Game::SetSteps(0);
    scene = std::make_unique<engine::Scene>();
    scene->CreateObject("Files")->AddComponent<Files>();
    game = scene->CreateObject("Table")->AddComponent<Game>();
    data = scene->CreateObject("GameData")->AddComponent<GameData>();
    // Drops what the setup logged, so a test sees only its own lines.
    engine::Log::ClearCaptured();
}

void RecordsFixture::TearDown() {
    scene.reset();
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    Files::SetDataFolder("");
    Game::isUndo = false;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The undo flag and the steps are static and outlive the scene, which is why SetUp resets both.
void RecordsFixture::SetGame(bool drawThree, bool vegas, bool usedUndo, float seconds, int steps) {
    game->isDrawThreeGame = drawThree;
    game->SetIsVegasModeGame(vegas);
    Game::isUndo = usedUndo;
    game->SetGameTime(seconds);
    Game::SetSteps(steps);
}

std::string RecordsFixture::FileText() const {
    std::ifstream in(folder / "vardune.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace savetest
