// The winning-deal screen's logic: two sliders for the share of winnable deals (percent)
// and their complexity, each with a text showing its value as a whole number. The panel
// that draws it sets the fields and the sliders' ranges (0 to 100 for both suits the deal
// generators) and binds the sliders' changes and the confirm button to the methods here.
#pragma once

#include "engine/Graphics.h"
#include "fx/Singleton.h"

class Winning : public engine::Component, public fx::Singleton<Winning> {
public:
    engine::Slider* winningSlider = nullptr;
    engine::Slider* ComplexitySlider = nullptr;
    engine::Text* winningText = nullptr;
    engine::Text* complexityText = nullptr;

    void Awake() override { RegisterSingleton(); }

    // When the menu opens: the player's values, or 70 and 30 while both were never set
    // (the player data keeps 0 until the player confirms).
    void WinningDealShow();
    // The text beside a moved slider: its value truncated towards zero.
    void WinningDealChanged();
    void ComplexityChanged();
    // Confirm: both values into the player data, the table shown, a new game in the current
    // time-attack mode, and both values stored.
    void WinningDealSaved();

    static int WholeValue(const engine::Slider* slider);
};
