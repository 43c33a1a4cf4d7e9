// The platform under the game: the window (or none, headless), the clock that drives the
// scene, the frugal main loop, screenshots, the application data folder, opening an
// address with the system, and quitting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Picture.h"
#include "engine/RendererChoice.h"
#include "engine/Scene.h"

namespace engine {

struct AppOptions {
    bool headless = false;     // no window, no audio device, virtual clock
    std::string dataDir;       // empty: the platform's per-user folder
    std::string logFile;       // empty: "log.txt" in the data folder
    int windowWidth = 540;     // logical window size at start (portrait phone shape)
    int windowHeight = 960;
    std::string title = "Quenlow Solitaire";
    // What draws the window: chosen by what the machine has (see RendererChoice), or forced
    // to SDL's software renderer or to the graphics card.
    RendererChoice::Preference renderer = RendererChoice::Preference::Automatic;
    // Keep the window's size, position and full screen in "window.json" in the data folder
    // and open it there again. A size given here (windowSizeGiven) wins over the one kept.
    bool rememberWindow = false;
    bool windowSizeGiven = false;
};

class DrawList;

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window (unless headless), the log file and the data folder. Returns false
    // with a logged error when the platform cannot start.
    bool Init();
    static Application* Instance();

    Scene& GetScene() { return *scene_; }
    const AppOptions& Options() const { return options_; }
    bool Headless() const { return options_.headless; }

    // The window's drawable size in pixels (headless: the virtual screen size).
    int PixelWidth() const;
    int PixelHeight() const;
    // Resizes the window (or the virtual screen) to that logical size.
    void SetWindowSize(int width, int height);
    // The picture the desktop shows for the window (its task bar, its switcher).
    void SetWindowIcon(const Picture& icon);
    // Full screen on the window's display (F11 toggles it); nothing happens headless.
    bool FullScreen() const;
    void SetFullScreen(bool on);
    // Maximised or full screen: the desktop, not the game, decides the window's size.
    bool WindowFillsScreen() const;
    // The window's logical size (headless: the virtual screen's, in points).
    void WindowSize(int& width, int& height) const;

    // Real clock: runs frames until Quit() is requested. Frames drop to a low rate and
    // nothing is redrawn while nothing changes; input wakes the loop at once.
    // beforeFrame runs at the start of every frame (the driver hooks in here).
    void Run(std::function<void()> beforeFrame = {});
    // Virtual clock: exactly one frame of dt seconds, drawn if a window exists.
    void StepFrame(float dt = 1.f / 60);
    // Renders the current frame offscreen and writes it as PNG (no display needed).
    bool Screenshot(const std::string& path);
    // Renders the current frame offscreen into a picture (the recorder's film); empty when
    // it cannot be drawn.
    PicturePtr CaptureFrame();

    void Quit();
    // Ends the current Run() after its frame without quitting (a script goes on after it).
    void StopRun() { stopRun_ = true; }
    bool QuitRequested() const { return quit_; }

    // The application data folder, ending without a slash.
    const std::string& DataDir() const { return dataDir_; }
    // Hands a web or mail address to the system: true when something took it (without a
    // window it is only logged, and true).
    static bool OpenURL(const std::string& url);
    // From any thread: a window's loop asleep while nothing moves takes its next frame at
    // once (an answer from the network or a worker is waiting to be read). Nothing without
    // a window: a scripted run steps its frames itself.
    static void WakeFromAnyThread();

    // An error that no one caught reached the frame loop: it is logged, this is called (the
    // game saves what it can) and the game goes on with the next frame. No input, no failed
    // write, may end the process.
    std::function<void()> onFrameError;
    // The application is sent away (to the background, minimised, the focus lost): a phone
    // may end it from there without a word, so the game keeps itself now.
    std::function<void()> onBackground;

    // Frames actually drawn (for tests and benchmarks of the idle loop): with the software
    // renderer, frames in which something on the screen changed.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }
    // Whether the window is drawn by the software renderer, frame upon frame, redrawing
    // only what changed (else by the graphics card, whole frames).
    bool DrawsInSoftware() const;
    // The current frame as it would be drawn now, into a list owned by the application.
    const DrawList& BuildFrame();
    // Runs after each frame, stepped or run (tests watch every frame with it).
    void SetAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
    // Runs after each frame of the real clock (Run): what keeps time with the world outside,
    // as the sound device closing after a silence.
    void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

private:
    struct Platform;
    void PumpEvents(bool wait, int timeoutMs);
    // A window the display server destroyed from outside is a quit, as a close is.
    void QuitIfWindowGone();
    // Runs one part of a frame; an error escaping it is logged and handed to onFrameError.
    template <class F>
    void Guarded(F&& part);
    void Draw();

    AppOptions options_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Platform> platform_;
    std::string dataDir_;
    bool quit_ = false;
    bool stopRun_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::function<void()> afterFrame_;
    std::vector<std::function<void()>> frameHooks_;
    int virtualWidth_ = 1080, virtualHeight_ = 1920;
};

}  // namespace engine
