// One day cell of the calendar: its number, or in its place the mark of a day won late or
// the crown of a day won on its own date; the cell also shows whether it is the chosen
// day, whether it is today, and whether it can be chosen at all.
#pragma once

#include "engine/Graphics.h"
#include "engine/SceneObject.h"

class Day : public engine::Component {
public:
    enum class Mode { Day = 0, Win = 1, Crown = 2 };

    engine::Text* dayText = nullptr;
    engine::Image* dayImage = nullptr;
    engine::Button* button = nullptr;
    engine::SceneObject* chosenMark = nullptr;  // shown while it is the chosen day
    engine::SceneObject* todayMark = nullptr;   // shown on today's cell
    engine::SpritePtr winImage, crownImage;     // the calendar's two marks
    int day = 0;

    Mode GetMode() const { return mode_; }
    // Day shows the number and hides the image; Win and Crown hide the number and show
    // their mark.
    void SetMode(Mode mode);
    bool Clickable() const { return button && button->interactable; }
    // A day that cannot be chosen yet (later this month) is drawn faint.
    void SetClickable(bool clickable);
    void SetChosen(bool chosen);
    void SetToday(bool today);

    static const char* ModeName(Mode mode);

    static constexpr float FAINT = 0.35f;

private:
    Mode mode_ = Mode::Day;
};
