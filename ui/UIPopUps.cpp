// The interface's pop-ups at the end of a game: the auto-finish offer that slides up from
// below the table, and the result pop-up with its blocker.
#include <exception>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "fx/Technical.h"
#include "storage/GameData.h"
#include "storage/StatisticSave.h"
#include "storage/TrophySave.h"
#include "ui/FinishPopUp.h"
#include "fx/MusicManager.h"
#include "ui/UI.h"

namespace {

// A record that cannot be stored is logged; the result is shown all the same.
template <class F>
void Guarded(F&& store) {
    try {
        store();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

template <class T>
std::string OptionalText(const std::optional<T>& value) {
    return value ? std::to_string(*value) : std::string();
}

engine::SceneObject* ResultCard(const UI& ui) {
    return ui.finishPopUp ? ui.finishPopUp->Find("PopUp") : nullptr;
}

// What the win and the loss show alike: the game's moves, score and time, and the bests.
void FillResult(FinishPopUp& popUp) {
    Game* game = Game::Instance();
    SetText(popUp.stepsText, std::to_string(Game::Steps()));
    SetText(popUp.scoreText, std::to_string(Game::Score()));
    SetText(popUp.timeText, Game::FormatTime(game ? game->GameTime() : 0.f));
    GameData* data = GameData::Instance();
    SetText(popUp.stepsBestText, data ? OptionalText(data->stepsBest) : "");
    SetText(popUp.scoreBestText, data ? OptionalText(data->scoreBest) : "");
    SetText(popUp.timeBestText, data && data->timeBest ? Game::FormatTime(*data->timeBest) : "");
}

void Slide(UI& ui, float rise, UI::PositionState atEnd) {
    engine::Ref<UI> self(&ui);
    ui.autoPopUpSlide = ui.StartRoutine(
        Technical::SmoothMoveRectDelta(ui.autoPopUp, {0, rise}, UI::AUTO_POPUP_TIME, 0, [self, atEnd] {
            if (UI* u = self.Get()) u->autoPopUpState = atEnd;
        }));
}

}  // namespace

void UI::ShowAutoPopUp() {
    UI* ui = Instance();
    // Without an offer panel in the scene there is nothing to accept or dismiss: moving the
    // state on would refuse every press and undo for the rest of the game.
    if (!ui || !ui->autoPopUp || ui->autoPopUpState != PositionState::Start) return;
    ui->autoPopUpRest = ui->autoPopUp->AnchoredPosition();
    ui->autoPopUpState = PositionState::Movement;
    Slide(*ui, AUTO_POPUP_RISE, PositionState::End);
}

void UI::WithdrawAutoPopUp() {
    UI* ui = Instance();
    if (!ui) return;
    if (ui->autoPopUp && ui->autoPopUpState != PositionState::Start) {
        ui->StopRoutine(ui->autoPopUpSlide);
        ui->autoPopUp->SetAnchoredPosition(ui->autoPopUpRest);
        ui->autoPopUpState = PositionState::Start;
    }
    // The blocker of an accepted offer is the result pop-up without its card; the result
    // itself belongs to the game that ended, and a new game closes it as well.
    HideFinishPopUp();
}

void UI::HideAutoPopUp() {
    UI* ui = Instance();
    if (!ui || !ui->autoPopUp || ui->autoPopUpState != PositionState::End) return;
    // The state stays End while the panel slides away.
    Slide(*ui, -AUTO_POPUP_RISE, PositionState::Start);
}

void UI::BlockScreenForWin() {
    UI* ui = Instance();
    if (!ui || !ui->finishPopUp) return;
    ui->finishPopUp->SetActive(true);
    if (engine::SceneObject* card = ResultCard(*ui)) card->SetActive(false);
}

void UI::ShowWinPopUp() {
    if (Game* game = Game::Instance()) {
        GameResult result = game->Result();
        Guarded([&result] { StatisticSave::SaveWon(result); });
    }
    UI* ui = Instance();
    if (ui && ui->finishPopUp) {
        ui->finishPopUp->SetActive(true);
        if (engine::SceneObject* card = ResultCard(*ui)) card->SetActive(true);
    }
    if (FinishPopUp* popUp = FinishPopUp::Instance()) {
        if (popUp->popUpImage) popUp->popUpImage->SetSprite(popUp->winSprite);
        SetText(popUp->winningDealText,
                "You Solved For Winning Deal " + std::to_string(GameData::WinningDealValue()) + "%");
        FillResult(*popUp);
    }
    // The top-ten tables take the time in minutes.
    Game* game = Game::Instance();
    float minutes = (game ? game->GameTime() : 0.f) / 60;
    Guarded([] { TrophySave::SaveNewScore(Game::Score()); });
    Guarded([minutes] { TrophySave::SaveNewTime(minutes); });
    Guarded([] { TrophySave::SaveNewStep(Game::Steps()); });
}

void UI::ShowLossPopUp() {
    Guarded([] { TrophySave::SaveNewScore(Game::Score()); });
    if (Game* game = Game::Instance()) {
        GameResult result = game->Result();
        Guarded([&result] { StatisticSave::SaveLose(result); });
    }
    MusicManager::Play(MusicManager::Sfx::GameLost);
    UI* ui = Instance();
    if (ui && ui->finishPopUp) ui->finishPopUp->SetActive(true);
    if (FinishPopUp* popUp = FinishPopUp::Instance()) {
        if (popUp->popUpImage) popUp->popUpImage->SetSprite(popUp->lossSprite);
        SetText(popUp->winningDealText, "You lost the game");
        FillResult(*popUp);
    }
}

void UI::HideFinishPopUp() {
    UI* ui = Instance();
    if (ui && ui->finishPopUp) ui->finishPopUp->SetActive(false);
}
