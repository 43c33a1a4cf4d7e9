// The application without a display: the data folder, the log file, the virtual screen and
// the canvas that follows it, screenshots, and addresses.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/SystemOpen.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder named after it, so that tests do not meet in one folder, and
// captures the log for as long as the test runs.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            fs::temp_directory_path() /
            ("quenlow-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that never reached TearDown may have left behind.
        fs::remove_all(root);
        Log::StartCapture();
    }
    void TearDown() override {
        // The application goes first, while its data folder still exists and the log is still
        // being captured.
        app.reset();
        Log::StopCapture();
        fs::remove_all(root);
    }
    // Forces a headless application whatever the options say, and puts the data folder under the
    // test's root unless the test chose one. Tests that need a window build the Application
    // themselves.
    Application& Start(AppOptions options = {}) {
        options.headless = true;
        if (options.dataDir.empty()) options.dataDir = (root / "data").string();
        app = std::make_unique<Application>(options);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(app->Init());
        return *app;
    }
    fs::path root;
    std::unique_ptr<Application> app;
};

TEST_F(ApplicationTest, InitMakesTheDataFolderAndTheLogFile) {
    AppOptions options;
    // Neither parent folder exists yet, and the two slashes at the end must be gone from
    // DataDir().
    options.dataDir = (root / "nested" / "deeper").string() + "//";
    Application& a = Start(options);
    EXPECT_EQ(a.DataDir(), (root / "nested" / "deeper").string());
    EXPECT_TRUE(IsDirectory(a.DataDir()));
    EXPECT_EQ(Application::Instance(), &a);
    Log::Info("written to the file");
    // Read while the application is still running, so the line has to be in the file by now and
    // not only when the log is closed.
    std::optional<std::string> log = ReadFile(a.DataDir() + "/log.txt");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("written to the file\n"), std::string::npos);
    EXPECT_NE(Scene::Current(), nullptr);
    app.reset();
    EXPECT_EQ(Application::Instance(), nullptr);
}

TEST_F(ApplicationTest, VirtualScreenIsTwicePointSizeAndTheCanvasFollowsIt) {
    Application& a = Start();
    EXPECT_EQ(a.PixelWidth(), 1080);
    EXPECT_EQ(a.PixelHeight(), 1920);
    SceneObject* top = a.GetScene().CreateObject("Canvas");
    Canvas* canvas = top->AddComponent<Canvas>();
    a.StepFrame();
    EXPECT_EQ(canvas->PixelWidth(), 1080);
    // The canvas is laid out for 1080 by 1920, so the scale is exactly 1 here.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);

    a.SetWindowSize(960, 540);  // turned to landscape
    // No frame is stepped between the resize and these checks: the canvas has to follow within
    // SetWindowSize itself.
    EXPECT_EQ(a.PixelWidth(), 1920);
    EXPECT_EQ(a.PixelHeight(), 1080);
    EXPECT_EQ(canvas->PixelWidth(), 1920);
    // The smaller ratio wins: 1920 / 1080 is about 1.78 and 1080 / 1920 is 0.5625. At that scale
    // the canvas is 1920 / 0.5625, about 3413 units wide.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1080.f / 1920);
    EXPECT_NEAR(top->Size().x, 1920 / (1080.f / 1920), 0.01);
    EXPECT_EQ(a.FramesDrawn(), 0u);  // headless: stepped, never drawn
}

