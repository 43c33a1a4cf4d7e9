/*
 * Fills a ranking table and the player's own bests from saved results. Waking builds the rows once
 * and keeps their value texts; each later switch of table rereads the saved data and rewrites
 * those same texts. Times in the table and the best time share one formatter, so they read alike.
 */
#include "ui/TrophyPanel.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/Log.h"
#include "storage/GameData.h"
#include "storage/TrophySave.h"

namespace {

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(engine::SceneObject* button, bool shown) {
    if (button) button->SetActive(shown);
}

template <class T>
std::string OptionalText(const std::optional<T>& value) {
    return value ? std::to_string(*value) : std::string();
}

// A missing row, child or text gives null, which SetText ignores, so an incomplete template leaves
// a gap instead of stopping the build.
engine::Text* TextOf(engine::SceneObject* row, std::size_t child) {
    if (!row || row->ChildCount() <= child) return nullptr;
    return row->Child(child)->GetComponentInChildren<engine::Text>(true);
}

}  // namespace

void TrophyPanel::Awake() {
    if (!RegisterSingleton()) return;
    BuildTable();
}

void TrophyPanel::BuildTable() {
    if (!contentPosition || !rowPrefab || !textScore.empty()) return;
    for (int i = 0; i < countTable; ++i) {
        engine::SceneObject* row = rowPrefab(contentPosition);
        if (!row) return;
        row->SetLocalScale({1, 1, 1});
        SetText(TextOf(row, 0), std::to_string(i + 1));
        // Null is kept too, so that index i remains rank i + 1.
        textScore.push_back(TextOf(row, 1));
    }
}

// Works on decimal digits and counts in whole hundredths: 12.345 becomes 1234, its third decimal 5
// raises that to 1235, and the text is "12.35". Numbers that are not finite give an empty text, as
// does anything rounding to zero, such as 0.004.
std::string TrophyPanel::TimeText(float minutes) {
    if (!std::isfinite(minutes)) return {};
    // Rounded on the number's shortest text, as a reader sees it: 1.005 gives 1.01 even
    // though the float lies a hair below 1.005.
    char buffer[64];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(minutes), std::chars_format::fixed);
    if (error != std::errc()) return {};
    std::string digits(buffer, end);
    std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // Pads or cuts to exactly three decimals, so the indexing below is valid even for a whole
    // number.
    fraction.resize(3, '0');
    long long hundredths = std::stoll(whole) * 100 + (fraction[0] - '0') * 10 + (fraction[1] - '0');
    // The carry reaches the whole part by itself: 1.999 goes from 199 to 200 and reads "2".
    if (fraction[2] >= '5') ++hundredths;

    std::string text = minutes < 0 && hundredths != 0 ? "-" : "";
    if (hundredths >= 100) text += std::to_string(hundredths / 100);
    if (int cents = int(hundredths % 100); cents != 0) {
        text += '.';
        text += char('0' + cents / 10);
        if (cents % 10 != 0) text += char('0' + cents % 10);
    }
    return text;
}

void TrophyPanel::Show(Table table) {
    SetShown(buttonsTopScore, table != Table::Score);
    SetShown(buttonsTopTime, table != Table::Time);
    SetShown(buttonsTopSteps, table != Table::Steps);
    TrophyData data;
    try {
        data = TrophySave::Read();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return;
    }
    // Ranks beyond the saved results get an empty text, which clears what a longer table left
    // there.
    for (std::size_t i = 0; i < textScore.size() && i < std::size_t(countTable); ++i) {
        std::string value;
        if (table == Table::Score && i < data.score.size()) value = std::to_string(data.score[i]);
        if (table == Table::Time && i < data.times.size()) value = TimeText(data.times[i]);
        if (table == Table::Steps && i < data.steps.size()) value = std::to_string(data.steps[i]);
        SetText(textScore[i], value);
    }
}

void TrophyPanel::ShowScore() { Show(Table::Score); }
void TrophyPanel::ShowTime() { Show(Table::Time); }
void TrophyPanel::ShowSteps() { Show(Table::Steps); }

void TrophyPanel::SetScore() {
    ShowScore();
    GameData* data = GameData::Instance();
    SetText(textYourScore, data ? OptionalText(data->scoreBest) : "");
    SetText(textSteps, data ? OptionalText(data->stepsBest) : "");
    // Seconds become minutes here: a best of 90 shows as "1.5".
    SetText(textYourTime, data && data->timeBest ? TimeText(*data->timeBest / 60.f) : "");
}
