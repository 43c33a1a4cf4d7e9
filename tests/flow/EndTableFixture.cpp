/*
 * Turns the pile strings of a Table into live cards in a scene stepped by hand, so that a test
 * starts from a known position and decides how much time passes. SetUp builds the scene in a fresh
 * folder and keeps the game, the interface and the result pop-up that the other helpers read.
 * LayOutTable works through the current singletons and needs no fixture object, so tests built on
 * another fixture can call it too. LayOut adds a frame and clears the captured log and sounds, so
 * later counts concern what the test itself does.
 */
#include "tests/flow/EndTableFixture.h"

#include <cmath>
#include <sstream>

#include <unistd.h>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "fx/CoroutinesManager.h"
#include "flow/GameLogic.h"
#include "scene/GameScene.h"
#include "support/TestFolder.h"
#include "table/CardNames.h"
#include "table/Step.h"

namespace fs = std::filesystem;

namespace flowtest {

namespace {

Card* Put(CardData::Number number, CardData::Suit suit, CardsStack* pile, bool open) {
    Game* game = Game::Instance();
    // The size before the push_back below is the index the new entry will get, so the deck and
    // Card::cards agree on the id: the first card laid gets 0, the next 1.
    int id = int(game->deck->cardsSerialized.size());
    engine::SceneObject* object = game->cardPrefab(Card::cardsParent.Get());
    Card* card = object->GetComponent<Card>();
    card->cardData.number = number;
    card->cardData.suit = suit;
    card->cardData.idInDeck = id;
    card->cardData.isOpened = open;  // laid as it is to lie: no turning over
    game->deck->cardsSerialized.push_back({int(number), int(suit)});
    Card::cards[std::size_t(id)] = engine::Ref<Card>(card);
    card->ShowSide(open);
    card->SetPosition(pile, open, false);
    return card;
}

// A word of five characters is a run, anything else is read as one card. A leading # is cut off
// first and turns the whole run face down. A bad word fails the test but leaves only this
// function, so the remaining piles are still laid.
void Lay(const std::string& cards, CardsStack* pile) {
    std::istringstream words(cards);
    for (std::string word; words >> word;) {
        bool open = word[0] != '#';
        if (!open) word.erase(0, 1);
        std::string first = word.substr(0, 2), last = word.size() == 5 ? word.substr(3, 2) : first;
        auto from = CardNames::Parse(first), to = CardNames::Parse(last);
        ASSERT_TRUE(from && to && from->second == to->second) << "not a card or a run of one suit: " << word;
        int step = from->first <= to->first ? 1 : -1;
        // The end is one step past the last card, so both ends are laid. From 4 down to 2 the step
        // is -1 and the loop stops at 1; a single card has equal ends and is laid once.
        for (int n = from->first; n != to->first + step; n += step)
            Put(CardData::Number(n), from->second, pile, open);
    }
}

}  // namespace

void LayOutTable(const Table& table, bool drawThree, bool vegas) {
    Game* game = Game::Instance();
    // Stopped before the table is cleared, so that no routine of the earlier table goes on to act
    // on the new cards.
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) holder->StopEverything();
    game->isHintTimerWorking = false;
    GameLogic::ClearGame();
    // Put takes ids from the deck's size, so an empty deck makes them start at 0 again.
    game->deck = rules::DeckSerialized{};
    game->isDrawThreeGame = drawThree;
    game->SetIsVegasModeGame(vegas);
    game->spawning = false;
    for (std::size_t i = 0; i < 7; ++i) Lay(table.columns[i], CardsStack::Instance[i].Get());
    for (std::size_t i = 0; i < 4; ++i) Lay(table.foundations[i], FinalStack::Instance[i].Get());
    Lay(table.waste, OpenedStack::Instance.Get());
    Lay(table.stock, ClosedStack::Instance.Get());
    // Runs once per column after every pile is complete, with no card to report. The qualified
    // name calls the CardsStack version itself.
    for (auto& pile : CardsStack::Instance) pile->CardsStack::OnCardGot(nullptr);
    // Set after the cards are laid, so a test that wants another state must set it after this
    // call.
    Game::state = Game::State::Game;
}

void EndTableFixture::LayOut(const Table& table, bool drawThree, bool vegas) {
    LayOutTable(table, drawThree, vegas);
    Frames(1);
    Forget();
}

