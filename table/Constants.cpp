/*
 * Gives the card size factor for an orientation and restores the changeable layout values; Reset
 * leaves RESOURCES_PATH as it was, so a new scene must set its own.
 */
#include "table/Constants.h"

std::string Constants::RESOURCES_PATH;

float Constants::GetCardsScaleFactor(ScreenOrientation screenOrientation) {
    if (screenOrientation == ScreenOrientation::LandscapeLeft || screenOrientation == ScreenOrientation::LandscapeRight)
        return 1.4f;
    return 0.71428573f;
}

void Constants::Reset() {
    CARDS_STACK_POSITION_DELTA_VERTICAL = 50;
    CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED = 20;
    CARDS_STACK_POSITION_DELTA_HORIZONTAL = 52;
    SCREEN_SCALE_FACTOR = 0;
    _currentOrientation = ScreenOrientation::Portrait;
}
