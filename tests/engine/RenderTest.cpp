// The canvas mapping, what the tree draws and in which order, and the renderer's pixels
// and texture cache (software renderer into a surface: no display involved).
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

PicturePtr SolidPicture(int w, int h, std::uint32_t pixel) {
    auto p = std::make_shared<Picture>(w, h);
    std::fill(p->pixels.begin(), p->pixels.end(), pixel);
    return p;
}

struct CanvasCase {
    int width, height;
    float scaleFactor;
    Vec2 canvasSize;
};

TEST(CanvasTest, ScaleFactorFitsTheReferenceAndMapsBothWays) {
    const CanvasCase cases[] = {
        {1080, 1920, 1.f, {1080, 1920}},           {540, 960, 0.5f, {1080, 1920}},
        {2160, 1920, 1.f, {2160, 1920}},  // wide: the height decides
        {1080, 3840, 1.f, {1080, 3840}},  // tall: the width decides
        {1536, 2048, 2048.f / 1920, {1440, 1920}},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Scene scene;
        SceneObject* top = scene.CreateObject("Canvas");
        Canvas* canvas = top->AddComponent<Canvas>();
        // A child anchored to the top edge, 50 units below it, follows the screen's shape.
        SceneObject* bar = top->AddChild("Bar");
        bar->SetAnchor({0.5f, 1});
        bar->SetAnchoredPosition({0, -50});
        canvas->SetScreenSize(c.width, c.height);

        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scaleFactor);
        ExpectNear(top->Size(), c.canvasSize, 0.01f);
        ExpectNear(canvas->WorldToScreen({0, 0}), {c.width / 2.f, c.height / 2.f});
        ExpectNear(canvas->WorldToScreen({100, 100}),
                   {c.width / 2.f + 100 * c.scaleFactor, c.height / 2.f - 100 * c.scaleFactor});
        ExpectNear(canvas->WorldToScreen(bar->WorldPosition().XY()), {c.width / 2.f, 50 * c.scaleFactor},
                   0.01f);
        for (Vec2 p : {Vec2{0, 0}, Vec2{c.width - 1.f, 7}, Vec2{13, c.height - 1.f}})
            ExpectNear(canvas->WorldToScreen(canvas->ScreenToWorld(p)), p, 0.01f);
        EXPECT_EQ(Canvas::Main(), canvas);
    }
}

TEST(DrawListTest, DrawsActiveLiveObjectsDepthFirstInSiblingOrder) {
    Scene scene;
    auto addImage = [&](const char* name, SceneObject* parent, float tag) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->AddComponent<Image>()->SetColor({tag, 0, 0, 1});
        return o;
    };
    SceneObject* a = addImage("a", nullptr, 0.1f);
    addImage("a1", a, 0.2f);
    SceneObject* hidden = addImage("hidden", a, 0.9f);
    addImage("underHidden", hidden, 0.9f);
    hidden->SetActive(false);
    addImage("a2", a, 0.3f);
    SceneObject* b = addImage("b", nullptr, 0.4f);
    SceneObject* disabled = addImage("disabled", b, 0.9f);
    disabled->GetComponent<Image>()->SetEnabled(false);
    addImage("underDisabled", disabled, 0.5f);  // a disabled graphic hides only itself
    SceneObject* gone = addImage("gone", b, 0.9f);
    scene.Destroy(gone);  // not live at once, though still in the tree
    addImage("transparent", b, 0.9f)->GetComponent<Image>()->SetColor({0.9f, 0, 0, 0});
    a->SetSiblingIndex(1);  // b now draws before a

    DrawList list;
    list.AddTree(scene.Root());
    std::vector<float> order;
    for (const DrawQuad& q : list.Quads()) order.push_back(q.tint.r);
    EXPECT_EQ(order, (std::vector<float>{0.4f, 0.5f, 0.1f, 0.2f, 0.3f}));
}

TEST(DrawListTest, ImageFillsItsRectangleWithPivotScaleRotationAndAspect) {
    Scene scene;
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetLocalScale({2, 2, 1});
    parent->SetAnchoredPosition({10, 20});
    SceneObject* o = scene.CreateObject("o", parent);
    o->SetPivot({0, 0});
    o->SetSize({100, 50});
    Image* image = o->AddComponent<Image>();

    DrawList list;
    list.AddTree(o);
    ASSERT_EQ(list.Size(), 1u);
    ExpectNear(list.Quads()[0].center, {10 + 100, 20 + 50});  // lower-left pivot, doubled
    ExpectNear(list.Quads()[0].size, {200, 100});
    EXPECT_EQ(list.Quads()[0].picture, nullptr);

    // A 2:1 picture kept in proportion inside a square; mirrored by a negative scale.
    o->SetSize({100, 100});
    o->SetLocalScale({-1, 1, 1});
    o->SetLocalRotation(30);
    image->SetSprite(MakeSprite(SolidPicture(200, 100, 0xFFFFFFFF)));
    image->preserveAspect = true;
    list.Clear();
    list.AddTree(o);
    ASSERT_EQ(list.Size(), 1u);
    const DrawQuad& q = list.Quads()[0];
    ExpectNear(q.size, {200, 100});
    EXPECT_TRUE(q.flipX);
    EXPECT_FALSE(q.flipY);
    EXPECT_FLOAT_EQ(q.rotation, 30);
    ExpectNear(q.center, o->TransformPoint({50, 50}));
}