TEST_F(ApplicationTest, HeadlessScreenshotHasTheScenesPixels) {
    AppOptions options;
    options.windowWidth = 270;
    options.windowHeight = 480;  // a 540x960 screen, scale factor 0.5
    Application& a = Start(options);
    Scene& scene = a.GetScene();
    SceneObject* top = scene.CreateObject("Canvas");
    top->AddComponent<Canvas>();
    SceneObject* back = scene.CreateObject("back", top);
    back->SetAnchor({0, 0});
    back->SetPivot({0, 0});
    back->AddComponent<Image>()->SetColor(Color::Hex(0x2E7D32));
    SceneObject* card = scene.CreateObject("card", top);
    // From the screen's centre at (270, 480), 270 and 480 units at scale 0.5 are 135 pixels right
    // and 240 down, since the canvas's y points up and the picture's points down.
    card->SetAnchoredPosition({270, -480});  // pixel (405, 720)
    card->SetSize({108, 108});
    auto picture = std::make_shared<Picture>(4, 4);
    // A white picture takes on the tint unchanged, so the card's pixels can be compared with the
    // exact colour.
    std::fill(picture->pixels.begin(), picture->pixels.end(), Picture::Pack(255, 255, 255, 255));
    Image* image = card->AddComponent<Image>();
    image->SetSprite(MakeSprite(picture));
    image->SetColor(Color::Hex(0x1565C0));
    a.StepFrame();
    // Set after a step, so that the canvas has its size from the screen: 540 / 0.5 = 1080 by 960 /
    // 0.5 = 1920.
    back->SetSize(top->Size());  // the background fills the canvas

    const std::string path = (root / "shot.png").string();
    ASSERT_TRUE(a.Screenshot(path));
    PicturePtr shot = LoadPicture(path);
    ASSERT_EQ(shot->width, 540);
    ASSERT_EQ(shot->height, 960);
    EXPECT_EQ(shot->At(5, 5), Picture::Pack(0x2E, 0x7D, 0x32, 255));
    EXPECT_EQ(shot->At(405, 720), Picture::Pack(0x15, 0x65, 0xC0, 255));
    // 108 units at scale 0.5 are 54 pixels, 27 to each side of the centre. An offset of 25 is
    // still on the card, and 30 already shows the background.
    EXPECT_EQ(shot->At(405 + 25, 720 - 25), Picture::Pack(0x15, 0x65, 0xC0, 255));  // 54 px wide
    EXPECT_EQ(shot->At(405 + 30, 720), Picture::Pack(0x2E, 0x7D, 0x32, 255));
    EXPECT_EQ(ListDir(root.string()), (std::vector<std::string>{"data", "shot.png"}));  // no temporary left
}

// SDL's dummy video driver gives a real window and a software renderer with no display.
TEST_F(ApplicationTest, WindowIsDrawnOnlyWhenSomethingChanged) {
    // Set before Init, since SDL reads the hint when its video starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    AppOptions options;
    options.dataDir = (root / "data").string();
    // Built here and not by Start(), which would make it headless and leave no window to draw.
    app = std::make_unique<Application>(options);
    ASSERT_TRUE(app->Init());
    Scene& scene = app->GetScene();
    SceneObject* top = scene.CreateObject("Canvas");
    Canvas* canvas = top->AddComponent<Canvas>();
    Image* image = scene.CreateObject("card", top)->AddComponent<Image>();

    app->StepFrame();
    EXPECT_EQ(app->FramesDrawn(), 1u);
    EXPECT_EQ(canvas->PixelWidth(), app->PixelWidth());
    // Five idle frames must leave the count at the one drawn when the scene first appeared.
    for (int i = 0; i < 5; ++i) app->StepFrame();
    EXPECT_EQ(app->FramesDrawn(), 1u);
    image->SetColor({1, 0, 0, 1});
    app->StepFrame();
    EXPECT_EQ(app->FramesDrawn(), 2u);
    image->SetColor({1, 0, 0, 1});  // the same colour again changes nothing
    app->StepFrame();
    EXPECT_EQ(app->FramesDrawn(), 2u);
    // Drawn by the processor, a frame whose changes undo each other shows nothing new: the
    // window keeps its pixels and the frame draws nothing.
    EXPECT_TRUE(app->DrawsInSoftware()) << "the dummy video driver has no graphics card";
    image->SetColor({0, 1, 0, 1});
    image->SetColor({1, 0, 0, 1});
    app->StepFrame();
    EXPECT_EQ(app->FramesDrawn(), 2u);

    // A new size is a change in itself: the next step draws a third frame although no object was
    // touched.
    app->SetWindowSize(300, 400);
    app->StepFrame();
    EXPECT_EQ(canvas->PixelHeight(), app->PixelHeight());
    // The expected scale is worked out from the pixel size the application reports, and the
    // tighter of the two ratios decides.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), std::min(app->PixelWidth() / 1080.f, app->PixelHeight() / 1920.f));
    EXPECT_EQ(app->FramesDrawn(), 3u);
    EXPECT_TRUE(app->Screenshot((root / "window.png").string()));
    EXPECT_EQ(LoadPicture((root / "window.png").string())->width, app->PixelWidth());
}

