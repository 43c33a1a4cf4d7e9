// The options: draw three and Vegas mode (copied by every new game), the time-attack
// switch, and the screen orientation.
#pragma once

#include <functional>

#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"
#include "table/Constants.h"

class Settings : public engine::Component, public fx::Singleton<Settings> {
public:
    engine::Text* isDrawThreeText = nullptr;
    engine::Text* isVegasModeText = nullptr;
    engine::Text* isLeftHandModeText = nullptr;
    engine::Text* orientationText = nullptr;
    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;
    bool isCardsSizeIncreased = false;

    void Awake() override { RegisterSingleton(); }

    bool IsDrawThree() const { return _isDrawThree; }
    void SetIsDrawThree(bool value);
    bool IsVegasMode() const { return _isVegasMode; }
    void SetIsVegasMode(bool value);
    void SwitchDrawThree() { SetIsDrawThree(!_isDrawThree); }
    void SwitchVegasMode() { SetIsVegasMode(!_isVegasMode); }
    static void SwitchTimeAttack();

    // Orientation: cycles portrait -> landscape -> automatic; lays the table out.
    void SwitchOrientation();
    void SetOrientation(ScreenOrientation screenOrientationNew, bool fromChecker = false);
    engine::Routine OrientationChecker();
    void ResizeCards();
    // How the device is held (on a desktop: the window's shape).
    static ScreenOrientation DeviceOrientation();
    // Set by the platform layer: resizes the window to the orientation's shape.
    static inline std::function<void(ScreenOrientation)> applyScreenOrientation;

    // The orientation the screen is laid out for now (portrait until set otherwise).
    static ScreenOrientation CurrentOrientation();
    static void SetCurrentOrientation(ScreenOrientation orientation);

    static bool DrawThreeOption() { return Instance() ? Instance()->_isDrawThree : true; }
    static bool VegasOption() { return Instance() ? Instance()->_isVegasMode : false; }

private:
    bool _isDrawThree = true;
    bool _isVegasMode = false;
};
