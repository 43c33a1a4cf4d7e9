// The platform under the game: the window (or none, headless), the clock that drives the
// scene, the frugal main loop, screenshots, the application data folder, opening an
// address with the system, and quitting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // Real clock: runs frames until Quit() is requested. Frames drop to a low rate and
    // nothing is redrawn while nothing changes; input wakes the loop at once.
    // beforeFrame runs at the start of every frame (the driver hooks in here).
    void Run(std::function<void()> beforeFrame = {});
    // Virtual clock: exactly one frame of dt seconds, drawn if a window exists.
    void StepFrame(float dt = 1.f / 60);
    // Renders the current frame offscreen and writes it as PNG (no display needed).
    bool Screenshot(const std::string& path);

    void Quit();
    // Ends the current Run() after its frame without quitting (a script goes on after it).
    void StopRun() { stopRun_ = true; }
    bool QuitRequested() const { return quit_; }

    // The application data folder, ending without a slash.
    const std::string& DataDir() const { return dataDir_; }
    static bool OpenURL(const std::string& url);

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
