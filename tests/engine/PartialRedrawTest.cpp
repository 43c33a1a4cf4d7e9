// Redrawing only what changed must show exactly what a full redraw shows. The real game,
// headless, plays scripted scenes; after every frame the frame is drawn twice offscreen by
// the software renderer: once whole, once into the last frame's pixels with only the
// rectangles Damage found, and the two must match to the pixel.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Driver.h"
#include "engine/Application.h"
#include "engine/Damage.h"
#include "engine/Draw.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/Renderer.h"
#include "scene/GameScene.h"
#include "support/TestFolder.h"
#include "tests/flow/EndTableFixture.h"

namespace {

using engine::DrawList;
using engine::PixelRect;

// One target of the software renderer, in the window's pixel format.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Renderer> renderer;

    Target(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (sdl) renderer = std::make_unique<engine::Renderer>(sdl);
    }
    ~Target() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    std::uint32_t At(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[std::size_t(y) * surface->pitch / 4 + x];
    }
    void Save(const std::string& path) const { SDL_SaveBMP(surface, path.c_str()); }
};

// Where the two frames differ, or an empty rectangle. Only the colour is compared: the
// fourth byte of the window's format is never shown, and blitters fill it as they please.
PixelRect Difference(const Target& a, const Target& b) {
    const SDL_PixelFormat* f = a.surface->format;
    const std::uint32_t shown = f->Rmask | f->Gmask | f->Bmask;
    int left = a.surface->w, top = a.surface->h, right = -1, bottom = -1;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x)
            if (((a.At(x, y) ^ b.At(x, y)) & shown) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::string Describe(const PixelRect& r) {
    std::ostringstream out;
    out << r.w << "x" << r.h << " at (" << r.x << ", " << r.y << ")";
    return out.str();
}

struct Scene {
    const char* name;
    // Laid out before the script, instead of a deal: a table one move from a win.
    bool nearWin;
    const char* script;
};

// Every scene opens under the splash (its fade is the first test) and plays on from there.
const Scene SCENES[] = {
    {"DealDragsDrawsUndo", false,
     "deal random 0\nwait 2.5\ndrag 6D t5\nwait 0.5\nstock\nwait 0.5\nstock\nstock\nwait 0.5\n"
     "undo\nwait 0.5\nundo\nwait 0.5\nhold 9S t0\nwait 0.3\nrelease\nwait 1\n"},
    {"HintAndItsBlink", false, "deal random 0\nwait 2.5\nhint\nwait 2\nhint trace\nwait 1.5\nwait 12\n"},
    {"WinAndCelebration", true, "tap QH\nautofinish\nwait 18\n"},
    {"OrientationChange", false,
     "deal random 0\nwait 2.5\noption orientation landscape\nwait 1\ndrag 6D t5\nwait 1\n"
     "option orientation portrait\nwait 1\n"},
    {"PanelsOpenAndClose", false,
     "deal random 0\nwait 2.5\npress MenuButton\nwait 1\npress MenuOptionsButton\nwait 1\n"
     "press DrawThreeButton\nwait 0.5\nkey back\nwait 1\npress MenuButton\nwait 0.5\nkey back\nwait 1\n"},
};

class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("quenlow-redraw");
        engine::Log::SetStderr(false);
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = folder.string();
        // Half the phone-sized window: a quarter of the pixels to compare, the same layout.
        options.windowWidth = 270, options.windowHeight = 480;
        app = std::make_unique<engine::Application>(options);
        ASSERT_TRUE(app->Init());
        BuildGameScene(*app);
        driver = std::make_unique<Driver>(*app);
        RegisterBasicCommands(*driver);
        RegisterTableCommands(*driver);
        RegisterInputCommands(*driver);
        RegisterFlowCommands(*driver);
        RegisterUiCommands(*driver);
        app->SetAfterFrame([this] { CheckFrame(); });
        driver->Frames(1);
    }
    void TearDown() override {
        app->SetAfterFrame({});
        partial.reset();
        full.reset();
        driver.reset();
        app.reset();
        engine::Log::SetStderr(true);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void CheckFrame() {
        ++frames;
        if (failed) return;
        const DrawList& list = app->BuildFrame();
        if (!partial || partial->surface->w != list.PixelWidth() ||
            partial->surface->h != list.PixelHeight()) {
            partial = std::make_unique<Target>(list.PixelWidth(), list.PixelHeight());
            full = std::make_unique<Target>(list.PixelWidth(), list.PixelHeight());
            ASSERT_TRUE(partial->renderer && full->renderer) << SDL_GetError();
        }
        const std::vector<PixelRect>& rects = damage.Track(list);
        long long area = 0;
        for (const PixelRect& r : rects) area += r.Area();
        const double share = double(area) / double(list.Screen().Area());
        redrawn += share;
        if (rects.empty()) ++untouched;
        largest = std::max(largest, share);
        partial->renderer->Render(list, rects);
        SDL_RenderFlush(partial->sdl);
        full->renderer->Render(list);
        SDL_RenderFlush(full->sdl);
        const PixelRect wrong = Difference(*partial, *full);
        if (wrong.Empty()) return;
        failed = true;
        std::ostringstream why;
        why << "frame " << frames << ": the partial redraw differs from the full one over " << Describe(wrong)
            << "; redrawn:";
        for (const PixelRect& r : rects) why << " " << Describe(r);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string base =
            (std::filesystem::temp_directory_path() / "quenlow-redraw-").string() + test->name();
        for (char& c : base)
            if (c == '/') c = '_';
        partial->Save(base + "-partial.bmp");
        full->Save(base + "-full.bmp");
        why << " (both frames written to " << base << "-*.bmp)";
        ADD_FAILURE() << why.str();
    }

    int Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream err;
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        int result = driver->Run(in);
        std::cerr.rdbuf(old);
        printed = err.str();
        return result;
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> driver;
    engine::Damage damage;
    std::unique_ptr<Target> partial, full;
    int frames = 0, untouched = 0;
    double redrawn = 0;  // screens' worth of pixels drawn again, over all frames
    double largest = 0;  // the largest share of the screen one frame drew
    bool failed = false;
    std::string printed;
};

