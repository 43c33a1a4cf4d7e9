// Presses through the scene's input: the canvas's raycast, buttons, sliders; and texts.
#include <string>

#include <gtest/gtest.h>

#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// A 1080x1920 screen at scale 1: table point (x, y) is pixel (540 + x, 960 - y).
class WidgetsTest : public ::testing::Test {
protected:
    // The size is set here because Screen, and so every press, converts through the canvas.
    void SetUp() override {
        top = scene.CreateObject("Canvas");
        canvas = top->AddComponent<Canvas>();
        canvas->SetScreenSize(1080, 1920);
    }
    // Without a parent the box goes straight under the canvas. It gets an Image because that is
    // what a press can hit, and boxes made later lie above earlier ones.
    SceneObject* Box(const char* name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent ? parent : top);
        o->SetAnchoredPosition(at);
        o->SetSize(size);
        o->AddComponent<Image>();
        return o;
    }
    Vec2 Screen(Vec2 table) const { return canvas->WorldToScreen(table); }
    // Down and up fall into separate steps, so the widgets go through a step in which the pointer
    // is held.
    void Press(Vec2 down, Vec2 up) {
        scene.GetInput().PushDown(Screen(down));
        scene.Step(0.016f);
        scene.GetInput().PushUp(Screen(up));
        scene.Step(0.016f);
    }

    Scene scene;
    SceneObject* top = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, RaycastPicksTheTopmostTargetAndSkipsWhatCannotBeHit) {
    SceneObject* back = Box("back", {0, 0}, {400, 400});
    SceneObject* front = Box("front", {100, 100}, {100, 100});
    // This box and the other unhittable ones at (100, 100) are made after front and cover it
    // exactly, so any that wasn't skipped would be hit in its place.
    SceneObject* inactive = Box("inactive", {100, 100}, {100, 100});
    inactive->SetActive(false);
    SceneObject* hiddenParent = scene.CreateObject("hiddenParent", top);
    hiddenParent->SetActive(false);
    Box("underInactive", {100, 100}, {100, 100}, hiddenParent);
    Box("noTarget", {100, 100}, {100, 100})->GetComponent<Image>()->raycastTarget = false;
    Box("disabled", {100, 100}, {100, 100})->GetComponent<Image>()->SetEnabled(false);
    scene.CreateObject("label", top)->AddComponent<Text>();  // texts take no presses by default
    // No step runs between this and the raycasts, so a destroyed object must stop being hit at
    // once.
    scene.Destroy(Box("destroyed", {100, 100}, {100, 100}));
    SceneObject* turned = Box("turned", {-100, -100}, {100, 100});
    turned->SetLocalRotation(45);

    struct Case {
        Vec2 at;
        SceneObject* expected;
    };
    // front reaches from 50 to 150, so 149 hits it and 160 falls through to back. The point (-145,
    // -145) is 45 off the turned square's centre on both axes, which is about 64 along the
    // diagonal, while the turned side is only 50 away.
    const Case cases[] = {
        {{100, 100}, front}, {{149, 149}, front},    {{160, 160}, back},   {{-199, 199}, back},
        {{201, 0}, nullptr}, {{-100, -100}, turned}, {{-145, -145}, back},  // inside the turned square's box,
                                                                            // outside the square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(canvas->Raycast(Screen(c.at)), c.expected);
        EXPECT_EQ(scene.GetInput().HitAt(Screen(c.at)), c.expected);  // the scene's hit test
    }
}

