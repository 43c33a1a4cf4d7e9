/*
 * Carries two whole-number settings between the player data, a pair of sliders and their texts.
 * Opening the screen fills the widgets; moving a slider updates its text and, for complexity,
 * requests a proven deal ahead of time. The player data changes only on confirming, which reads
 * the sliders afresh.
 */
#include "ui/Winning.h"

#include <cmath>
#include <string>

#include "flow/Game.h"
#include "flow/ProvenDeals.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "ui/UI.h"

namespace {

void Show(engine::Slider* slider, engine::Text* text, int value) {
    if (slider) slider->SetValue(float(value));
    if (text) text->SetText(std::to_string(value));
}

}  // namespace

// Drops the fraction, so 69.9 gives 69; a missing slider counts as 0.
int Winning::WholeValue(const engine::Slider* slider) {
    return slider ? int(std::trunc(slider->Value())) : 0;
}

namespace {

// The maker of proven deals gets one ready for the complexity on show: the player may
// confirm it in a moment, and the deal that follows should not have to wait.
void PrepareProvenDeal(int complexity) {
    ProvenDeals* maker = ProvenDeals::Instance();
    if (!maker) return;
    // Only the complexity is replaced in this local kind, since the slider's value is not yet
    // saved.
    ProvenDeals::Kind kind = ProvenDeals::CurrentKind();
    kind.complexity = complexity;
    maker->Prepare(kind);
}

}  // namespace

void Winning::WinningDealShow() {
    GameData* data = GameData::Instance();
    int winningDeal = data ? data->WinningDeal() : 0;
    int complexity = data ? data->Complexity() : 0;
    Show(winningSlider, winningText, winningDeal);
    Show(ComplexitySlider, complexityText, complexity);
    // Both must be 0: a pair such as 0 and 30 is shown unchanged.
    if (winningDeal == 0 && complexity == 0) {
        Show(winningSlider, winningText, GameData::DEFAULT_WINNING_DEAL);
        Show(ComplexitySlider, complexityText, GameData::DEFAULT_COMPLEXITY);
    }
    // Read back from the slider, so defaults just shown count too.
    PrepareProvenDeal(WholeValue(ComplexitySlider));
}

void Winning::WinningDealChanged() {
    if (winningText) winningText->SetText(std::to_string(WholeValue(winningSlider)));
}

void Winning::ComplexityChanged() {
    if (complexityText) complexityText->SetText(std::to_string(WholeValue(ComplexitySlider)));
    PrepareProvenDeal(WholeValue(ComplexitySlider));
}

void Winning::WinningDealSaved() {
    GameData* data = GameData::Instance();
    if (!data) return;
    data->SetWinningDeal(WholeValue(winningSlider));
    data->SetComplexity(WholeValue(ComplexitySlider));
    UI::ShowMenu(UI::Menu::Game);
    if (Game* game = Game::Instance()) game->NewGame();
    // Written from the player data, not the sliders, so storage matches what the setters kept.
    Files::StoreParam(Files::Param::WinningDeal, std::to_string(data->WinningDeal()));
    Files::StoreParam(Files::Param::Complexity, std::to_string(data->Complexity()));
}
