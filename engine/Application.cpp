#include "engine/Application.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Damage.h"
#include "engine/Draw.h"
#include "engine/Files.h"
#include "engine/Graphics.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/WindowPlace.h"
#include "engine/SystemOpen.h"
#include "engine/WindowGuard.h"

namespace engine {
namespace {

Application* g_instance = nullptr;
// A window was opened, so an idle loop may be asleep in SDL's event wait.
std::atomic<bool> g_windowLoop{false};

// A frame after a long stall (a dragged window, a suspended laptop) counts as this much,
// so that nothing jumps across the table. An idle frame (nothing moved) counts as long as
// it waited, up to a little over the idle wait: the game's clock keeps the real time.
constexpr double MAX_FRAME_TIME = 0.25;
// Busy frames run at the display's rate; without vsync the loop sleeps to this budget.
constexpr double FRAME_BUDGET = 1.0 / 60;
// Drawn by the processor, a frame in which only colours changed (a hint blinking, a text
// fading) is followed by the next one after this long: a fade of a second is as smooth at
// a film's 24 steps, and costs well under half. Moving things and a held pointer keep the
// full rate.
constexpr double FADE_FRAME_BUDGET = 1.0 / 24;
// Idle frames: at most this long between two frames while nothing moves. Each wake costs a
// process its slice of the scheduler and the display's connection (about 0.1 ms on a
// virtual machine), which is most of what a game left alone costs, so an idle loop sleeps
// until something is due: input, a timed routine, a countdown that asked for its frame
// (Scene::WakeWithin: the clock's next second, the hint's time), an answer from the network
// or a worker (WakeFromAnyThread), or this wait.
constexpr double IDLE_WAIT = 1.0;
constexpr double MAX_IDLE_FRAME_TIME = IDLE_WAIT * 1.5;

// Whether a window at (x, y) would show its top-left part on one of the displays now
// connected: a place kept from a display that is gone opens centred instead.
bool OnSomeDisplay(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        if (x + 100 > b.x && x < b.x + b.w && y + 40 > b.y && y < b.y + b.h) return true;
    }
    return false;
}

// Letters by the key's meaning in the player's keyboard layout (Ctrl+Z is where the Z is
// printed), the others by their place.
std::optional<KeyPress> KeyOf(const SDL_KeyboardEvent& e) {
    KeyPress k{Key::Enter};
    k.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    k.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    k.repeat = e.repeat != 0;
    switch (e.keysym.scancode) {
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: k.key = Key::Enter; return k;
        case SDL_SCANCODE_SPACE: k.key = Key::Space; return k;
        case SDL_SCANCODE_BACKSPACE: k.key = Key::Backspace; return k;
        case SDL_SCANCODE_TAB: k.key = Key::Tab; return k;
        case SDL_SCANCODE_LEFT: k.key = Key::Left; return k;
        case SDL_SCANCODE_RIGHT: k.key = Key::Right; return k;
        case SDL_SCANCODE_UP: k.key = Key::Up; return k;
        case SDL_SCANCODE_DOWN: k.key = Key::Down; return k;
        case SDL_SCANCODE_F1: k.key = Key::F1; return k;
        case SDL_SCANCODE_F2: k.key = Key::F2; return k;
        default: break;
    }
    switch (e.keysym.sym) {
        case SDLK_a: k.key = Key::A; return k;
        case SDLK_h: k.key = Key::H; return k;
        case SDLK_n: k.key = Key::N; return k;
        case SDLK_z: k.key = Key::Z; return k;
        default: return std::nullopt;
    }
}

double Seconds(Uint64 from, Uint64 to) { return double(to - from) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

struct Application::Platform {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    // Screenshots draw with the software renderer into a surface: no display needed, and
    // the same pixels whatever the window's renderer is.
    SDL_Surface* shotSurface = nullptr;
    SDL_Renderer* shotSdl = nullptr;
    std::unique_ptr<Renderer> shotRenderer;
    DrawList list;
    // Software: the window's surface keeps the last frame, and only what changed is drawn
    // again and handed to the display.
    bool software = false;
    Damage damage;
    std::vector<SDL_Rect> presentRects;
    bool videoStarted = false;
    bool logOpened = false;
    // The window's place as the player left it, kept in placeFile (empty: not kept).
    WindowPlace place;
    std::string placeFile;
    // The canvas last given the screen size, and that size.
    Ref<Canvas> syncedCanvas;
    int syncedWidth = 0, syncedHeight = 0;
    Vec2 syncedReference;
    // Pointer sources: the left mouse button, or the first finger of a touch.
    bool mouseDown = false;
    std::vector<SDL_FingerID> fingers;
    bool fingerIsPointer = false;
    SDL_FingerID pointerFinger = 0;

    ~Platform() {
        shotRenderer.reset();
        if (shotSdl) SDL_DestroyRenderer(shotSdl);
        if (shotSurface) SDL_FreeSurface(shotSurface);
        renderer.reset();
        // A window destroyed from outside is left alone, with its renderer: tearing them
        // down talks to the server about the window, and its refusals would arrive after
        // SDL has put back Xlib's own error handler, which ends the process.
        if (WindowGone()) return;
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }

    bool OpenWindow(const AppOptions& options);
    void LoadPlace(const AppOptions& options, const std::string& dataDir);
    void NotePlace();
    void ToggleFullScreen();
    void Present(Application& app, const std::vector<PixelRect>& rects);
    void SyncCanvas(Application& app);
    void FillList(Application& app);
    bool EnsureShotTarget(int width, int height);
    void HandleEvent(Application& app, const SDL_Event& e, bool takeInput);
    Vec2 WindowToPixels(float x, float y) const;
    void Fingers(Application& app, const SDL_TouchFingerEvent& f, Uint32 type);
};

void Application::Platform::LoadPlace(const AppOptions& options, const std::string& dataDir) {
    place.width = std::max(options.windowWidth, WindowPlace::MIN_WIDTH);
    place.height = std::max(options.windowHeight, WindowPlace::MIN_HEIGHT);
    if (!options.rememberWindow) return;
    placeFile = dataDir + "/window.json";
    std::optional<WindowPlace> kept = WindowPlace::Load(placeFile);
    if (!kept) return;
    if (options.windowSizeGiven) {
        // The size asked for on the command line, windowed, where the window was.
        kept->width = place.width, kept->height = place.height;
        kept->maximized = kept->fullScreen = false;
    }
    if (kept->hasPosition && !OnSomeDisplay(kept->x, kept->y)) kept->hasPosition = false;
    place = *kept;
}

namespace {

// Whether SDL's first choice of accelerated renderer draws with OpenGL: then the window is
// made for OpenGL from the start, where SDL would otherwise replace it by one that can (a
// second window mapped, and a flicker, at every start).
bool AcceleratedIsOpenGl() {
    SDL_RendererInfo info;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED))
            return std::string(info.name).rfind("opengl", 0) == 0;
    return false;
}

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
    return text;
}

}  // namespace

