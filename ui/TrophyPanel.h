// The top-ten screen's logic: ten rows built once from the row template, three buttons
// that switch between the score, time and move tables, and the player's best results.
// The panel that draws it sets the fields before the component wakes (or calls
// BuildTable once they are set).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/SceneObject.h"
#include "fx/Singleton.h"

class TrophyPanel : public engine::Component, public fx::Singleton<TrophyPanel> {
public:
    static constexpr int countTable = 10;
    // Makes one row under the parent: its first child holds the rank's text, its second
    // child the value's text.
    using RowTemplate = std::function<engine::SceneObject*(engine::SceneObject* parent)>;

    engine::SceneObject* contentPosition = nullptr;
    RowTemplate rowPrefab;
    engine::Text* textYourScore = nullptr;
    // The best winning time in minutes, "#.##" like the time table beside it (the table's
    // unit, not the clock's seconds); empty while there is no best time.
    engine::Text* textYourTime = nullptr;
    engine::Text* textSteps = nullptr;
    engine::SceneObject* buttonsTopTime = nullptr;
    engine::SceneObject* buttonsTopSteps = nullptr;
    engine::SceneObject* buttonsTopScore = nullptr;
    // The rows' value texts, in rank order.
    std::vector<engine::Text*> textScore;

    void Awake() override;
    // Makes the ten rows, ranks "1" to "10"; does nothing without a container and a
    // template, or when the rows exist.
    void BuildTable();

    // When the menu opens: the score table and the player's bests.
    void SetScore();
    void ShowScore();
    void ShowTime();
    void ShowSteps();

    // "#.##": at most two decimals, rounded half up as the number reads, no trailing
    // zeros, nothing before the point below 1 (0.5 is ".5", 3 is "3").
    static std::string TimeText(float minutes);

private:
    enum class Table { Score, Time, Steps };
    void Show(Table table);
};
