/*
 * Drives a complete game scene one fixed frame at a time, so that a test sees the same timing on
 * each run. Input is queued on the scene and takes effect in the frame stepped right after it,
 * which is why the pointer helpers end with a frame. A table comes either from a seeded deal or
 * from ClearTable, then Put for each card, then Ready, in that order. Log lines and sounds gather
 * in engine-wide lists, and both ways of making a table end by emptying them, so a test counts
 * only what it caused itself.
 */
#include "tests/table/TableFixture.h"

#include <cmath>

#include <unistd.h>

#include "engine/Audio.h"
#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "fx/CoroutinesManager.h"
#include "flow/GameLogic.h"
#include "scene/GameScene.h"
#include "support/TestFolder.h"
#include "table/CardNames.h"
#include "table/Step.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace fs = std::filesystem;
using engine::Vec2;

namespace tabletest {

// Log capture starts before the scene is built, so that messages from the building are caught too,
// and the closing Forget drops them. The game is looked up only after a first frame has run.
void TableFixture::SetUp() {
    folder = FreshTestFolder("quenlow-table");

    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    BuildGameScene(scene, {folder.string(), 1080, 1920});
    scene.Step(FRAME);
    game = Game::Instance();
    // A fatal failure here makes GoogleTest skip the test body, so tests can use game without
    // checking it; TearDown still runs.
    ASSERT_NE(game, nullptr);
    Forget();
}

// Puts back the log and audio state that outlives the fixture object. The error_code overload
// keeps a folder that can't be removed from throwing out of the teardown.
void TableFixture::TearDown() {
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    engine::Audio::ClearPlayed();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void TableFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(FRAME);
}

// Rounds up to whole frames. The small slack absorbs float error: 0.5 s may divide to slightly
// more than 30 frames, and a bare ceil would then step 31. A real fraction still counts, so 0.51 s
// (30.6 frames) gives 31.
void TableFixture::Seconds(float seconds) { Frames(int(std::ceil(seconds / FRAME - 1e-3f))); }

// The forced kind holds for this one StartGame; setting ByShare afterwards keeps it from leaking
// into a game the test starts later.
void TableFixture::StartDeal(int seed, bool drawThree, bool vegas) {
    Settings::Instance()->SetIsDrawThree(drawThree);
    Settings::Instance()->SetIsVegasMode(vegas);
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(seed, false, false, false);
    game->forcedDeal = Game::DealKind::ByShare;
}

void TableFixture::Deal(int seed, bool drawThree, bool vegas) {
    StartDeal(seed, drawThree, vegas);
    // 52 cards 0.03 s apart, and the last slide.
    Seconds(2);
    // A failed ASSERT returns from Deal only: the calling test goes on, with the log and sounds
    // not cleared.
    ASSERT_FALSE(game->spawning);
    Forget();
}

// Running coroutines are stopped first, so that no slide or deal still acts on cards being cleared
// away. The fresh deck makes Put number its cards from 0 again, and spawning is lowered because
// presses are refused while it is set.
void TableFixture::ClearTable() {
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) holder->StopEverything();
    GameLogic::ClearGame();
    game->deck = rules::DeckSerialized{};
    game->isDrawThreeGame = false;
    game->SetIsVegasModeGame(false);
    game->spawning = false;
}

// Builds the card as a deal would leave it, without animation of its turning. A name that doesn't
// parse records a failure and returns null. Nothing stops the same name from being put twice.
Card* TableFixture::Put(const std::string& name, CardsStack* pile, bool open) {
    auto parsed = CardNames::Parse(name);
    EXPECT_TRUE(parsed) << name;
    if (!parsed) return nullptr;
    // The deck's size before the card is added is the card's id: 0 for the first, 1 for the
    // second. The deck entry and the slot in Card::cards must both stand at this index.
    int id = int(game->deck->cardsSerialized.size());
    engine::SceneObject* object = game->cardPrefab(Card::cardsParent.Get());
    Card* card = object->GetComponent<Card>();
    card->cardData.number = parsed->first;
    card->cardData.suit = parsed->second;
    card->cardData.idInDeck = id;
    card->cardData.isOpened = open;  // no turn-over: the card is laid as it is to lie
    game->deck->cardsSerialized.push_back({int(parsed->first), int(parsed->second)});
    Card::cards[std::size_t(id)] = engine::Ref<Card>(card);
    card->ShowSide(open);
    card->SetPosition(pile, open, false);
    return card;
}

void TableFixture::Ready(bool drawThree, bool vegas) {
    // The waste's fan slides that placing started end first; then every card goes exactly
    // to its place and the top cards show their shadows.
    Settle();
    game->isDrawThreeGame = drawThree;
    game->SetIsVegasModeGame(vegas);
    for (auto& ref : Card::cards)
        if (Card* card = ref.Get()) card->RefreshPosition();
    // The qualified call runs the base class's version even on a foundation or the waste, so no
    // override of theirs is given the null card.
    auto shadows = [](CardsStack* pile) {
        if (pile) pile->CardsStack::OnCardGot(nullptr);
    };
    for (auto& pile : CardsStack::Instance) shadows(pile.Get());
    for (auto& pile : FinalStack::Instance) shadows(pile.Get());
    shadows(Waste());
    shadows(Stock());
    Game::state = Game::State::Game;
    Frames(1);
    Forget();
}

