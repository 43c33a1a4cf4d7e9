// The driver's commands and dump members for the flow of a game: hints, accepting the
// auto-finish, and how a game ended.
#include <optional>
#include <string>

#include "app/Driver.h"
#include "engine/Graphics.h"
#include "flow/Game.h"
#include "storage/GameData.h"
#include "table/Card.h"
#include "table/CardNames.h"
#include "ui/FinishPopUp.h"
#include "ui/UI.h"

namespace {

constexpr const char* ACCEPT_BUTTON = "AutoFinishButton";

Game& TheGame() {
    Game* game = Game::Instance();
    if (!game) throw DriverError("there is no game controller in the scene");
    return *game;
}

// What the hint shadow lies on: a card by its name, or an empty pile by its object's name.
engine::Json HintShadowOn() {
    engine::SceneObject* shadow = Game::hintShadow.Get();
    engine::SceneObject* under = shadow ? shadow->Parent() : nullptr;
    if (!under) return nullptr;
    if (Card* card = under->GetComponent<Card>()) return CardNames::Name(card->cardData);
    return under->Name();
}

template <class T>
engine::Json Optional(const std::optional<T>& value) {
    return value ? engine::Json(*value) : engine::Json(nullptr);
}

const char* FinishPopUpShown() {
    UI* ui = UI::Instance();
    if (!ui || !ui->finishPopUp || !ui->finishPopUp->ActiveSelf()) return "hidden";
    engine::SceneObject* card = ui->finishPopUp->Find("PopUp");
    return card && card->ActiveSelf() ? "result" : "blocker";
}

void DumpFlow(engine::Json& out) {
    Game* game = Game::Instance();
    out["hintShadowOn"] = HintShadowOn();
    out["hinting"] = game && game->isHinting;
    out["hintTimerWorking"] = game && game->isHintTimerWorking;
    out["autoFinishing"] = game && game->isAutoFinishAnimation;
    out["score"] = Game::Score();
    GameData* data = GameData::Instance();
    out["scoreBest"] = data ? Optional(data->scoreBest) : engine::Json(nullptr);
    out["stepsBest"] = data ? Optional(data->stepsBest) : engine::Json(nullptr);
    out["timeBest"] = data ? Optional(data->timeBest) : engine::Json(nullptr);
    out["finishPopUp"] = FinishPopUpShown();
    engine::Json texts = engine::Json::object();
    if (FinishPopUp* popUp = FinishPopUp::Instance()) {
        auto put = [&texts](const char* key, const engine::Text* text) {
            if (text) texts[key] = text->GetText();
        };
        put("winningDealText", popUp->winningDealText);
        put("scoreText", popUp->scoreText);
        put("stepsText", popUp->stepsText);
        put("timeText", popUp->timeText);
        put("scoreBestText", popUp->scoreBestText);
        put("stepsBestText", popUp->stepsBestText);
        put("timeBestText", popUp->timeBestText);
    }
    out["finishTexts"] = texts;
}

void HintCommand(Driver& d, const Driver::Args& a) {
    if (a.size() > 1 || (a.size() == 1 && a[0] != "trace")) throw DriverError("usage: hint [trace]");
    TheGame().Hint(a.size() == 1);
    d.Frames(1);
}

// Accepting the offer as the player does, with the offer's accept control once it stands;
// a game decided without an offer out (dismissed, or a scene without the panel) is
// finished the way that control finishes it.
void AutoFinishCommand(Driver& d, const Driver::Args& a) {
    if (!a.empty()) throw DriverError("usage: autofinish");
    Game& game = TheGame();
    if (Game::state == Game::State::Win) throw DriverError("the game is already won");
    if (game.isAutoFinishAnimation) throw DriverError("the cards are already flying home");
    if (!game.IsGameDecided())
        throw DriverError("nothing to finish: a card is face down, or the waste holds more than one card");
    for (int i = 0; i < 60 && UI::AutoPopUpState() == UI::PositionState::Movement; ++i) d.Frames(1);
    engine::SceneObject* accept = d.GetScene().Find(ACCEPT_BUTTON);
    if (UI::AutoPopUpState() == UI::PositionState::End && accept && accept->ActiveInHierarchy() &&
        accept->GetComponent<engine::Button>()) {
        d.Execute(std::string("press ") + ACCEPT_BUTTON);
        return;
    }
    game.AutoComplete();
    UI::HideAutoPopUp();
    d.Frames(1);
}

}  // namespace

void RegisterFlowCommands(Driver& driver) {
    driver.AddDumpPart(DumpFlow);
    driver.Register("hint", "hint [trace]", HintCommand);
    driver.Register("autofinish", "autofinish", AutoFinishCommand);
}
