// What pops up over the table: the result of a game, the offer to finish a decided game,
// and the generic message with one or two buttons.
#include "flow/Game.h"
#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "ui/FinishPopUp.h"
#include "ui/UI.h"

using engine::SceneObject;
using engine::Vec2;
using Style = PanelsKit::Style;
using Align = engine::Text::Align;

namespace {

// The result's numbers: the finished game's under the captions, the player's bests below.
void BuildResultGrid(SceneObject* card, FinishPopUp* popUp) {
    const char* captions[] = {"Score", "Moves", "Time"};
    engine::Text** values[] = {&popUp->scoreText, &popUp->stepsText, &popUp->timeText};
    engine::Text** bests[] = {&popUp->scoreBestText, &popUp->stepsBestText, &popUp->timeBestText};
    const char* names[] = {"Score", "Steps", "Time"};
    for (int i = 0; i < 3; ++i) {
        float x = -280 + 280 * float(i);
        std::string name = names[i];
        kit::Text(card, name + "Caption", captions[i], 34, {x, 150}, {260, 50}, kit::TEXT_DIM);
        *values[i] =
            kit::Text(card, name + "Text", "", 64, {x, 80}, {260, 84}, kit::TEXT, Align::Center, true);
        *bests[i] =
            kit::Text(card, name + "BestText", "", 46, {x, -50}, {260, 64}, kit::GOLD, Align::Center, true);
        PanelsKit::Placeholder(*bests[i]);
    }
    kit::Text(card, "BestCaption", "Your best", 32, {0, 14}, {400, 50}, kit::TEXT_DIM);
}

// Every control of the result ends the celebration and leaves the result behind.
std::function<void()> Leave(void (*then)(Game&)) {
    return [then] {
        if (FinishPopUp* popUp = FinishPopUp::Instance()) popUp->OnFinishPopUpClosed();
        UI::ShowMenu(UI::Menu::Game);
        if (Game* game = Game::Instance(); game && then) then(*game);
    };
}

// The offer can only slide out once it has slid in: a press during its rise is kept until
// the rise ends rather than lost.
engine::Routine HideOfferWhenShown() {
    while (UI::AutoPopUpState() == UI::PositionState::Movement) co_await engine::NextFrame{};
    UI::HideAutoPopUp();
}

void HideOffer() {
    if (UI* ui = UI::Instance()) ui->StartRoutine(HideOfferWhenShown());
}

}  // namespace

namespace panels {

SceneObject* BuildFinishPopUp(SceneObject* canvas) {
    // The root alone is a clear blocker: it holds the table still while the last cards fly
    // home and the fireworks burn. Its "PopUp" dims the table and carries the result.
    SceneObject* root = PanelsKit::Screen(canvas, "FinishPopUp", 0);
    FinishPopUp* popUp = root->AddComponent<FinishPopUp>();
    SceneObject* shown = PanelsKit::Screen(root, "PopUp", 0.5f);
    SceneObject* card = PanelsKit::Card(shown, "Card", {PanelsKit::CARD_WIDTH, 950});
    PanelsKit* kit = PanelsKit::Instance();
    popUp->winSprite = kit ? kit->winBanner : nullptr;
    popUp->lossSprite = kit ? kit->lossBanner : nullptr;
    popUp->popUpImage = kit::Image(card, "Headline", {0, 350}, {820, 240}, popUp->winSprite);
    popUp->popUpImage->raycastTarget = false;
    popUp->winningDealText = kit::Text(card, "WinningDealText", "", 38, {0, 212}, {840, 60}, kit::TEXT);
    BuildResultGrid(card, popUp);
    PanelsKit::Wide(card, "FinishNewGameButton", {0, -180}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                    Style::Accent, nullptr, "New Game", Leave([](Game& game) { game.NewGame(); }));
    PanelsKit::Wide(card, "FinishReplayButton", {-210, -325}, {400, 112}, Style::Plain, nullptr, "Replay",
                    Leave([](Game& game) { game.ReplayGame(); }));
    PanelsKit::Wide(card, "FinishCloseButton", {210, -325}, {400, 112}, Style::Muted, nullptr, "Close",
                    Leave(nullptr));
    root->SetActive(false);
    return root;
}

SceneObject* BuildAutoPopUp(SceneObject* gamePanel) {
    // At rest its top lies just under the screen's bottom edge; it rises by the offer's
    // slide to stand over the bar of controls.
    const Vec2 size{1000, 230};
    SceneObject* offer = PanelsKit::Card(gamePanel, "AutoPopUp", size, {0, -size.y / 2 - 10});
    offer->SetAnchor({0.5f, 0});
    offer->SetAnchoredPosition({0, -size.y / 2 - 10});
    kit::Text(offer, "AutoPopUpText", "Finish the game automatically?", 42, {0, 56}, {900, 64}, kit::TEXT,
              Align::Center, true);
    PanelsKit::Wide(offer, "AutoFinishNotNowButton", {-220, -44}, {400, 110}, Style::Muted, nullptr,
                    "Not Now", HideOffer);
    PanelsKit::Wide(offer, "AutoFinishButton", {220, -44}, {400, 110}, Style::Accent, nullptr, "Finish", [] {
        // Accepted, the offer goes away too: while it stands, every card press and undo is
        // refused, and the next game would start with the table locked.
        HideOffer();
        if (Game* game = Game::Instance()) game->AutoComplete();
    });
    return offer;
}

SceneObject* MakePopup(SceneObject* parent) {
    SceneObject* root = PanelsKit::Screen(parent, "Popup", 0.5f);
    SceneObject* card = PanelsKit::Card(root, "PopupBackground", {860, 560});
    // "Text" holds the message as given; what shows is the message wrapped to the card.
    engine::Text* message =
        kit::Text(card, "Text", "", 44, {0, 110}, {780, 220}, kit::TEXT, Align::Center, true);
    message->SetEnabled(false);
    engine::Text* shown =
        kit::Text(message->Object(), "Lines", "", 44, {0, 0}, {780, 220}, kit::TEXT, Align::Center, true);
    PanelsKit::Follow(shown->Object(), [message, shown, wrapped = std::string("\x01")]() mutable {
        if (message->GetText() == wrapped) return;
        wrapped = message->GetText();
        shown->SetText(PanelsKit::Wrap(wrapped, 780, 44, true));
    });
    // The buttons say what the caller gives them: a label each, in the "Text" inside.
    auto button = [card](const char* name, float x, Style style) {
        kit::ButtonParts parts =
            PanelsKit::Wide(card, name, {x, -150}, {360, 120}, style, nullptr, "", [] {});
        parts.label->Object()->SetName("Text");
    };
    button("LeftButton", -200, Style::Accent);
    button("RightButton", 200, Style::Muted);
    return root;
}

}  // namespace panels
