// The game's tuning constants. The three pile spacings change with the card size when the
// screen orientation changes, so every reader reads them at the moment of use.
#pragma once

#include <string>

#include "engine/Math.h"

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct Constants {
    static std::string RESOURCES_PATH;  // the application data folder, set when the scene starts

    static inline float CARDS_STACK_POSITION_DELTA_VERTICAL = 50;
    static inline float CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED = 20;
    static inline float CARDS_STACK_POSITION_DELTA_HORIZONTAL = 52;

    static constexpr float SHOP_SPACING = 250;
    static constexpr float SECONDS_TIME_ATTACK = 120;
    static constexpr float SECONDS_TO_HINT = 10;
    static constexpr float TIME_TO_REFRESH_FINAL_STACK_SERIES_COUNTER = 5;
    static inline float SCREEN_SCALE_FACTOR = 0;
    static constexpr int COINS_WIN = 100;
    static constexpr int COINS_PLAY = 0;

    // The card template's size in table units (portrait); landscape scales it by 1.4.
    static constexpr engine::Vec2 CARD_SIZE{138, 194};

    // 1.4 for either landscape orientation, the single-precision 1/1.4 otherwise.
    static float GetCardsScaleFactor(ScreenOrientation screenOrientation);
    // The orientation the table is laid out for now (portrait until set otherwise). The
    // table reads it to size its cards; the options set it.
    static ScreenOrientation CurrentOrientation() { return _currentOrientation; }
    static void SetCurrentOrientation(ScreenOrientation orientation) { _currentOrientation = orientation; }
    static bool IsLandscape() { return _currentOrientation == ScreenOrientation::LandscapeLeft; }
    // Back to the values a scene starts with (a new scene in tests).
    static void Reset();

private:
    static inline ScreenOrientation _currentOrientation = ScreenOrientation::Portrait;
};