bool Application::Platform::OpenWindow(const AppOptions& options) {
    const Uint64 probing = SDL_GetPerformanceCounter();
    // Forced, nothing needs probing.
    const bool automatic = options.renderer == RendererChoice::Preference::Automatic;
    RendererChoice::Decision choice = RendererChoice::Decide(
        options.renderer, automatic ? RendererChoice::Probe() : RendererChoice::Facts{});
    int x = place.hasPosition ? place.x : int(SDL_WINDOWPOS_CENTERED);
    int y = place.hasPosition ? place.y : int(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (place.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!choice.software && AcceleratedIsOpenGl()) flags |= SDL_WINDOW_OPENGL;
    window = SDL_CreateWindow(options.title.c_str(), x, y, place.width, place.height, flags);
    if (!window && (flags & SDL_WINDOW_OPENGL))
        window = SDL_CreateWindow(options.title.c_str(), x, y, place.width, place.height, flags & ~SDL_WINDOW_OPENGL);
    if (!window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, WindowPlace::MIN_WIDTH, WindowPlace::MIN_HEIGHT);
    if (!choice.software) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string gl = sdl ? RendererChoice::GlRendererOf(sdl) : "";
        if (!sdl) {
            choice = {true, false, std::string("no accelerated renderer: ") + SDL_GetError()};
        } else if (choice.confirm && RendererChoice::IsSoftwareRasteriser(gl)) {
            // The driver is loaded by now and stays; what is saved is every frame after.
            SDL_DestroyRenderer(sdl);
            sdl = nullptr;
            choice = {true, false, "OpenGL here is " + gl + ", drawn by the processor"};
        } else if (!gl.empty()) {
            choice.reason += ": " + gl;
        }
    }
    if (choice.software) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!sdl) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    const std::string name = SDL_GetRendererInfo(sdl, &info) == 0 ? info.name : "unknown";
    Log::Info("Renderer: " + name + " (" + choice.reason + "; chosen in " +
              Milliseconds(Seconds(probing, SDL_GetPerformanceCounter())) + ")");
    renderer = std::make_unique<Renderer>(sdl);
    return true;
}

