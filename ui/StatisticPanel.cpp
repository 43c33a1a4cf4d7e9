#include "ui/StatisticPanel.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "storage/Files.h"
#include "storage/StatisticSave.h"

namespace {

void Fill(const std::vector<engine::Text*>& texts, const StatisticData& data) {
    const auto values = StatisticSave::FieldTexts(data);
    for (std::size_t i = 0; i < texts.size() && i < values.size(); ++i)
        if (texts[i]) texts[i]->SetText(values[i]);
}

}  // namespace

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
    Fill(Draw1, info.Draw1);
    Fill(Draw3, info.Draw3);
    if (textCrons) textCrons->SetText(std::to_string(info.Crowns));
    if (textTropies) textTropies->SetText(std::to_string(info.Tropies));
}
