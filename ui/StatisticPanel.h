// The statistics screen's logic: fills the texts from the stored statistics when the menu
// opens. The panel that draws them sets the fields.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Graphics.h"
#include "fx/Singleton.h"

class StatisticPanel : public engine::Component, public fx::Singleton<StatisticPanel> {
public:
    // One text per field of a draw record, in field order (WonGame ... LongestWinStrick).
    std::vector<engine::Text*> Draw1;
    std::vector<engine::Text*> Draw3;
    engine::Text* textCrons = nullptr;
    engine::Text* textTropies = nullptr;

    void Awake() override { RegisterSingleton(); }

    // Nothing stored leaves the texts as they are. A stored line that is not a statistics
    // record is logged as an error and leaves them too. A value too wide for its place in
    // the row (a long time, a big count) is drawn smaller until it fits.
    void SetStatistic();
    // Table units kept free on each side of a value.
    static constexpr float VALUE_MARGIN = 8;

private:
    void Show(engine::Text* text, const std::string& value);
    // Each value text's size as the panel was built: a short value gets it back.
    std::unordered_map<const engine::Text*, float> fullSizes_;
};