// Notes the window's state after the desktop changed it. The size and position are taken
// only from a plain window: a maximised or full-screen one goes back to them.
void Application::Platform::NotePlace() {
    if (!window) return;
    Uint32 flags = SDL_GetWindowFlags(window);
    place.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    place.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (place.fullScreen || place.maximized || (flags & SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(window, &place.width, &place.height);
    SDL_GetWindowPosition(window, &place.x, &place.y);
    place.hasPosition = true;
}

void Application::Platform::ToggleFullScreen() {
    if (!window) return;
    const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
    if (on) NotePlace();  // what the window goes back to
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot change full screen: ") + SDL_GetError());
        return;
    }
    Log::Info(on ? "Full screen on" : "Full screen off");
    place.fullScreen = on;
}

// Hands the redrawn rectangles to the display; the rest of the window already shows them.
void Application::Platform::Present(Application& app, const std::vector<PixelRect>& rects) {
    SDL_RenderFlush(sdl);
    presentRects.clear();
    for (const PixelRect& r : rects) presentRects.push_back({r.x, r.y, r.w, r.h});
    if (SDL_UpdateWindowSurfaceRects(window, presentRects.data(), int(presentRects.size())) != 0) {
        // The window's surface went with a resize not yet seen: all of it, next frame.
        damage.Invalidate();
        app.scene_->MarkDirty();
    }
}

// The canvas follows the drawable size: on start, on every resize, and when the scene
// gets a new canvas. Only a change touches it, since a resize redraws everything.
void Application::Platform::SyncCanvas(Application& app) {
    Canvas* canvas = Canvas::Main();
    if (!canvas) return;
    int w = app.PixelWidth(), h = app.PixelHeight();
    if (syncedCanvas == canvas && syncedWidth == w && syncedHeight == h &&
        syncedReference == canvas->referenceResolution)
        return;
    canvas->SetScreenSize(w, h);
    syncedCanvas = Ref<Canvas>(canvas);
    syncedWidth = w, syncedHeight = h;
    syncedReference = canvas->referenceResolution;
}

void Application::Platform::FillList(Application& app) {
    SyncCanvas(app);
    list.Clear();
    int w = app.PixelWidth(), h = app.PixelHeight();
    if (Canvas* canvas = Canvas::Main())
        list.SetView(canvas->ScaleFactor(), canvas->PixelWidth(), canvas->PixelHeight());
    else
        list.SetView(std::min(w / 1080.f, h / 1920.f), w, h);
    list.AddTree(app.scene_->Root());
}

bool Application::Platform::EnsureShotTarget(int width, int height) {
    if (shotSurface && shotSurface->w == width && shotSurface->h == height) return true;
    shotRenderer.reset();
    if (shotSdl) SDL_DestroyRenderer(shotSdl);
    if (shotSurface) SDL_FreeSurface(shotSurface);
    shotSdl = nullptr;
    shotSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (shotSurface) shotSdl = SDL_CreateSoftwareRenderer(shotSurface);
    if (!shotSdl) {
        Log::Error(std::string("Cannot draw offscreen: ") + SDL_GetError());
        if (shotSurface) SDL_FreeSurface(shotSurface);
        shotSurface = nullptr;
        return false;
    }
    shotRenderer = std::make_unique<Renderer>(shotSdl);
    return true;
}

Vec2 Application::Platform::WindowToPixels(float x, float y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl, &pw, &ph);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * float(pw) / float(ww), y * float(ph) / float(wh)};
}

