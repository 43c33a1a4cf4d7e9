/*
 * Draws shapes, strokes, gradients and pictures into small Picture buffers through Raster and
 * checks the pixels that result. Polygon fills are judged against a separate point sampler:
 * Winding decides one point, and Reference turns a grid of such points into the coverage of each
 * pixel. Other tests compare the summed alpha with an area known from geometry, or look at chosen
 * pixels just inside and outside an edge. Blend, clip and transform are state of the Raster, so a
 * test sets them before the fill they are to affect.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Raster.h"

using namespace engine;

namespace {


// Alpha is read from the top byte, then blue, green, and red in the lowest: 0x800000FF is red at
// alpha 128, which gives about 0.502 here.
float Alpha(const Picture& p, int x, int y) { return float(p.At(x, y) >> 24) / 255.f; }
int Red(std::uint32_t px) { return int(px & 0xFF); }
int Green(std::uint32_t px) { return int((px >> 8) & 0xFF); }
int Blue(std::uint32_t px) { return int((px >> 16) & 0xFF); }

// For opaque paint on a blank picture this is the inked area in pixels, a half-covered pixel
// counting about one half.
double AlphaSum(const Picture& p) {
    double sum = 0;
    for (std::uint32_t px : p.pixels) sum += double(px >> 24) / 255.0;
    return sum;
}

// Winding number of a point against polygons, by ray crossing: the independent reference.
int Winding(const std::vector<std::vector<Vec2>>& polys, float x, float y) {
    int w = 0;
    for (const auto& poly : polys) {
        for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
            Vec2 a = poly[i], b = poly[(i + 1) % n];
            // An end exactly at y counts as above the ray for both edges that share it, so a
            // corner is not counted twice. A horizontal edge never passes the test, which keeps
            // the division below from dividing by zero.
            if ((a.y <= y) != (b.y <= y)) {
                float cx = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                // Only crossings to the right of the point count. Inside a Square the ray meets
                // just the right edge, giving 1; from the left of it the two sides give 1 and -1,
                // so 0.
                if (cx > x) w += b.y > a.y ? 1 : -1;
            }
        }
    }
    return w;
}

// Coverage of every pixel by 32 x 32 point samples.
std::vector<float> Reference(const std::vector<std::vector<Vec2>>& polys, FillRule rule, int w, int h) {
    const int n = 32;
    std::vector<float> out(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int inside = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    // Samples sit at the centres of their cells, from 0.5/32 to 31.5/32 of the
                    // pixel, so none lies on a pixel's border.
                    int wn = Winding(polys, x + (i + 0.5f) / n, y + (j + 0.5f) / n);
                    // The middle of a pentagram has winding 2 or -2: filled by the nonzero rule,
                    // empty by the even-odd rule, which looks only at the lowest bit.
                    inside += rule == FillRule::NonZero ? wn != 0 : (wn & 1) != 0;
                }
            }
            out[std::size_t(y) * w + x] = float(inside) / float(n * n);
        }
    }
    return out;
}

// The first point is at the top, since y grows downward. With 5 points and a skip of 2 the corners
// are visited as 0, 2, 4, 1, 3, so the edges cross each other.
std::vector<Vec2> Star(Vec2 c, float r, int points, int skip) {
    std::vector<Vec2> star;
    for (int i = 0; i < points; ++i) {
        float a = -PI / 2 + 2 * PI * float(i * skip) / float(points);
        star.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return star;
}

// The corners run the same way round for every square, so where two overlap the winding is 2: a
// union under nonzero, a hole under even-odd.
std::vector<Vec2> Square(float x, float y, float s) {
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
}

struct CoverageCase {
    std::string name;
    std::vector<std::vector<Vec2>> polys;
    FillRule rule;
};

}  // namespace

// The exact-area scan against brute-force sampling, on shapes that exercise its parts:
// self-crossing edges (cut bands), both fill rules, holes, overlapping unions, edges
// ending inside rows, and shapes running off every side of the picture.
TEST(RasterCoverage, MatchesSupersampledReference) {
    const int w = 40, h = 36;
    const std::vector<CoverageCase> cases = {
        {"pentagram nonzero", {Star({20.3f, 18.6f}, 16.2f, 5, 2)}, FillRule::NonZero},
        {"pentagram evenodd", {Star({20.3f, 18.6f}, 16.2f, 5, 2)}, FillRule::EvenOdd},
        {"square hole evenodd", {Square(4.4f, 3.7f, 28), Square(12.1f, 11.6f, 10.3f)}, FillRule::EvenOdd},
        {"overlapping union", {Square(3.3f, 4.2f, 20), Square(13.8f, 12.9f, 19.5f)}, FillRule::NonZero},
        {"thin sliver", {{{2.2f, 30.1f}, {37.6f, 5.3f}, {38.1f, 6.4f}}}, FillRule::NonZero},
        {"off every edge",
         {{{-9.5f, 14.2f}, {21.7f, -6.1f}, {52.3f, 17.9f}, {18.4f, 47.6f}}},
         FillRule::NonZero},
        {"off left and right", {{{-30, 5.5f}, {70, 9.25f}, {70, 28.4f}, {-30, 31.6f}}}, FillRule::NonZero},
    };
    for (const CoverageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p(w, h);
        Raster r(p);
        Path path;
        // All polygons go into one path and one fill, because the rule must see their windings
        // together; separate fills could not make a hole.
        for (const auto& poly : c.polys) path.AddPolygon(poly);
        r.Fill(path, Paint::Solid(Color::White()), c.rule);
        std::vector<float> ref = Reference(c.polys, c.rule, w, h);
        double worst = 0, total = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double d = std::fabs(Alpha(p, x, y) - ref[std::size_t(y) * w + x]);
                worst = std::max(worst, d);
                total += d;
            }
        }
        // 32 x 32 samples are within about 1/32 of the true area on an edge pixel.
        EXPECT_LT(worst, 0.05) << c.name;
        // The mean catches a small error spread over many pixels that the limit on the worst one
        // lets through. Over 1440 pixels the total must stay below 5.76.
        EXPECT_LT(total / (w * h), 0.004) << c.name;
    }
}

TEST(RasterCoverage, CircleHasItsAreaAndSoftEdges) {
    Picture p(64, 64);
    Raster r(p);
    const float radius = 20;
    r.FillCircle({32.3f, 31.6f}, radius, Paint::Solid(Color::White()));
    EXPECT_NEAR(AlphaSum(p), PI * radius * radius, 0.01 * PI * radius * radius);
    // Counts pixels neither empty nor full. For radius 20 the rim's length is about 126, and the
    // bar below is 94.
    int partial = 0;
    for (std::uint32_t px : p.pixels) partial += (px >> 24) > 0 && (px >> 24) < 255;
    // Nearly every pixel the rim passes through is partly covered: about 2 pi r of them.
    EXPECT_GT(partial, int(1.5f * PI * radius));
    EXPECT_EQ(Alpha(p, 32, 32), 1.f);
    EXPECT_EQ(Alpha(p, 2, 2), 0.f);
}

TEST(RasterCoverage, RoundedRectangleHasClearCornersAndSolidSides) {
    Picture p(50, 70);
    Raster r(p);
    r.FillRoundRect(0, 0, 50, 70, 8, Paint::Solid(Color::White()));
    // Pixel (1, 1) is clear too: its nearest point to the corner circle's centre (8, 8) is (2, 2),
    // about 8.49 away and so outside the radius of 8.
    for (auto [x, y] : {std::pair{0, 0}, {49, 0}, {0, 69}, {49, 69}, {1, 1}})
        EXPECT_EQ(Alpha(p, x, y), 0.f) << x << "," << y;
    for (auto [x, y] : {std::pair{25, 0}, {0, 35}, {49, 35}, {25, 69}, {25, 35}})
        EXPECT_EQ(Alpha(p, x, y), 1.f) << x << "," << y;
    // The quarter circles cost exactly (4 - pi) r^2 of the rectangle.
    EXPECT_NEAR(AlphaSum(p), 50 * 70 - (4 - PI) * 64, 2.0);
}

TEST(RasterCompositing, TranslucentPaintsCombineOverStraightAlpha) {
    Picture p(4, 4);
    Raster r(p);
    r.FillPolygon(Square(0, 0, 4), Paint::Solid({1, 0, 0, 0.5f}));
    // Straight alpha: half-transparent red stays pure red, not darkened.
    EXPECT_EQ(p.At(1, 1), Picture::Pack(255, 0, 0, 128));
    // Half over half gives alpha 0.5 + 0.5 * 0.5 = 0.75, about 191. Red keeps 0.25 of that 0.75, a
    // third or 85, and blue has two thirds, 170.
    r.FillPolygon(Square(0, 0, 4), Paint::Solid({0, 0, 1, 0.5f}));
    std::uint32_t px = p.At(2, 2);
    EXPECT_NEAR(int(px >> 24), 191, 1);
    EXPECT_NEAR(Red(px), 85, 2);
    EXPECT_NEAR(Blue(px), 170, 2);
    EXPECT_EQ(Green(px), 0);
    r.SetBlend(Raster::Blend::Erase);
    r.FillPolygon(Square(0, 0, 2), Paint::Solid(Color::White()));
    EXPECT_EQ(p.At(1, 1) >> 24, 0u);
    EXPECT_EQ(p.At(3, 3), px);
}

TEST(RasterStroke, UnionOfJoinsNeverDoublesTranslucentInk) {
    // A zigzag with sharp and gentle turns, and a closed curve: overlapping pieces of a
    // stroke must not show as darker seams.
    Picture p(80, 60);
    Raster r(p);
    Path zigzag;
    zigzag.MoveTo({5, 50}).LineTo({20, 10}).LineTo({35, 50}).LineTo({50, 12}).QuadTo({70, 5}, {74, 50});
    // The circle crosses the zigzag and joins the same path, so one stroke call has to merge them
    // as well.
    zigzag.AddCircle({40, 32}, 9);
    r.Stroke(zigzag, 6, Paint::Solid({1, 1, 1, 0.5f}));
    int inked = 0;
    for (std::uint32_t px : p.pixels) {
        // Ink at 0.5 is stored as 128; a spot painted twice would reach about 191.
        EXPECT_LE(px >> 24, 128u);
        inked += (px >> 24) > 0;
    }
    // A blank picture would pass the limit above, so enough ink must be there too.
    EXPECT_GT(inked, 600);
}

TEST(RasterStroke, RingHasTheAreaOfItsWidth) {
    Picture p(80, 80);
    Raster r(p);
    Path circle;
    circle.AddCircle({40, 40}, 25);
    r.Stroke(circle, 4, Paint::Solid(Color::White()));
    // The ring lies between radii 23 and 27, and pi * (729 - 529) equals 2 pi * 25 * 4, about 628
    // pixels.
    EXPECT_NEAR(AlphaSum(p), 2 * PI * 25 * 4, 0.02 * 2 * PI * 25 * 4);
    EXPECT_EQ(Alpha(p, 40, 40), 0.f);  // the middle stays empty
    EXPECT_EQ(Alpha(p, 40, 15), 1.f);  // on the line
}

TEST(RasterStroke, StrokedRoundRectStaysInsideItsRectangle) {
    Picture p(30, 40);
    Raster r(p);
    // The 2-pixel line must fill rows 0 and 1. Centred on the rectangle's edge, it would lose half
    // its width outside and leave row 1 empty.
    r.StrokeRoundRect(0, 0, 30, 40, 5, 2, Paint::Solid(Color::White()));
    EXPECT_EQ(Alpha(p, 15, 0), 1.f);
    EXPECT_EQ(Alpha(p, 15, 1), 1.f);
    EXPECT_EQ(Alpha(p, 15, 2), 0.f);
    EXPECT_EQ(Alpha(p, 15, 20), 0.f);
    EXPECT_EQ(Alpha(p, 0, 0), 0.f);
}

TEST(RasterPaint, GradientsRunBetweenTheirEnds) {
    Picture p(101, 3);
    Raster r(p);
    // The ends are the centres of pixels 0 and 100, so those two take the exact end colours and
    // pixel 50 lies halfway.
    r.FillPolygon(Square(0, 0, 101), Paint::Linear({0.5f, 0}, {1, 0, 0, 1}, {100.5f, 0}, {0, 0, 1, 1}));
    EXPECT_EQ(p.At(0, 1), Picture::Pack(255, 0, 0, 255));
    EXPECT_EQ(p.At(100, 1), Picture::Pack(0, 0, 255, 255));
    EXPECT_NEAR(Red(p.At(50, 1)), 128, 2);
    EXPECT_NEAR(Blue(p.At(50, 1)), 128, 2);

    Picture q(41, 41);
    Raster rq(q);
    // Alpha falls evenly over 20 pixels from the centre of pixel 20: pixel 30 is 10 away and gets
    // one half, pixel 0 is 20 away and gets nothing.
    rq.FillPolygon(Square(0, 0, 41), Paint::Radial({20.5f, 20.5f}, 20, Color::White(), {1, 1, 1, 0}));
    EXPECT_GT(Alpha(q, 20, 20), 0.95f);
    EXPECT_NEAR(Alpha(q, 30, 20), 0.5f, 0.03f);
    EXPECT_EQ(Alpha(q, 0, 20), 0.f);
}

TEST(RasterPaint, TransformMapsShapesAndGradientsAlike) {
    Picture p(40, 40);
    Raster r(p);
    // The scale applies first: -1 becomes -10, then 10, and 1 becomes 30. The other order would
    // put the square off the picture.
    r.SetTransform(Affine::Translate(20, 20) * Affine::Scale(10));
    r.FillPolygon(Square(-1, -1, 2), Paint::Linear({-1, 0}, {1, 0, 0, 1}, {1, 0}, {0, 0, 1, 1}));
    EXPECT_EQ(Alpha(p, 10, 20), 1.f);
    EXPECT_EQ(Alpha(p, 9, 20), 0.f);
    EXPECT_EQ(Alpha(p, 29, 20), 1.f);
    EXPECT_EQ(Alpha(p, 30, 20), 0.f);
    // The centre of pixel 10 maps back to -0.95, only 2.5 per cent along the gradient. Had the
    // gradient's ends not been transformed, this pixel would already be blue.
    EXPECT_GT(Red(p.At(10, 20)), 230);
    EXPECT_GT(Blue(p.At(29, 20)), 230);
}

TEST(RasterClip, LimitsDrawingToTheClipShape) {
    Picture p(20, 20);
    Raster r(p);
    Path left;
    left.AddRect(0, 0, 10, 20);
    r.SetClip(left);
    r.FillPolygon(Square(0, 0, 20), Paint::Solid(Color::White()));
    EXPECT_EQ(Alpha(p, 5, 5), 1.f);
    EXPECT_EQ(Alpha(p, 15, 5), 0.f);
    r.ClearClip();
    r.FillPolygon(Square(0, 0, 20), Paint::Solid(Color::White()));
    EXPECT_EQ(Alpha(p, 15, 5), 1.f);
}

TEST(RasterBlit, TintsAndPlacesThePicture) {
    Picture src(8, 8);
    std::fill(src.pixels.begin(), src.pixels.end(), Picture::Pack(255, 255, 255, 255));
    Picture p(20, 20);
    Raster r(p);
    // The tint multiplies the white source, and 0.5 becomes 128. The target covers columns 4 to 11
    // and rows 6 to 13, so the empty pixels checked below lie just outside it.
    r.Blit(src, 4, 6, 8, 8, {1, 0.5f, 0, 0.5f});
    EXPECT_EQ(p.At(7, 9), Picture::Pack(255, 128, 0, 128));
    EXPECT_EQ(p.At(3, 9) >> 24, 0u);
    EXPECT_EQ(p.At(12, 9) >> 24, 0u);
    EXPECT_EQ(p.At(7, 5) >> 24, 0u);
}

TEST(RasterBlit, ShrinkingAveragesInsteadOfPickingPixels) {
    // A one-pixel checkerboard shrunk five times must come out an even grey; sampling
    // without averaging would give black or white blotches.
    Picture src(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            src.At(x, y) = (x + y) % 2 ? Picture::Pack(255, 255, 255, 255) : Picture::Pack(0, 0, 0, 255);
    Picture p(20, 20);
    Raster r(p);
    r.Blit(src, 0, 0, 20, 20);
    // A plain average of 5 x 5 source pixels holds 12 or 13 white ones, a grey of about 122 or
    // 133. The outer two pixels on each side are not checked.
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x) EXPECT_NEAR(Red(p.At(x, y)), 128, 20) << x << "," << y;
}

TEST(RasterBlit, DrawsOnlyTheChosenPart) {
    Picture src(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            src.At(x, y) = x < 5 ? Picture::Pack(255, 0, 0, 255) : Picture::Pack(0, 0, 255, 255);
    Picture p(10, 10);
    Raster r(p);
    // Five columns are stretched to ten, so the centre of pixel 0 falls at source x 5.25.
    // Smoothing must not reach into red column 4, or the blue there would be mixed.
    r.Blit(src, 0, 0, 10, 10, Color::White(), PixelRect{5, 0, 5, 10});
    EXPECT_EQ(p.At(0, 5), Picture::Pack(0, 0, 255, 255));
    EXPECT_EQ(p.At(9, 5), Picture::Pack(0, 0, 255, 255));
}

TEST(RasterBlur, SpreadsAlphaWithoutLosingItOrDarkeningColour) {
    Picture p(60, 60);
    Raster r(p);
    r.FillPolygon(Square(20, 20, 20), Paint::Solid({1, 0.5f, 0, 1}));
    double before = AlphaSum(p);
    // The blur changes the picture in place. The 20-pixel margin around the square leaves room for
    // the spread, so the alpha sum can be compared.
    Raster::BoxBlur(p, 4);
    EXPECT_NEAR(AlphaSum(p), before, 0.01 * before);
    EXPECT_GT(Alpha(p, 17, 30), 0.05f);  // it spread out...
    EXPECT_LT(Alpha(p, 30, 30), 1.01f);
    EXPECT_LT(Alpha(p, 21, 30), 0.9f);  // ...and softened the edge
    // A faint pixel keeps the colour of the shape: no grey fringe from empty neighbours.
    std::uint32_t faint = p.At(15, 30);
    // The colour of a fully transparent pixel would prove nothing, so the test stops here if the
    // blur did not reach this far.
    ASSERT_GT(faint >> 24, 0u);
    EXPECT_EQ(Red(faint), 255);
    EXPECT_NEAR(Green(faint), 128, 2);
}

TEST(RasterBounds, OpaqueBoundsFindTheInk) {
    Picture p(30, 20);
    EXPECT_TRUE(Raster::OpaqueBounds(p).Empty());
    p.At(4, 3) = Picture::Pack(0, 0, 0, 10);
    p.At(20, 15) = Picture::Pack(0, 0, 0, 200);
    // Even alpha 10 counts by default. Both end pixels are included: 20 - 4 + 1 = 17 wide and 15 -
    // 3 + 1 = 13 high.
    PixelRect all = Raster::OpaqueBounds(p);
    EXPECT_EQ(all.x, 4);
    EXPECT_EQ(all.y, 3);
    EXPECT_EQ(all.w, 17);
    EXPECT_EQ(all.h, 13);
    // A threshold of 100 drops the faint pixel, and the box shrinks to the single strong one.
    PixelRect strong = Raster::OpaqueBounds(p, 100);
    EXPECT_EQ(strong.x, 20);
    EXPECT_EQ(strong.w, 1);
}
