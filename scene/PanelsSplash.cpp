// The splash screen: the felt with the game's title picture, both faded by SplashScreen.
#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "scene/TablePictures.h"
#include "ui/SplashScreen.h"

namespace panels {

engine::SceneObject* BuildSplash(engine::SceneObject* canvas) {
    constexpr engine::Color BLACK{0, 0, 0, 1};
    engine::SceneObject* splash = kit::Object(canvas, "SplashScreen", {0, 0}, canvas->Size());
    splash->AddComponent<kit::FitParent>();
    TablePictures* pictures = TablePictures::Instance();
    // Black at first: the fade starts from black, and the first frame must not flash the felt.
    engine::Image* image = splash->AddComponent<engine::Image>();
    image->SetSprite(pictures ? pictures->background : nullptr);
    image->SetColor(BLACK);
    PanelsKit* kit = PanelsKit::Instance();
    engine::Image* logo = kit::Image(splash, "Logo", {0, 80}, {1000, 760}, kit ? kit->logo : nullptr, BLACK);
    logo->preserveAspect = true;
    logo->raycastTarget = false;
    if (kit) kit->EnsureLogo();
    SplashScreen* screen = splash->AddComponent<SplashScreen>();
    screen->image = image;
    screen->Logo = logo;
    return splash;
}

}  // namespace panels
