#include "ui/StatisticPanel.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "storage/Files.h"
#include "storage/StatisticSave.h"

void StatisticPanel::Show(engine::Text* text, const std::string& value) {
    if (!text) return;
    const float full = fullSizes_.try_emplace(text, text->FontSize()).first->second;
    text->SetText(value);
    // Measured at the size in table units as pixels: the width scales with the size, so the
    // ratio holds at the size the screen draws it at.
    // A margin on each side keeps two long values in neighbouring columns apart.
    const float width = text->Object()->Size().x - 2 * VALUE_MARGIN;
    float measured = 0;
    try {
        measured = engine::MeasureText(value, int(std::lround(full)), text->Bold()).x;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());  // no font: the value keeps its size
    }
    text->SetFontSize(width > 0 && measured > width ? std::floor(full * width / measured) : full);
}

void StatisticPanel::SetStatistic() {
    const std::string stored = Files::ReadParam(Files::Param::Statistic);
    if (stored.empty()) return;
    StatisticInfo info;
    try {
        info = StatisticSave::Parse(stored);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return;
    }
    for (auto [texts, data] : {std::pair{&Draw1, &info.Draw1}, std::pair{&Draw3, &info.Draw3}}) {
        const auto values = StatisticSave::FieldTexts(*data);
        for (std::size_t i = 0; i < texts->size() && i < values.size(); ++i) Show((*texts)[i], values[i]);
    }
    Show(textCrons, std::to_string(info.Crowns));
    Show(textTropies, std::to_string(info.Tropies));
}
