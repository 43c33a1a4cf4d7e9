#include "scene/VideoTemplate.h"

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/VideoPlayer.h"
#include "scene/CardArt.h"
#include "scene/SceneKit.h"
#include "scene/TablePictures.h"
#include "fx/Prefabs.h"
#include "ui/Settings.h"

namespace {

// Keeps a top-level object the size of the screen, as the canvas is: the video and its
// close button live outside the canvas, above every panel.
class FitScreen : public engine::Component {
public:
    void Start() override { Update(); }
    void Update() override {
        if (engine::Canvas* canvas = engine::Canvas::Main()) Object()->SetSize(canvas->Object()->Size());
    }
};

constexpr engine::Vec2 CLOSE_SIZE{130, 130};
constexpr engine::Vec2 CLOSE_INSET{-100, -100};  // from the top right corner

// The player fills the screen and keeps the video's proportions; the table's background
// shows in the margins of a video shaped unlike the screen. Its image takes presses while
// it shows a picture, so a tap on the video reaches nothing hidden behind it.
engine::SceneObject* MakeVideoCamera(engine::SceneObject* parent) {
    engine::SceneObject* object = parent->AddChild("VideoCamera");
    object->AddComponent<FitScreen>();
    engine::Image* screen = object->AddComponent<engine::Image>();
    screen->preserveAspect = true;
    screen->SetEnabled(false);  // until the first picture
    object->AddComponent<engine::AudioSource>();
    object->AddComponent<engine::VideoPlayer>();
    return object;
}

}  // namespace

void BuildVideoTemplate(engine::Scene& scene, TablePictures* pictures) {
    Prefabs* prefabs = Prefabs::Instance();
    Settings* settings = Settings::Instance();
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!prefabs || !settings || !canvas || !pictures) {
        engine::Log::Error("The tutorial video needs the canvas, Prefabs and Settings first");
        return;
    }
    if (prefabs->videoCamera) return;
    prefabs->videoCamera = MakeVideoCamera;

    engine::SceneObject* holder = scene.CreateObject("CloseVideo");
    holder->AddComponent<FitScreen>();
    engine::Ref<Settings> ref(settings);
    kit::Button(holder, "CloseVideoButton", CLOSE_INSET, CLOSE_SIZE, pictures->button,
                pictures->Icon(CardArt::IconKind::Close), "",
                [ref] {
                    if (Settings* s = ref.Get()) s->CloseTutorialVideo();
                },
                {1, 1});
    holder->SetActive(false);
    settings->closeVideoButton = holder;
    settings->mainCamera = canvas->Object();
}
