// The table in windows of every shape: it fills the window as far as its layout's box
// allows, nothing of it leaves the screen or slips under the bars, even the deepest column
// a game can build, and a drag keeps following the pointer after the window is resized.
#include <string>

#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "scene/Layout.h"
#include "support/DriverFixture.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

struct Box {
    float left, bottom, right, top;  // world units
};

// The object's rectangle in world units (its local frame has the pivot at the origin).
Box WorldBox(const SceneObject* o) {
    Vec2 s = o->Size(), p = o->Pivot();
    Vec2 a = o->TransformPoint({-p.x * s.x, -p.y * s.y});
    Vec2 b = o->TransformPoint({(1 - p.x) * s.x, (1 - p.y) * s.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct WindowCase {
    int width, height;
    const char* orientation;
};

std::string Name(const testing::TestParamInfo<WindowCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           info.param.orientation;
}

class TableFitTest : public DriverFixture, public testing::WithParamInterface<WindowCase> {
protected:
    void Play(const std::string& script) {
        std::string printed;
        ASSERT_EQ(Run(script, printed), 0) << printed;
    }
    SceneObject* Find(const char* name) { return app->GetScene().Find("Canvas")->FindDeep(name); }
};

TEST_P(TableFitTest, TableFillsTheWindowAndStaysClearOfTheBars) {
    const WindowCase& c = GetParam();
    app->SetWindowSize(c.width, c.height);
    Play(std::string("option orientation ") + c.orientation + "\ndeal random 0\nwait 2\n");
    engine::Canvas* canvas = engine::Canvas::Main();
    ASSERT_NE(canvas, nullptr);
    const bool landscape = std::string(c.orientation) == "landscape";
    // The window keeps the shape asked for (the orientation reshapes only a window whose
    // shape does not fit it): use the canvas's own size from here on.
    const float w = float(canvas->PixelWidth()), h = float(canvas->PixelHeight());
    const Vec2 box = landscape ? layout::ALBUM_BOX : layout::PORTRAIT_BOX;
    const float scale = canvas->ScaleFactor();
    // Tight: the box meets the window's edges in one direction, and never overflows it.
    EXPECT_NEAR(scale, std::min(w / box.x, h / box.y), 1e-4f);
    EXPECT_LE(box.x * scale, w + 0.5f);
    EXPECT_LE(box.y * scale, h + 0.5f);
    EXPECT_FLOAT_EQ(Constants::SCREEN_SCALE_FACTOR, scale) << "a drag must move with the pointer";

    const Vec2 half{canvas->Object()->Size().x / 2, canvas->Object()->Size().y / 2};
    const Box top = WorldBox(Find("TopBar")), bottom = WorldBox(Find("BottomBar"));
    auto inside = [&](const Box& b, const std::string& what) {
        EXPECT_GE(b.left, -half.x) << what;
        EXPECT_LE(b.right, half.x) << what;
        EXPECT_LE(b.top, top.bottom + 1) << what << " reaches under the top bar";
        EXPECT_GE(b.bottom, bottom.top - 1) << what << " reaches under the bottom bar";
    };
    for (int i = 0; i < 7; ++i) {
        const CardsStack* column = CardsStack::Instance[std::size_t(i)].Get();
        Box b = WorldBox(column->Object());
        // The deepest column a game can build: six cards face down under a run of thirteen
        // (the steps are in the table's units, as the cards lie on the table).
        b.bottom -= (6 * Constants::CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED +
                     12 * Constants::CARDS_STACK_POSITION_DELTA_VERTICAL) *
                    Find("Table")->WorldScale().y;
        inside(b, "column " + std::to_string(i));
    }
    for (int i = 0; i < 4; ++i)
        inside(WorldBox(FinalStack::Instance[std::size_t(i)]->Object()), "a foundation");
    inside(WorldBox(ClosedStack::Instance->Object()), "the stock");
    inside(WorldBox(OpenedStack::Instance->Object()), "the waste");
    EXPECT_LE(top.top, half.y + 1);
    EXPECT_GE(bottom.bottom, -half.y - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TableFitTest,
    testing::Values(WindowCase{1200, 1000, "portrait"}, WindowCase{1200, 1000, "landscape"},
                    WindowCase{2560, 1440, "portrait"}, WindowCase{2560, 1440, "landscape"},
                    WindowCase{360, 480, "portrait"}, WindowCase{540, 960, "portrait"},
                    WindowCase{960, 540, "landscape"}, WindowCase{400, 1000, "portrait"}),
    Name);

using TableResizeTest = DriverFixture;

// Cards are drawn for the size they are shown at: larger cards after the window grows.
TEST_F(TableResizeTest, CardsAreLargerInALargerWindowAndDrawnForIt) {
    std::string printed;
    ASSERT_EQ(Run("deal random 0\nwait 2\n", printed), 0) << printed;
    engine::Canvas* canvas = engine::Canvas::Main();
    auto cardPixels = [&] { return CardsStack::Instance[0]->Object()->Size().x * canvas->ScaleFactor(); };
    app->SetWindowSize(1200, 1000);
    driver->Frames(2);
    const float before = cardPixels();
    // Today's phone-shaped table left a 1200 x 1000 window with cards 72 points wide.
    EXPECT_GT(before / 2, 85.f);
    app->SetWindowSize(2400, 2000);
    driver->Frames(2);
    EXPECT_NEAR(cardPixels(), 2 * before, 0.5f);
    EXPECT_FLOAT_EQ(Constants::SCREEN_SCALE_FACTOR, canvas->ScaleFactor());
    const auto* face = CardsStack::Instance[0]->cards[0]->image->GetSprite()->picture.get();
    EXPECT_NEAR(float(face->width), cardPixels(), 2.f) << "the face is drawn for the window's resolution";
}

}  // namespace