TEST_F(WidgetsTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    SceneObject* a = Box("a", {0, 0}, {200, 100});
    SceneObject* b = Box("b", {0, 300}, {200, 100});
    Button* buttonA = a->AddComponent<Button>();
    Button* buttonB = b->AddComponent<Button>();
    int clicksA = 0, clicksB = 0;
    buttonA->onClick = [&] { ++clicksA; };
    buttonB->onClick = [&] { ++clicksB; };

    struct Case {
        const char* name;
        Vec2 down, up;
        bool interactable;
        // Clicks expected on each button after the press.
        int a, b;
    };
    // Button a spans 100 to either side and 50 up and down, and b begins at y 250, so (90, 40) is
    // still on a and (0, 200) is on neither.
    const Case cases[] = {
        {"down and up on a", {0, 0}, {90, 40}, true, 1, 0},
        {"slid off a", {0, 0}, {0, 200}, true, 0, 0},
        {"down on b, up on a", {0, 300}, {0, 0}, true, 0, 0},
        {"down beside, up on a", {500, 0}, {0, 0}, true, 0, 0},
        {"a not interactable", {0, 0}, {0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters are shared by all the cases, so they start from zero each time.
        clicksA = clicksB = 0;
        buttonA->interactable = c.interactable;
        Press(c.down, c.up);
        EXPECT_EQ(clicksA, c.a);
        EXPECT_EQ(clicksB, c.b);
    }
    buttonA->Click();
    EXPECT_EQ(clicksA, 0);  // still not interactable
    buttonA->interactable = true;
    buttonA->Click();
    EXPECT_EQ(clicksA, 1);
}

TEST_F(WidgetsTest, ButtonDarkensWhileHeldAndGivesTheColourBack) {
    SceneObject* a = Box("a", {0, 0}, {200, 100});
    Image* image = a->GetComponent<Image>();
    // Different values in each channel, so that mixing them up or losing the alpha would show.
    image->SetColor({1, 0.5f, 0.25f, 0.8f});
    a->AddComponent<Button>();

    scene.GetInput().PushDown(Screen({0, 0}));
    scene.Step(0.016f);
    Color held = image->GetColor();
    EXPECT_LT(held.r, 1);
    EXPECT_LT(held.g, 0.5f);
    EXPECT_FLOAT_EQ(held.a, 0.8f);
    // Released away from the button: no click, but the colour must still come back.
    scene.GetInput().PushUp(Screen({0, 500}));
    scene.Step(0.016f);
    EXPECT_EQ(image->GetColor(), (Color{1, 0.5f, 0.25f, 0.8f}));

    // A fade that took over the colour while the button was held keeps it.
    scene.GetInput().PushDown(Screen({0, 0}));
    scene.Step(0.016f);
    // Set from outside while the button is held. On release the button must not put its remembered
    // colour over this one.
    image->SetColor({1, 1, 1, 0.1f});
    scene.GetInput().PushUp(Screen({0, 0}));
    scene.Step(0.016f);
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 0.1f}));
}

TEST_F(WidgetsTest, SliderFollowsThePointerInWholeNumbers) {
    SceneObject* bar = Box("bar", {0, 0}, {1000, 40});
    // Both parts are in place under the bar before the Slider is added; nothing else in this test
    // ties them to it.
    SceneObject* fill = Box("Fill", {0, 0}, {10, 40}, bar);
    SceneObject* handle = Box("Handle", {0, 0}, {40, 40}, bar);
    Slider* slider = bar->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> heard;
    slider->onValueChanged = [&](float v) { heard.push_back(v); };

    Input& input = scene.GetInput();
    // The bar runs from -500 to 500, so x = -130 is 37% along; that is 3.7 of 10 and rounds to 4.
    input.PushDown(Screen({-500 + 370, 0}));  // 37% along
    scene.Step(0.016f);
    EXPECT_EQ(slider->Value(), 4);
    // Far above the bar, but the drag goes on until release and only x counts: 4.1 rounds to 4
    // again.
    input.PushMove(Screen({-500 + 410, 300}));  // still 4: no second notification
    scene.Step(0.016f);
    input.PushMove(Screen({-500 + 880, 0}));
    scene.Step(0.016f);
    EXPECT_EQ(slider->Value(), 9);
    // 140% along, which is held at the maximum of 10.
    input.PushMove(Screen({900, 0}));  // beyond the end
    scene.Step(0.016f);
    input.PushUp(Screen({900, 0}));
    scene.Step(0.016f);
    EXPECT_EQ(slider->Value(), 10);
    // One entry per change of value; neither the move within 4 nor the release adds another.
    EXPECT_EQ(heard, (std::vector<float>{4, 9, 10}));

    input.PushMove(Screen({-500, 0}));  // released: moving no longer drags
    scene.Step(0.016f);
    EXPECT_EQ(slider->Value(), 10);

    // Rounds just as a drag does, but leaves the listener alone, as the unchanged length of heard
    // shows.
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_EQ(slider->Value(), 3);
    EXPECT_EQ(heard.size(), 3u);
    // 3 of 10 on a bar 1000 wide makes the fill 300 wide, with its centre at -350 and the handle
    // at its right end, -200.
    EXPECT_NEAR(fill->Size().x, 300, 1e-3);
    EXPECT_NEAR(RectOf(*fill).center.x, -500 + 150, 1e-3);  // grows from the left edge
    EXPECT_NEAR(handle->WorldPosition().x, -500 + 300, 1e-3);
}

