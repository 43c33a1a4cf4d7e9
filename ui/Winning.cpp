#include "ui/Winning.h"

#include <cmath>
#include <string>

#include "flow/Game.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "ui/UI.h"

namespace {

void Show(engine::Slider* slider, engine::Text* text, int value) {
    if (slider) slider->SetValue(float(value));
    if (text) text->SetText(std::to_string(value));
}

}  // namespace

int Winning::WholeValue(const engine::Slider* slider) {
    return slider ? int(std::trunc(slider->Value())) : 0;
}

void Winning::WinningDealShow() {
    GameData* data = GameData::Instance();
    int winningDeal = data ? data->WinningDeal() : 0;
    int complexity = data ? data->Complexity() : 0;
    Show(winningSlider, winningText, winningDeal);
    Show(ComplexitySlider, complexityText, complexity);
    if (winningDeal == 0 && complexity == 0) {
        Show(winningSlider, winningText, GameData::DEFAULT_WINNING_DEAL);
        Show(ComplexitySlider, complexityText, GameData::DEFAULT_COMPLEXITY);
    }
}

void Winning::WinningDealChanged() {
    if (winningText) winningText->SetText(std::to_string(WholeValue(winningSlider)));
}

void Winning::ComplexityChanged() {
    if (complexityText) complexityText->SetText(std::to_string(WholeValue(ComplexitySlider)));
}

void Winning::WinningDealSaved() {
    GameData* data = GameData::Instance();
    if (!data) return;
    data->SetWinningDeal(WholeValue(winningSlider));
    data->SetComplexity(WholeValue(ComplexitySlider));
    UI::ShowMenu(UI::Menu::Game);
    if (Game* game = Game::Instance()) game->NewGame();
    Files::StoreParam(Files::Param::WinningDeal, std::to_string(data->WinningDeal()));
    Files::StoreParam(Files::Param::Complexity, std::to_string(data->Complexity()));
}