// The first finger to touch an empty screen is the pointer; later fingers only count. The
// mouse is left alone while a finger is the pointer and the other way round.
void Application::Platform::Fingers(Application& app, const SDL_TouchFingerEvent& f, Uint32 type) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse posing as a finger
    Input& input = app.scene_->GetInput();
    const std::size_t before = fingers.size();
    Vec2 p{f.x * float(app.PixelWidth()), f.y * float(app.PixelHeight())};
    if (type == SDL_FINGERDOWN) {
        if (std::find(fingers.begin(), fingers.end(), f.fingerId) == fingers.end())
            fingers.push_back(f.fingerId);
        if (fingers.size() != before) input.PushTouchCount(int(fingers.size()));
        if (fingers.size() == 1 && !mouseDown && !fingerIsPointer) {
            fingerIsPointer = true;
            pointerFinger = f.fingerId;
            input.PushMove(p);
            input.PushDown(p);
        }
    } else if (type == SDL_FINGERMOTION) {
        if (fingerIsPointer && f.fingerId == pointerFinger) input.PushMove(p);
    } else {
        fingers.erase(std::remove(fingers.begin(), fingers.end(), f.fingerId), fingers.end());
        if (fingerIsPointer && f.fingerId == pointerFinger) {
            fingerIsPointer = false;
            input.PushUp(p);
        }
        if (fingers.size() != before) input.PushTouchCount(int(fingers.size()));
    }
}

void Application::Platform::HandleEvent(Application& app, const SDL_Event& e, bool takeInput) {
    Scene& scene = *app.scene_;
    switch (e.type) {
        case SDL_QUIT:
            scene.NotifyQuit();
            app.quit_ = true;
            return;
        case SDL_APP_TERMINATING:
            scene.NotifyQuit();
            app.quit_ = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            if (app.onBackground) app.onBackground();
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                if (app.onBackground) app.onBackground();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncCanvas(app);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                NotePlace();
            // Uncovered or resized: what was on the screen is gone and must be drawn again.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                damage.Invalidate();
                scene.MarkDirty();
            }
            return;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture is lost with the device: start the cache afresh.
            renderer = std::make_unique<Renderer>(sdl);
            damage.Invalidate();
            scene.MarkDirty();
            return;
        case SDL_RENDER_TARGETS_RESET:
            damage.Invalidate();
            scene.MarkDirty();
            return;
        case SDL_KEYDOWN:
            // The window's own key, answered in a scripted run too.
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                ToggleFullScreen();
                return;
            }
            break;
        default:
            break;
    }
    if (!takeInput) return;
    Input& input = scene.GetInput();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerIsPointer)
                break;
            mouseDown = true;
            input.PushMove(WindowToPixels(float(e.button.x), float(e.button.y)));
            input.PushDown(WindowToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                break;
            mouseDown = false;
            input.PushUp(WindowToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Only a held button moves the pointer: the game reads it only while dragging,
            // and a mouse passing over an idle table must not cost a frame per movement.
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
                input.PushMove(WindowToPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Fingers(app, e.tfinger, e.type);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                input.PushBack();
            else if (std::optional<KeyPress> k = KeyOf(e.key))
                input.PushKey(*k);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------------------------------

Application::Application(AppOptions options)
    : options_(std::move(options)), platform_(std::make_unique<Platform>()) {
    g_instance = this;
    virtualWidth_ = options_.windowWidth * 2;
    virtualHeight_ = options_.windowHeight * 2;
}

Application::~Application() {
    // The scene goes first: its components may still log or save while they are destroyed.
    scene_.reset();
    if (!platform_->placeFile.empty() && platform_->window) {
        platform_->NotePlace();
        platform_->place.Save(platform_->placeFile);
    }
    bool started = platform_->videoStarted, logged = platform_->logOpened;
    if (started) Http::SetCompletionHook({});
    g_windowLoop.store(false);
    platform_.reset();
    if (started && !WindowGone()) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (logged) Log::CloseFile();
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::Instance() { return g_instance; }

bool Application::Init() {
    if (!options_.headless) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Fingers are handled as fingers: no mouse made up from them, nor fingers from the mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // A card game left open must not keep the screen awake.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // The software renderer draws into the window's own surface, handed to the display
        // as it is (on X11 through shared memory), not through OpenGL after all.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Cannot start the video: ") + SDL_GetError());
            return false;
        }
        platform_->videoStarted = true;
    }

    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        char* pref = SDL_GetPrefPath("Quenlow", "Solitaire");
        if (!pref) {
            Log::Error(std::string("No application data folder: ") + SDL_GetError());
            return false;
        }
        dataDir_ = pref;
        SDL_free(pref);
    }
    while (dataDir_.size() > 1 && dataDir_.back() == '/') dataDir_.pop_back();
    if (!MakeDirs(dataDir_)) {
        Log::Error("Cannot create the data folder " + dataDir_);
        return false;
    }
    const std::string logFile = options_.logFile.empty() ? dataDir_ + "/log.txt" : options_.logFile;
    std::string why;
    platform_->logOpened = Log::OpenRunFile(logFile, &why);
    if (!platform_->logOpened)
        Log::Warning("Cannot open the log file " + logFile + " (" + why +
                     "): the log goes to standard error only");

    scene_ = std::make_unique<Scene>();
    if (!options_.headless) {
        platform_->LoadPlace(options_, dataDir_);
        if (!platform_->OpenWindow(options_)) return false;
        // An answer from the network wakes an idle loop at once: the routine waiting for it
        // goes on in the next frame instead of after the idle wait.
        g_windowLoop.store(true);
        Http::SetCompletionHook(&Application::WakeFromAnyThread);
    }
    if (platform_->window)
        GuardWindow(platform_->window, [this] {
            Log::Warning("The connection to the display is lost: the game quits");
            scene_->NotifyQuit();
        });
    return true;
}

int Application::PixelWidth() const {
    if (!platform_->sdl) return virtualWidth_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(platform_->sdl, &w, &h);
    return w;
}

int Application::PixelHeight() const {
    if (!platform_->sdl) return virtualHeight_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(platform_->sdl, &w, &h);
    return h;
}

void Application::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (platform_->window) {
        SDL_SetWindowSize(platform_->window, width, height);
    } else {
        // The virtual screen stands for a high-density display: two pixels per point.
        virtualWidth_ = width * 2;
        virtualHeight_ = height * 2;
    }
    if (scene_) platform_->SyncCanvas(*this);
}