class RendererTest : public ::testing::Test {
protected:
    static constexpr int W = 64, H = 48;
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = std::make_unique<Renderer>(sdl);
        list.SetView(1, W, H);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    void Render() {
        renderer->Render(list);
        SDL_RenderFlush(sdl);
    }
    // Screen pixel as 0xAABBGGRR.
    std::uint32_t At(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[std::size_t(y) * surface->pitch / 4 + x];
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    DrawList list;
};

TEST_F(RendererTest, SolidsAndPicturesLandWhereTheViewPutsThem) {
    renderer->clearColor = Color::Black();
    // y up: a rectangle above the centre is drawn in the upper half of the surface.
    list.AddRect({0, 12}, {8, 8}, {1, 0, 0, 1});
    // A white picture tinted green at half strength over the left side.
    DrawQuad q;
    q.center = {-20, 0};
    q.size = {10, 10};
    q.picture = SolidPicture(4, 4, Picture::Pack(255, 255, 255, 255));
    q.tint = {0, 1, 0, 0.5f};
    list.Add(q);
    // Turned by 45 degrees, a square covers its centre but not its bounding box's corners.
    list.AddRect({20, 0}, {10, 10}, {0, 0, 1, 1}, 45);
    Render();

    EXPECT_EQ(At(W / 2, H / 2 - 12), Picture::Pack(255, 0, 0, 255));
    EXPECT_EQ(At(W / 2, H / 2 + 12), Picture::Pack(0, 0, 0, 255));
    std::uint32_t tinted = At(W / 2 - 20, H / 2);
    EXPECT_NEAR(int((tinted >> 8) & 0xFF), 128, 2);
    EXPECT_EQ(tinted & 0xFF, 0u);
    EXPECT_EQ(At(W / 2 + 20, H / 2), Picture::Pack(0, 0, 255, 255));
    EXPECT_EQ(At(W / 2 + 15, H / 2 - 5), Picture::Pack(0, 0, 0, 255));  // pixel centre 4.5, 4.5 off
}

TEST_F(RendererTest, TexturesAreMadeOnceAndDroppedWithTheirPicture) {
    PicturePtr picture = SolidPicture(8, 8, 0xFFFFFFFF);
    DrawQuad q;
    q.size = {8, 8};
    q.picture = picture;
    list.Add(q);
    list.Add(q);
    Render();
    Render();
    EXPECT_EQ(renderer->Uploads(), 1u);
    EXPECT_EQ(renderer->CachedTextures(), 1u);

    // A copy of a picture keeps its id but not its texture: it may be drawn differently.
    auto copy = std::make_shared<Picture>(*picture);
    std::fill(copy->pixels.begin(), copy->pixels.end(), Picture::Pack(255, 0, 0, 255));
    list.Clear();
    q.picture = copy;
    list.Add(q);
    picture.reset();
    Render();
    EXPECT_EQ(renderer->Uploads(), 2u);
    EXPECT_EQ(At(W / 2, H / 2), Picture::Pack(255, 0, 0, 255));

    list.Clear();
    copy.reset();
    q.picture.reset();
    Render();
    EXPECT_EQ(renderer->CachedTextures(), 0u);
}

TEST_F(RendererTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 6x6 picture: a red 2-pixel frame around a green middle.
    auto frame = std::make_shared<Picture>(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            frame->At(x, y) = (x < 2 || y < 2 || x >= 4 || y >= 4) ? Picture::Pack(255, 0, 0, 255)
                                                                   : Picture::Pack(0, 255, 0, 255);
    DrawQuad q;
    q.size = {40, 30};
    q.picture = frame;
    q.border = {2, 2, 2, 2};
    list.Add(q);
    Render();
    const int left = W / 2 - 20, top = H / 2 - 15;
    EXPECT_EQ(At(left, top), Picture::Pack(255, 0, 0, 255));
    EXPECT_EQ(At(left + 39, top + 29), Picture::Pack(255, 0, 0, 255));
    EXPECT_EQ(At(W / 2, top), Picture::Pack(255, 0, 0, 255));         // the edge stretched along
    EXPECT_EQ(At(left + 4, top + 4), Picture::Pack(0, 255, 0, 255));  // the frame stays 2 wide
    EXPECT_EQ(At(W / 2, H / 2), Picture::Pack(0, 255, 0, 255));
}

}  // namespace
