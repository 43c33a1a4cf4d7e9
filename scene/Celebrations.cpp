/*
 * Builds the celebration of a win from plain numbers: figures laid out in playing cards, and a row
 * of firework launchers. FigurePoints turns a figure's type into card positions, and MakeFigure
 * puts one card on each position in the same order, which matters because the Smile's wink finds
 * its eyes by index. FigureTemplates wraps MakeFigure in functions that build a new figure at each
 * call. Install hands those functions to Prefabs and connects the game's callbacks to the card
 * show and the rockets. It finds Prefabs and Game through Instance() and skips whichever is
 * absent, so it belongs after both are set up.
 */
#include "scene/Celebrations.h"

#include <cmath>

#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Timeline.h"
#include "fx/CardAnimated.h"
#include "flow/Game.h"
#include "fx/Rocket.h"
#include "ui/FinishPopUp.h"
#include "fx/Prefabs.h"
#include "scene/CardArt.h"
#include "scene/SceneKit.h"
#include "scene/TablePictures.h"

using engine::Vec2;
using Type = CardsAnimationManager::Type;

namespace celebrations {
namespace {

constexpr float PI = 3.14159265358979f;
// At this scale a card of 138 x 194 measures about 58 x 81 table units, which sets how closely the
// points of a figure can lie before its cards hide each other.
constexpr float CARD_SCALE = 0.42f;  // figure cards are small so that shapes read

// Spaces the cards evenly with both ends included: 6 cards from 0 to 300 lie 60 apart. Two lines
// that share a corner therefore each put a card on it. A single card goes to a, which also avoids
// dividing by zero.
void Line(std::vector<Vec2>& out, Vec2 a, Vec2 b, int cards) {
    for (int i = 0; i < cards; ++i) out.push_back(a + (b - a) * (cards == 1 ? 0.f : float(i) / float(cards - 1)));
}

// Angles are in radians, counter-clockwise from the right, since y grows upwards. Both ends get a
// card, so a closed ring has to stop short of a full turn or its last card would cover its first.
void Arc(std::vector<Vec2>& out, Vec2 centre, float r, float from, float to, int cards) {
    for (int i = 0; i < cards; ++i) {
        float a = from + (to - from) * (cards == 1 ? 0.f : float(i) / float(cards - 1));
        out.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
}

// Samples a closed heart curve whose x runs from -16 to 16, so dividing by 32 makes the figure
// size units wide. The tip is at y = -17: for size 700 that is about -372. Turning it upside down
// only flips the sign of y.
std::vector<Vec2> Heart(float size, int cards, bool upsideDown) {
    std::vector<Vec2> out;
    for (int i = 0; i < cards; ++i) {
        // Divides by cards, not by cards - 1 as Line does: the curve ends where it starts, so the
        // last step is left out and no point comes twice.
        float t = 2 * PI * float(i) / float(cards);
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        out.push_back({x * size / 32, (upsideDown ? -y : y) * size / 32});
    }
    return out;
}

// Letters drawn on a grid: '#' is a card.
void Glyphs(std::vector<Vec2>& out, const std::vector<const char*>& rows, Vec2 origin, float step) {
    // The origin is the top left cell and rows go downwards, hence the minus on y. Each row is
    // read up to its terminating zero, so rows may differ in length.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; rows[r][c]; ++c)
            if (rows[r][c] == '#') out.push_back({origin.x + float(c) * step, origin.y - float(r) * step});
}

}  // namespace

// The order of the points is part of the result: MakeFigure creates its cards in this order and
// addresses some of them by position. Adding points to the Smile means checking the index
// arithmetic there.
std::vector<Vec2> FigurePoints(Type type) {
    std::vector<Vec2> p;
    switch (type) {
        case Type::Heart:
            return Heart(700, 26, false);
        case Type::Spade:
            // The upturned heart has its tip at 17 * 640 / 32 = 340, and the lift of 60 brings it
            // to 400, leaving room below for the stem and the foot.
            p = Heart(640, 22, true);
            for (Vec2& v : p) v.y += 60;
            Line(p, {0, -260}, {0, -420}, 3);
            Line(p, {-110, -440}, {110, -440}, 3);
            return p;
        case Type::Diamond:
            Line(p, {0, 420}, {300, 0}, 6);
            Line(p, {300, 0}, {0, -420}, 6);
            Line(p, {0, -420}, {-300, 0}, 6);
            Line(p, {-300, 0}, {0, 420}, 6);
            return p;
        case Type::Club:
            // Nine cards over 0.92 of a turn are 41.4 degrees apart, and the gap left between the
            // last and the first is 28.8 degrees, so each leaf looks closed without a doubled
            // card.
            Arc(p, {0, 200}, 150, 0, 2 * PI * 0.92f, 9);
            Arc(p, {-190, -60}, 150, 0, 2 * PI * 0.92f, 9);
            Arc(p, {190, -60}, 150, 0, 2 * PI * 0.92f, 9);
            Line(p, {0, -160}, {0, -400}, 4);
            Line(p, {-120, -420}, {120, -420}, 3);
            return p;
        case Type::Crown:
        case Type::Castle:
            if (type == Type::Crown) {
                Line(p, {-340, -260}, {340, -260}, 8);                    // the band
                Line(p, {-340, -180}, {-340, 260}, 4);                    // the sides
                Line(p, {340, -180}, {340, 260}, 4);
                Line(p, {-340, 260}, {-170, 40}, 3);                      // the points
                Line(p, {-170, 40}, {0, 320}, 3);
                Line(p, {0, 320}, {170, 40}, 3);
                Line(p, {170, 40}, {340, 260}, 3);
                p.push_back({0, -100});                                   // a jewel
            } else {
                Line(p, {-380, -380}, {380, -380}, 8);                    // the ground
                Line(p, {-380, -300}, {-380, 300}, 5);                    // two towers
                Line(p, {380, -300}, {380, 300}, 5);
                Line(p, {-200, -300}, {-200, 300}, 5);
                Line(p, {200, -300}, {200, 300}, 5);
                for (float x : {-380.f, -290.f, -200.f, 200.f, 290.f, 380.f}) p.push_back({x, 380});  // battlements
                Line(p, {-110, 120}, {110, 120}, 3);                      // the wall between
                Arc(p, {0, -240}, 110, 0, PI, 5);                         // the gate
            }
            return p;
        case Type::Sword:
            Line(p, {0, 460}, {0, -140}, 8);                              // the blade
            Line(p, {-220, -200}, {220, -200}, 5);                        // the guard
            Line(p, {0, -270}, {0, -400}, 3);                             // the grip
            p.push_back({0, -470});                                       // the pommel
            return p;
        case Type::Packman:
            // The body runs from 30 to 330 degrees, which leaves the mouth open to the right, the
            // way the timeline moves the figure. The two lines below start at the centre and end
            // on the arc's ends.
            Arc(p, {0, 0}, 380, PI / 6, 2 * PI - PI / 6, 20);             // the body
            Line(p, {0, 0}, {380 * std::cos(PI / 6), 380 * std::sin(PI / 6)}, 3);   // the open mouth
            Line(p, {0, 0}, {380 * std::cos(PI / 6), -380 * std::sin(PI / 6)}, 3);
            p.push_back({40, 200});                                       // the eye
            return p;
        case Type::Smile:
            // 24 cards over 23/24 of a turn give steps of exactly 1/24, an even ring with no
            // overlap at the start.
            Arc(p, {0, 0}, 400, 0, 2 * PI * 23 / 24, 24);                 // the face
            p.push_back({-140, 130});                                     // the eyes
            p.push_back({140, 130});
            // From 207 to 333 degrees the arc passes through the lowest point of its circle, so
            // the mouth curves upwards at both ends.
            Arc(p, {0, 20}, 230, PI * 1.15f, PI * 1.85f, 7);              // the smile
            return p;
        case Type::YouWin: {
            std::vector<const char*> you = {"#...#..###..#...#", "#...#.#...#.#...#", ".#.#..#...#.#...#",
                                            "..#...#...#.#...#", "..#...#...#.#...#", "..#....###...###."};
            std::vector<const char*> win = {"#...#.###.#...#", "#...#..#..##..#", "#.#.#..#..#.#.#",
                                            "#.#.#..#..#..##", ".#.#..###.#...#"};
            // Rows of 17 cells have their middle in column 8, and the 15 cells of the second word
            // in column 7, so these origins centre both words on x = 0. The first word ends at y =
            // 330 - 5 * 52 = 70, clear of the second, which starts at -60.
            Glyphs(p, you, {-8 * 52.f, 330}, 52);
            Glyphs(p, win, {-7 * 52.f, -60}, 52);
            return p;
        }
    }
    // Reached only by a type without a case above; the result is then empty and MakeFigure makes a
    // figure without cards.
    return p;
}

engine::SceneObject* MakeFigure(engine::SceneObject* parent, Type type, TablePictures* pictures) {
    engine::SceneObject* root = kit::Object(parent, "CardShow", {0, 0}, {0, 0});
    // The figure stays inactive until its type, cards and timeline are filled in, so its manager
    // does not start on half a figure.
    root->SetActive(false);
    auto* manager = root->AddComponent<CardsAnimationManager>();
    manager->type = type;
    std::vector<Vec2> points = FigurePoints(type);
    // Each figure deals its own hand of faces: a red figure mostly red, and so on.
    int index = 0;
    for (Vec2 p : points) {
        engine::SceneObject* card = kit::Object(root, "FigureCard", p, {CardArt::CARD_WIDTH, CardArt::CARD_HEIGHT});
        card->SetLocalScale({CARD_SCALE, CARD_SCALE, 1});
        card->SetLocalRotation(float(engine::Random::Range(-12, 13)));
        auto* image = card->AddComponent<engine::Image>();
        // Red figures alternate hearts (2) and diamonds (1), black ones clubs (0) and spades (3),
        // and the others go through all four suits.
        int suit = (type == Type::Heart || type == Type::Diamond) ? 2 - (index % 2)
                   : (type == Type::Spade || type == Type::Club) ? 3 * (index % 2)
                                                                 : index % 4;
        // Steps of 5 through 13 numbers visit every number once before one repeats: 0, 5, 10, 2, 7
        // and so on. In a heart, index 3 has suit 1 and number 15 % 13 = 2, which is face 15.
        image->SetSprite(pictures->faces[std::size_t(suit * 13 + (index * 5) % 13)]);
        image->raycastTarget = false;
        card->AddComponent<engine::Rigidbody2D>();
        manager->cards.push_back(card->AddComponent<CardAnimated>());
        ++index;
    }
    if (type == Type::Packman || type == Type::Smile) {
        manager->timeline = root->AddComponent<engine::Timeline>();
        if (type == Type::Packman) {
            // It eats its way across the table, chomping.
            manager->timeline->AddTrack(root, engine::Timeline::Property::PositionX, {{0, -250}, {3, 250}});
            std::vector<engine::Timeline::Key> chomp;
            // Thirteen keys a quarter of a second apart end at 3 seconds, together with the move
            // across the table, and the last tilt equals the first (-12).
            for (int i = 0; i <= 12; ++i) chomp.push_back({i * 0.25f, (i % 2) ? 12.f : -12.f});
            manager->timeline->AddTrack(root, engine::Timeline::Property::Rotation, chomp);
        } else {
            // It beams: a pulse of the face, and a wink of both eyes.
            manager->timeline->AddTrack(root, engine::Timeline::Property::Scale,
                                        {{0, 1}, {0.6f, 1.12f}, {1.2f, 1}, {1.8f, 1.12f}, {2.4f, 1}, {4, 1}});
            // The last nine points are two eyes and seven mouth cards: 33 - 9 = 24 is the first
            // eye. The root's children are just the cards, in point order, so a point's index is
            // also its child's.
            std::size_t eyes = points.size() - 9;
            for (std::size_t e = eyes; e < eyes + 2; ++e)
                manager->timeline->AddTrack(root->Child(e), engine::Timeline::Property::ScaleY,
                                            {{0, CARD_SCALE}, {1.5f, CARD_SCALE}, {1.7f, 0.05f}, {1.9f, CARD_SCALE},
                                             {2.8f, CARD_SCALE}, {3.0f, 0.05f}, {3.2f, CARD_SCALE}});
        }
    }
    root->SetActive(true);
    return root;
}

std::vector<std::function<engine::SceneObject*(engine::SceneObject*)>> FigureTemplates(TablePictures* pictures) {
    std::vector<std::function<engine::SceneObject*(engine::SceneObject*)>> out;
    engine::Ref<TablePictures> ref(pictures);
    // The bound has to equal the number of figure types, as each t is cast straight to a Type.
    // Every template reads the card faces when it is called, so the pictures must still exist
    // then.
    for (int t = 0; t < 10; ++t)
        out.push_back([ref, t](engine::SceneObject* parent) { return MakeFigure(parent, Type(t), ref.Get()); });
    return out;
}

void MakeRockets(engine::SceneObject* parent, TablePictures* pictures) {
    static constexpr engine::Color COLOURS[] = {{1, 0.45f, 0.35f, 1}, {1, 0.85f, 0.3f, 1}, {0.45f, 0.8f, 1, 1},
                                                {0.7f, 1, 0.5f, 1},    {1, 0.55f, 0.9f, 1}};
    for (int i = 0; i < 5; ++i) {
        float x = -400 + 200 * float(i);
        // Multiplying by 3 modulo 5 shuffles the heights so that they don't rise like stairs: 760,
        // 1030, 850, 1120 and 940 from left to right. COLOURS is indexed by the same i, so another
        // launcher needs another colour.
        float height = 760 + 360 * float((i * 3) % 5) / 4.f;
        engine::SceneObject* launcher = kit::Object(parent, "Rocket", {x, 0}, {0, 0}, {0.5f, 0});
        launcher->SetActive(false);
        auto* trail = launcher->AddComponent<engine::ParticleSystem>();
        trail->settings.burstCount = 0;
        trail->settings.emissionRate = 90;
        // The trail stops emitting at 0.55 seconds, just before the burst at 0.6 and the glitter
        // at 0.65. These three times belong together: changing one alone breaks the illusion of a
        // single rocket.
        trail->settings.duration = 0.55f;
        trail->settings.lifetime = 0.45f;
        trail->settings.speedMin = 1300, trail->settings.speedMax = 1600;
        trail->settings.spreadDegrees = 8;
        trail->settings.gravity = -900;
        trail->settings.sizeStart = 22, trail->settings.sizeEnd = 4;
        trail->settings.sprite = pictures->spark;
        trail->SetColor({1, 0.9f, 0.7f, 1});
        auto* rocket = launcher->AddComponent<Rocket>();
        rocket->rocketMain = trail;

        engine::SceneObject* burst = kit::Object(launcher, "Burst", {0, height}, {0, 0});
        auto* bang = burst->AddComponent<engine::ParticleSystem>();
        bang->settings.burstCount = 110;
        bang->settings.startDelay = 0.6f;
        bang->settings.lifetime = 1.3f;
        bang->settings.speedMin = 220, bang->settings.speedMax = 720;
        bang->settings.gravity = -260;
        bang->settings.sizeStart = 50, bang->settings.sizeEnd = 10;
        bang->settings.sprite = pictures->star;
        bang->SetColor(COLOURS[i]);

        engine::SceneObject* sparks = kit::Object(launcher, "Sparks", {0, height}, {0, 0});
        auto* glitter = sparks->AddComponent<engine::ParticleSystem>();
        glitter->settings.burstCount = 60;
        glitter->settings.startDelay = 0.65f;
        glitter->settings.lifetime = 1.8f;
        glitter->settings.speedMin = 60, glitter->settings.speedMax = 260;
        glitter->settings.gravity = -200;
        glitter->settings.sizeStart = 14, glitter->settings.sizeEnd = 2;
        glitter->settings.sprite = pictures->spark;
        glitter->SetColor({1, 1, 0.85f, 1});
        launcher->SetActive(true);
    }
}

void Install(engine::SceneObject* canvasObject, TablePictures* pictures) {
    if (Prefabs* prefabs = Prefabs::Instance()) prefabs->animationManagers = FigureTemplates(pictures);
    engine::SceneObject* launchers = kit::Object(canvasObject, "Fireworks", {0, 0}, {0, 0}, {0.5f, 0});
    MakeRockets(launchers, pictures);
    if (Game* game = Game::Instance()) {
        game->onCelebrate = [] { Rocket::StartShooting(); };
        engine::Ref<engine::SceneObject> canvasRef(canvasObject);
        // The result waits for onShowEnded, so both branches must lead to it, at the end of the
        // show or at once. It has to hold a function, since calling an empty std::function throws.
        game->playCardShow = [canvasRef](std::function<void()> onShowEnded) {
            CardsAnimationManager* show = CardsAnimationManager::PlayRandomAnimation(canvasRef.Get());
            if (show)
                show->OnEnd(std::move(onShowEnded));
            else
                onShowEnded();  // no figure to show: straight to the result
        };
    }
    FinishPopUp::stopFireworks = [] { Rocket::StopShooting(); };
}

}  // namespace celebrations
