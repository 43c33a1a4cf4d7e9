// Ornaments that both the backgrounds and the backs use: the damask motif.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "scene/ArtShapes.h"
#include "scene/StoreArtKit.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Picture;
using engine::Raster;
using engine::Vec2;

namespace storeart {
namespace {

constexpr float PI = engine::PI;

// One line from pieces that end where the next begins.
std::vector<Vec2> Join(std::initializer_list<std::vector<Vec2>> pieces) {
    std::vector<Vec2> line;
    for (const auto& piece : pieces)
        for (Vec2 p : piece)
            if (line.empty() || Vec2::Distance(line.back(), p) > 0.01f) line.push_back(p);
    return line;
}

// The right half of the motif in its frame of 280 x 300 units (x = 0 the axis, y down);
// the left half is its mirror image. Each piece is filled on its own, so pieces that
// overlap never cancel out where their windings differ.
void DrawHalf(Raster& r, const Paint& ink, float side) {
    const Affine mirror = Affine::Scale(side, 1);
    auto fill = [&](const Path& p) { r.Fill(p.Transformed(mirror), ink); };
    // The great scroll: out from the foot of the stem, up the side, and curled in.
    // Pieces of one line are joined into one ribbon: two ribbons meeting edge to edge would
    // show a faint seam where their soft edges add up to less than solid.
    fill(Ribbon(Join({BezierPoints({4, 100}, {60, 112}, {120, 72}, {112, 10}, 24),
                      BezierPoints({112, 10}, {108, -40}, {70, -62}, {50, -42}, 24),
                      SpiralPoints({62, -34}, 14.4f, 5, -2.55f, -2.55f - 4.4f, 32)}),
                20, 4));
    // A smaller scroll inside it, off the stem and curled down.
    fill(Ribbon(Join({BezierPoints({4, 6}, {30, -6}, {66, 2}, {70, 30}, 20),
                      SpiralPoints({56, 34}, 14, 4, 0, 4.2f, 28)}),
                12, 3));
    // Acanthus leaves off the scroll, and leaves between the scroll and the stem.
    fill(PetalPath({104, 50}, 0.8f, 50, 18));
    fill(PetalPath({104, -22}, -0.85f, 44, 15));
    fill(PetalPath({6, 66}, -0.35f, 50, 13));
    fill(PetalPath({6, 88}, 0.25f, 32, 9));
    // The crown: a side petal curling out and down, and a shorter one inside it.
    fill(Ribbon(BezierPoints({4, -76}, {24, -112}, {60, -128}, {62, -98}, 24), 16, 4));
    fill(PetalPath({4, -80}, -PI / 2 + 0.45f, 50, 10));
    // The foot's side curls.
    fill(Ribbon(BezierPoints({2, 118}, {22, 118}, {40, 130}, {34, 148}, 16), 11, 3));
    // Beads trailing off the crown.
    for (Vec2 c : {Vec2{76, -128}, Vec2{90, -118}, Vec2{100, -104}}) {
        Path bead;
        bead.AddCircle(c, 4);
        fill(bead);
    }
}

}  // namespace

void DrawDamask(Raster& r, const Paint& ink) {
    DrawHalf(r, ink, 1);
    DrawHalf(r, ink, -1);
    // The axis: a stem, a pointed bud on it, the crown's tall petal, a drop at the foot.
    r.Fill(Ribbon(BezierPoints({0, 120}, {0, 60}, {0, 0}, {0, -34}, 8), 14, 9), ink);
    Path bud;
    bud.MoveTo({0, -20}).CubicTo({28, -34}, {22, -66}, {0, -84}).CubicTo({-22, -66}, {-28, -34}, {0, -20});
    r.Fill(bud.Close(), ink);
    r.Fill(PetalPath({0, -78}, -PI / 2, 70, 16), ink);
    r.Fill(PetalPath({0, 112}, PI / 2, 36, 12), ink);
}

engine::Picture DamaskTile(int pxW, int pxH) {
    Picture tile(std::max(1, pxW), std::max(1, pxH));
    Raster r(tile);
    const float scale = std::min(float(tile.width) / 280.f, float(tile.height) / 300.f);
    r.SetTransform(Affine::Translate(float(tile.width) / 2, float(tile.height) / 2) * Affine::Scale(scale));
    DrawDamask(r, Paint::Solid(Color::White()));
    return tile;
}

}  // namespace storeart