TEST_F(WidgetsTest, TextIsRenderedOnceAtItsPixelSizeAndAligned) {
    canvas->SetScreenSize(2160, 3840);  // scale factor 2: the text is rasterised twice as big
    SceneObject* o = scene.CreateObject("label", top);
    o->SetSize({600, 200});
    Text* text = o->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("Moves");
    text->SetAlign(Text::Align::Left);
    text->SetColor({1, 0, 0, 0.5f});

    // Builds a fresh list on each call, so a picture that stays the same comes from the text and
    // not from the list. The empty quad avoids indexing into an empty list after a failed check.
    auto draw = [&] {
        DrawList list;
        list.SetView(canvas->ScaleFactor(), canvas->PixelWidth(), canvas->PixelHeight());
        list.AddTree(o);
        EXPECT_EQ(list.Size(), 1u);
        return list.Size() ? list.Quads()[0] : DrawQuad{};
    };
    DrawQuad first = draw();
    ASSERT_NE(first.picture, nullptr);
    // Font size 40 at scale 2 is 80 pixels. The margin of 16 leaves room for fonts with another
    // line height.
    EXPECT_NEAR(first.picture->height, 80 * 1.17, 80 * 0.2);       // the font's line height at 80 px
    EXPECT_NEAR(first.size.y, first.picture->height / 2.f, 1e-3);  // one picture pixel per screen pixel
    // The box is 600 wide around 0, so its edges are at -300 and 300.
    EXPECT_NEAR(first.center.x - first.size.x / 2, -300, 1e-3);    // starts at the left edge
    EXPECT_NEAR(first.center.y, 0, 1e-3);
    EXPECT_EQ(first.tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(draw().picture, first.picture);  // cached

    text->SetAlign(Text::Align::Right);
    // The words haven't changed, so the width of the first quad still holds.
    EXPECT_NEAR(draw().center.x + first.size.x / 2, 300, 1e-3);
    text->SetText("Moves\n12");
    DrawQuad twoLines = draw();
    EXPECT_NE(twoLines.picture, first.picture);
    EXPECT_NEAR(twoLines.picture->height, 2 * first.picture->height, 2);
    // The widest line sets the width, and "12" is narrower than "Moves".
    EXPECT_EQ(twoLines.picture->width, first.picture->width);
    text->SetAlign(Text::Align::Left);  // the lines move against each other
    // With lines of unequal length the alignment is part of the picture itself, so it has to be
    // drawn again.
    EXPECT_NE(draw().picture, twoLines.picture);
    text->SetText("");
    DrawList list;
    list.AddTree(o);
    EXPECT_EQ(list.Size(), 0u);
}

// The idle main loop redraws only a dirty scene: widgets left alone must not dirty it.
TEST_F(WidgetsTest, WidgetsLeftAloneAskForNoRedraw) {
    SceneObject* bar = Box("bar", {0, 0}, {1000, 40});
    Box("Fill", {0, 0}, {10, 40}, bar);
    Box("Handle", {0, 0}, {40, 40}, bar);
    Slider* slider = bar->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->SetValue(7);
    Box("button", {0, 300}, {200, 100})->AddComponent<Button>();
    scene.CreateObject("label", top)->AddComponent<Text>()->SetText("Score");
    // Takes the button through darkening and back first, so that the quiet steps also cover a
    // button that has been used.
    Press({0, 300}, {0, 300});
    // Lets the changes made so far settle before the mark is cleared; from then on nothing has a
    // reason to set it.
    for (int i = 0; i < 3; ++i) scene.Step(0.016f);
    scene.ClearDirty();
    for (int i = 0; i < 3; ++i) scene.Step(0.016f);
    DrawList list;
    // Collecting the quads is covered too: drawing must not itself ask for another redraw.
    list.AddTree(scene.Root());
    EXPECT_FALSE(scene.IsDirty());
    EXPECT_EQ(slider->Value(), 7);
}

}  // namespace