void Application::SetWindowIcon(const Picture& icon) {
    if (!platform_->window || icon.pixels.empty()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return;
    SDL_SetWindowIcon(platform_->window, s);
    SDL_FreeSurface(s);
}

bool Application::FullScreen() const {
    return platform_->window && (SDL_GetWindowFlags(platform_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Application::SetFullScreen(bool on) {
    if (FullScreen() != on) platform_->ToggleFullScreen();
}

bool Application::WindowFillsScreen() const {
    return platform_->window &&
           (SDL_GetWindowFlags(platform_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
}

void Application::WindowSize(int& width, int& height) const {
    if (platform_->window) {
        SDL_GetWindowSize(platform_->window, &width, &height);
    } else {
        width = virtualWidth_ / 2;
        height = virtualHeight_ / 2;
    }
}

void Application::PumpEvents(bool wait, int timeoutMs) {
    if (!platform_->window) {
        if (wait && timeoutMs > 0) SDL_Delay(Uint32(timeoutMs));
        return;
    }
    SDL_Event e;
    bool got = wait ? SDL_WaitEventTimeout(&e, std::max(timeoutMs, 0)) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
        platform_->HandleEvent(*this, e, true);
        got = SDL_PollEvent(&e) != 0;
    }
    QuitIfWindowGone();
}

void Application::QuitIfWindowGone() {
    if (quit_ || !WindowGone()) return;
    Log::Warning("The window was destroyed from outside: the game quits");
    scene_->NotifyQuit();
    quit_ = true;
}

template <class F>
void Application::Guarded(F&& part) {
    std::string what;
    try {
        part();
        return;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an unknown error";
    }
    Log::Error("An error reached the frame loop: " + what + "; the game goes on");
    if (!onFrameError) return;
    try {
        onFrameError();
    } catch (...) {
        Log::Error("The frame loop's error handling failed too");
    }
}

bool Application::DrawsInSoftware() const { return platform_->software; }

const DrawList& Application::BuildFrame() {
    platform_->FillList(*this);
    return platform_->list;
}

void Application::Draw() {
    Platform& p = *platform_;
    if (!p.renderer) return;
    p.FillList(*this);
    if (p.software) {
        const std::vector<PixelRect>& rects = p.damage.Track(p.list);
        if (!rects.empty()) {
            p.renderer->Render(p.list, rects);
            p.Present(*this, rects);
            ++framesDrawn_;
        }
    } else {
        p.renderer->Render(p.list);
        SDL_RenderPresent(p.sdl);
        ++framesDrawn_;
    }
    scene_->ClearDirty();
}

void Application::Run(std::function<void()> beforeFrame) {
    Uint64 last = SDL_GetPerformanceCounter();
    bool busy = true;     // the first frame is always drawn
    double fadeWait = 0;  // the rest of a fading frame's budget, seconds
    stopRun_ = false;
    while (!quit_ && !stopRun_) {
        if (fadeWait > 0) {
            // Input ends the wait at once.
            Guarded([&] { PumpEvents(true, int(fadeWait * 1000)); });
            fadeWait = 0;
        } else if (busy) {
            Guarded([&] { PumpEvents(false, 0); });
        } else {
            // Asleep until input arrives, a timed routine is due, or the idle wait is over.
            double wait = IDLE_WAIT;
            for (double wake : {scene_->GetRoutines().NextWakeTime(), scene_->WakeBy()})
                if (wake >= 0) wait = std::clamp(wake - scene_->Now(), 0.0, wait);
            Guarded([&] { PumpEvents(true, int(std::ceil(wait * 1000))); });
        }
        if (quit_) break;
        Uint64 start = SDL_GetPerformanceCounter();
        float dt = float(std::min(Seconds(last, start), busy ? MAX_FRAME_TIME : MAX_IDLE_FRAME_TIME));
        last = start;
        if (beforeFrame) beforeFrame();
        if (quit_) break;
        platform_->SyncCanvas(*this);
        Guarded([&] { scene_->Step(dt); });
        const bool changed = scene_->IsDirty();
        if (changed) Draw();
        const Input& input = scene_->GetInput();
        if (afterFrame_) afterFrame_();
        for (auto& hook : frameHooks_) hook();
        const bool moving =
            scene_->GetRoutines().HasFixedWaiters() || input.PointerDown() || input.HasPending();
        busy = changed || moving;
        if (busy) {
            // With vsync the present has already waited for the display; without it (a
            // software renderer, a virtual display) sleep out the rest of the frame.
            const double spent = Seconds(start, SDL_GetPerformanceCounter());
            const bool fading = changed && !moving && platform_->software && platform_->damage.FadesOnly();
            if (fading && spent < FADE_FRAME_BUDGET)
                fadeWait = FADE_FRAME_BUDGET - spent;
            else if (spent < FRAME_BUDGET)
                SDL_Delay(Uint32((FRAME_BUDGET - spent) * 1000));
        }
    }
}

void Application::StepFrame(float dt) {
    if (platform_->window) {
        // A scripted run keeps the window alive (resizes, uncovering, closing) but takes
        // no input from it: the script alone plays.
        SDL_Event e;
        Guarded([&] {
            while (SDL_PollEvent(&e)) platform_->HandleEvent(*this, e, false);
            QuitIfWindowGone();
        });
        if (quit_) return;
    }
    platform_->SyncCanvas(*this);
    Guarded([&] { scene_->Step(dt); });
    if (platform_->window && scene_->IsDirty()) Draw();
    if (afterFrame_) afterFrame_();
}

bool Application::Screenshot(const std::string& path) {
    const int w = PixelWidth(), h = PixelHeight();
    if (w <= 0 || h <= 0 || !platform_->EnsureShotTarget(w, h)) return false;
    platform_->FillList(*this);
    platform_->shotRenderer->Render(platform_->list);
    SDL_RenderFlush(platform_->shotSdl);
    // Written through the one atomic writer: a reader never sees half a picture.
    bool ok = WritePngAtomic(platform_->shotSurface, path);
    if (!ok) Log::Error("Cannot write screenshot " + path);
    return ok;
}

PicturePtr Application::CaptureFrame() {
    const int w = PixelWidth(), h = PixelHeight();
    if (w <= 0 || h <= 0 || !platform_->EnsureShotTarget(w, h)) return nullptr;
    platform_->FillList(*this);
    platform_->shotRenderer->Render(platform_->list);
    SDL_RenderFlush(platform_->shotSdl);
    SDL_Surface* shot = platform_->shotSurface;
    auto picture = std::make_shared<Picture>(w, h);
    SDL_LockSurface(shot);
    for (int y = 0; y < h; ++y)
        std::memcpy(picture->pixels.data() + std::size_t(y) * w,
                    static_cast<const std::uint8_t*>(shot->pixels) + std::size_t(y) * shot->pitch, std::size_t(w) * 4);
    SDL_UnlockSurface(shot);
    return picture;
}

void Application::Quit() { quit_ = true; }

void Application::WakeFromAnyThread() {
    if (!g_windowLoop.load()) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

bool Application::OpenURL(const std::string& url) {
    Log::Info("Opening " + url);
    Application* app = Instance();
    if (!app || app->Headless()) return true;
    return OpenWithSystem(url);
}

}  // namespace engine