void EndTableFixture::SetUp() {
    folder = FreshTestFolder("quenlow-end");

    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    BuildGameScene(scene, {folder.string(), 1080, 1920});
    game = Game::Instance();
    ui = UI::Instance();
    // Checked before the first use: the lines below write through both pointers, and an ASSERT
    // ends SetUp at once.
    ASSERT_NE(game, nullptr);
    // The card show between a win and its result has tests of its own; here the result
    // follows the win at once, as it does when no figure can be shown.
    game->playCardShow = nullptr;
    ASSERT_NE(ui, nullptr);
    BuildMissingPopUps();
    scene.Step(FRAME);
    finish = FinishPopUp::Instance();
    Forget();
}

void EndTableFixture::TearDown() {
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    engine::Audio::ClearPlayed();
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The offer panel and the result pop-up, as the interface lays them out, for as long as the
// table scene does not build them itself.
void EndTableFixture::BuildMissingPopUps() {
    // Each part is built only where the scene left its pointer empty, so a scene that has its own
    // panels keeps them.
    engine::SceneObject* canvas = ui->Object();
    if (!ui->autoPopUp) {
        ui->autoPopUp = scene.CreateObject("AutoPopUp", canvas);
        ui->autoPopUp->SetAnchoredPosition({0, -1100});
    }
    if (!ui->finishPopUp) {
        engine::SceneObject* blocker = scene.CreateObject("FinishPopUp", canvas);
        // ResultShown looks this child up by its name, "PopUp".
        engine::SceneObject* card = scene.CreateObject("PopUp", blocker);
        auto* widgets = blocker->AddComponent<FinishPopUp>();
        widgets->popUpImage = card->AddComponent<engine::Image>();
        widgets->winSprite = std::make_shared<engine::Sprite>();
        widgets->lossSprite = std::make_shared<engine::Sprite>();
        // Pointers to the widget fields, so that one loop can create a label for each and store
        // it.
        engine::Text** texts[] = {&widgets->winningDealText, &widgets->scoreText,     &widgets->stepsText,
                                  &widgets->timeText,        &widgets->scoreBestText, &widgets->stepsBestText,
                                  &widgets->timeBestText};
        int i = 0;
        for (engine::Text** text : texts)
            *text = scene.CreateObject("Text" + std::to_string(i++), card)->AddComponent<engine::Text>();
        blocker->SetActive(false);
        ui->finishPopUp = blocker;
    }
}

void EndTableFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(FRAME);
}

// Rounds up to whole frames. The small margin absorbs float error: 0.5 seconds is 30 frames, even
// if the division gives slightly more than 30. Zero seconds gives no frame.
void EndTableFixture::Seconds(float seconds) { Frames(int(std::ceil(seconds / FRAME - 1e-3f))); }

// The time-attack flag is passed on as it stands, so a test sets it before dealing. The two
// seconds waited here are also scene time for any clock the new game starts.
void EndTableFixture::Deal(int seed) {
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(seed, false, false, Game::isTimeAttack);
    game->forcedDeal = Game::DealKind::ByShare;
    Seconds(2);
    Forget();
}

Card* EndTableFixture::CardOf(const std::string& name) const {
    Card* card = CardNames::Find(name);
    // Records the failure without leaving, because a fatal assertion cannot be used in a function
    // that returns a value. The caller then gets null.
    if (!card) ADD_FAILURE() << "no card " << name << " on the table";
    return card;
}

std::string EndTableFixture::ShadowOn() {
    engine::SceneObject* shadow = Game::hintShadow.Get();
    if (!shadow) return "";
    // The shadow is a child of what it marks, so its parent gives the answer. A card is tried
    // first; anything else is taken as a pile and named by its object.
    engine::SceneObject* under = shadow->Parent();
    if (Card* card = under->GetComponent<Card>()) return CardNames::Name(card->cardData);
    return under->Name();
}

bool EndTableFixture::ResultShown() {
    UI* u = UI::Instance();
    engine::SceneObject* card = u->finishPopUp->Find("PopUp");
    // Both must be active: the blocker alone, as during auto-finish or a card show, does not count
    // as a result.
    return u->finishPopUp->ActiveSelf() && card && card->ActiveSelf();
}

int EndTableFixture::LogCount(const std::string& text) { return engine::Log::Count(text); }

void EndTableFixture::Forget() {
    engine::Log::ClearCaptured();
    engine::Audio::ClearPlayed();
}

}  // namespace flowtest