// A component that counts the quit notifications.
class QuitCounter : public Component {
public:
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

// Being sent away calls onBackground and leaves the components alone, while an end by the system
// reaches OnApplicationQuit and sets QuitRequested.
TEST_F(ApplicationTest, BeingSentAwayIsHandedOnAndTheSystemEndingItIsAQuit) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    AppOptions options;
    options.dataDir = (root / "data").string();
    app = std::make_unique<Application>(options);
    ASSERT_TRUE(app->Init());
    // Takes the opening's events off the queue before the handler is set, so that they cannot add
    // to the count.
    app->StepFrame();  // what the window's opening brings
    int sentAway = 0;
    app->onBackground = [&sentAway] { ++sentAway; };
    QuitCounter* counter = app->GetScene().CreateObject("Counter")->AddComponent<QuitCounter>();
    // Only the type and the window event are filled in, the rest stays zero. SDL copies the event
    // into its queue, so the local one may go out of scope.
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // coming back is nothing to keep
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    // One step handles all five queued events. The three ways of leaving the window and the move
    // to the background each call the handler, which makes four; gaining focus does not.
    app->StepFrame();
    EXPECT_EQ(sentAway, 4);
    EXPECT_EQ(counter->quits, 0);
    EXPECT_FALSE(app->QuitRequested());
    SDL_Event terminating{};
    terminating.type = SDL_APP_TERMINATING;
    SDL_PushEvent(&terminating);
    app->StepFrame();
    EXPECT_EQ(counter->quits, 1);
    EXPECT_TRUE(app->QuitRequested());
}

// A component whose Update fails a given number of times, as a fault nobody caught would.
class FailingUpdate : public Component {
public:
    int failuresLeft = 0;
    int updates = 0;
    void Update() override {
        // Counted before the throw, so that a failing frame shows up among the updates too.
        ++updates;
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("the disk is full");
        }
    }
};

TEST_F(ApplicationTest, AnErrorReachingTheFrameLoopIsLoggedHandedOnAndTheFramesGoOn) {
    Application& a = Start();
    int handed = 0;
    a.onFrameError = [&handed] { ++handed; };
    FailingUpdate* failing = a.GetScene().CreateObject("Failing")->AddComponent<FailingUpdate>();
    // The first two frames throw and the last two run through, which gives two calls of the
    // handler, two log lines and four updates.
    failing->failuresLeft = 2;
    for (int i = 0; i < 4; ++i) a.StepFrame();  // the scripted clock
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(failing->updates, 4);
    EXPECT_EQ(Log::Count("An error reached the frame loop: the disk is full; the game goes on"), 2);

    // The real clock's loop, and a handler that fails in its turn.
    failing->failuresLeft = 1;
    // The handler's own error must be caught and logged as well, or it would leave Run and end the
    // test.
    a.onFrameError = [] { throw std::runtime_error("saving failed too"); };
    int frames = 0;
    a.Run([&] {
        // The callback is reached in the failed frame too, so its count of four matches four more
        // updates, 4 + 4 = 8.
        if (++frames == 4) a.StopRun();
    });
    EXPECT_EQ(failing->updates, 8);  // four frames more
    EXPECT_EQ(Log::Count("The frame loop's error handling failed too"), 1);
    // Neither the errors nor StopRun count as a wish to quit.
    EXPECT_FALSE(a.QuitRequested());
}

TEST_F(ApplicationTest, AddressesAreOnlyLoggedWithoutADisplay) {
    Start();
    // Without a display the call still reports success, so a caller cannot tell that nothing was
    // opened; the log line is the only trace.
    EXPECT_TRUE(Application::OpenURL("mailto:help@example.com?subject=Quenlow"));
    bool logged = false;
    // Looks through every captured line for the address, since starting the application may log
    // lines of its own.
    for (const LogLine& line : Log::Captured())
        logged = logged || line.text.find("mailto:help@example.com?subject=Quenlow") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Uses ordinary Unix commands as openers: false ends with a failure code, true with success, and
// sleep 3 is still running shortly after its start. A program that cannot be started has to count
// as not taken, so that another can be tried.
TEST(SystemOpenTest, AnAddressIsTakenOnlyByAnOpenerThatRunsOrSucceeds) {
    struct Case {
        const char* program;
        const char* address;
        bool taken;
    };
    for (Case c : {Case{"quenlow-no-such-opener", "https://a.example/", false},  // nothing installed
                   Case{"false", "https://a.example/", false},                   // it found no browser
                   Case{"true", "https://a.example/", true},                     // it handed it on
                   Case{"sleep", "3", true}})                                    // the browser is coming up
        EXPECT_EQ(OpenWithProgram(c.program, c.address), c.taken) << c.program;
}

}  // namespace