class PartialRedrawTest : public RedrawTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(PartialRedrawTest, ShowsWhatAFullRedrawShows) {
    const Scene& scene = GetParam();
    ASSERT_EQ(Run("wait 4.5\n"), 0) << printed;  // the splash fades and the table comes
    if (scene.nearWin) {
        // The Queen of Hearts goes home and turns the last card up: the game is decided.
        flowtest::LayOutTable(
            {{"#KC QH", "KS", "KH", "", "", "", ""}, {"AC-QC", "AD-KD", "AH-JH", "AS-QS"}, "", ""});
        driver->Frames(1);
    }
    ASSERT_EQ(Run(scene.script), 0) << printed;
    EXPECT_FALSE(failed);
    // Not a full redraw in disguise: most frames draw a small part of the screen, or nothing.
    EXPECT_LT(redrawn / frames, 0.5) << "screens redrawn per frame, over " << frames << " frames";
    EXPECT_GT(untouched, 0) << "frames that drew nothing";
}

// A game left on the table: its clock's text is all that changes, once a second.
TEST_F(RedrawTest, AnIdleTableRedrawsItsClockAlone) {
    ASSERT_EQ(Run("wait 4.5\ndeal random 0\nwait 2.5\n"), 0) << printed;
    frames = untouched = 0, redrawn = largest = 0;
    ASSERT_EQ(Run("wait 3\n"), 0) << printed;
    EXPECT_FALSE(failed);
    EXPECT_EQ(frames, 180);
    EXPECT_GE(untouched, frames - 3) << "the clock changes three times in three seconds";
    EXPECT_LT(largest, 0.01) << "the clock's text is not one per cent of the screen";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PartialRedrawTest, ::testing::ValuesIn(SCENES),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