// The failure is not fatal and null comes back, so a caller must not hand the result of a missing
// name to Tap or Hold, which use the card at once.
Card* TableFixture::CardOf(const std::string& name) const {
    Card* card = CardNames::Find(name);
    if (!card) ADD_FAILURE() << "no card " << name << " on the table";
    return card;
}

std::vector<std::string> TableFixture::Names(const CardsStack* pile) {
    std::vector<std::string> names;
    for (const Card* card : pile->cards) names.push_back(CardNames::Name(card->cardData));
    return names;
}

// Compares positions exactly, so a card still sliding gives -1; let the table settle first.
int TableFixture::FanStepOf(const Card* card) {
    for (int k = 0; k < 3; ++k)
        if (At(card) == Waste()->FanStep(k)) return k;
    return -1;
}

// Tries up to 49 points, the centre first and then along each row, and takes the first whose
// raycast hits this very object and not a card lying over it. The fractions stay below half the
// size, so each point is inside the edges; abs keeps that true for a negative size. When no point
// works, the failure is recorded and the screen's origin returned.
Vec2 TableFixture::ScreenPoint(const engine::SceneObject* object) const {
    engine::Canvas* canvas = engine::Canvas::Main();
    engine::WorldRect r = engine::RectOf(*object);
    // Like a finger: anywhere on the part of the card that shows.
    for (float fy : {0.f, 0.4f, -0.4f, 0.45f, 0.3f, 0.2f, -0.2f})
        for (float fx : {0.f, -0.4f, -0.3f, 0.3f, 0.4f, -0.45f, 0.45f}) {
            Vec2 world{r.center.x + fx * std::abs(r.size.x), r.center.y + fy * std::abs(r.size.y)};
            Vec2 screen = canvas->WorldToScreen(world);
            if (canvas->Raycast(screen) == object) return screen;
        }
    ADD_FAILURE() << object->Name() << " cannot be pressed anywhere";
    return {};
}

void TableFixture::Press(Vec2 screen) {
    scene.GetInput().PushMove(screen);
    scene.GetInput().PushDown(screen);
    Frames(1);
}

void TableFixture::MovePointer(Vec2 screen) {
    scene.GetInput().PushMove(screen);
    Frames(1);
}

void TableFixture::Release() {
    scene.GetInput().PushUp(scene.GetInput().PointerPosition());
    Frames(1);
}

void TableFixture::Tap(const Card* card) {
    Press(ScreenPoint(card));
    Release();
}

void TableFixture::TapStock() {
    if (const Card* top = Stock()->GetLastCard())
        Tap(top);
    else {
        Press(ScreenPoint(Stock()->Object()));
        Release();
    }
}

// Leaves the button down, so the caller must release it. The offset is taken before the first
// move, because the card leaves its place once the drag begins. Table y grows upwards and screen y
// downwards, hence the minus: at scale 0.5 an offset of (100, -60) units is a pointer move of (50,
// 30) pixels.
void TableFixture::Hold(const Card* card, Vec2 place) {
    Vec2 press = ScreenPoint(card);
    Press(press);
    // The drag starts once the pointer has gone past the threshold; from then on the card
    // lies where the pointer has carried it from the press.
    float scale = engine::Canvas::Main()->ScaleFactor();
    Vec2 delta = place - At(card);
    MovePointer(press + Vec2{45, 0});
    MovePointer(press + Vec2{delta.x * scale, -delta.y * scale});
}

void TableFixture::Drop(const Card* card, Vec2 place) {
    Hold(card, place);
    Release();
}

// Goes through the real button, so whatever would block a player's press blocks this one too.
void TableFixture::Undo() {
    engine::SceneObject* button = scene.Find("UndoButton");
    ASSERT_NE(button, nullptr);
    engine::Vec3 p = button->WorldPosition();
    Press(engine::Canvas::Main()->WorldToScreen({p.x, p.y}));
    Release();
}

int TableFixture::LogCount(const std::string& text) { return engine::Log::Count(text); }

std::vector<std::string> TableFixture::Sounds() {
    std::vector<std::string> clips;
    for (const engine::PlayedSound& s : engine::Audio::Played()) clips.push_back(s.clip);
    return clips;
}

int TableFixture::SoundCount(const std::string& clip) {
    int n = 0;
    for (const engine::PlayedSound& s : engine::Audio::Played()) n += s.clip == clip;
    return n;
}

void TableFixture::Forget() {
    engine::Log::ClearCaptured();
    engine::Audio::ClearPlayed();
}

}  // namespace tabletest
