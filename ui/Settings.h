// The options: draw three and Vegas mode (copied by every new game), the time-attack
// switch, and the screen orientation.
#pragma once

#include <functional>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "engine/VideoPlayer.h"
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

    // Each set shows the option's label and stores it; `store` false only shows it (a value
    // just read from the parameter file).
    bool IsDrawThree() const { return _isDrawThree; }
    void SetIsDrawThree(bool value, bool store = true);
    bool IsVegasMode() const { return _isVegasMode; }
    void SetIsVegasMode(bool value, bool store = true);
    void SwitchDrawThree() { SetIsDrawThree(!_isDrawThree); }
    void SwitchVegasMode() { SetIsVegasMode(!_isVegasMode); }
    static void SwitchTimeAttack();

    // Orientation: cycles portrait -> landscape -> automatic; lays the table out.
    void SwitchOrientation();
    void SetOrientation(ScreenOrientation screenOrientationNew, bool fromChecker = false);
    engine::Routine OrientationChecker();
    // A new game stops every routine of the holder, the checker too: while the option says
    // automatic, it starts again.
    void KeepAutoRotation();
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

    // ---- The tutorial video (SettingsTutorial.cpp) ----
    // The close button (shown while the video plays), the object the game is seen through,
    // and the running video's player and audio source, which exist only while it plays.
    engine::SceneObject* closeVideoButton = nullptr;
    engine::SceneObject* mainCamera = nullptr;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::AudioSource> audioSource;
    // The tutorial button: starts ShowingTutorial on the routine holder.
    void ShowTutorial();
    // Copies the video template, prepares the video and plays it once it is prepared.
    engine::Routine ShowingTutorial();
    // The close button: ends the video at once, as its end does.
    void CloseTutorialVideo();
    // The end of the video: the player goes and the table comes back. vp is not used.
    void EndReached(engine::VideoPlayer* vp);
    // ---- end of the tutorial video ----

private:
    bool _isDrawThree = true;
    bool _isVegasMode = false;
};
