/*
 * Shows a cell's state by switching its widgets. Each setter touches its own aspect, so they can
 * be called in any order, and a widget that is not wired is skipped.
 */
#include "daily/Day.h"

void Day::SetMode(Mode mode) {
    mode_ = mode;
    if (dayText) dayText->Object()->SetActive(mode == Mode::Day);
    if (!dayImage) return;
    dayImage->Object()->SetActive(mode != Mode::Day);
    if (mode == Mode::Win) dayImage->SetSprite(winImage);
    if (mode == Mode::Crown) dayImage->SetSprite(crownImage);
}

void Day::SetClickable(bool clickable) {
    if (button) button->interactable = clickable;
    if (dayText) {
        // Only the alpha changes, so the text keeps its colour and becomes fully opaque again once
        // clickable.
        engine::Color c = dayText->GetColor();
        c.a = clickable ? 1.f : FAINT;
        dayText->SetColor(c);
    }
}

void Day::SetChosen(bool chosen) {
    if (chosenMark) chosenMark->SetActive(chosen);
}

void Day::SetToday(bool today) {
    if (todayMark) todayMark->SetActive(today);
}

const char* Day::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Win:
            return "Win";
        case Mode::Crown:
            return "Crown";
        default:
            return "Day";
    }
}
