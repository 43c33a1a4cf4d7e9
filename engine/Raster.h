// Anti-aliased vector drawing into a Picture: paths of lines and bezier curves filled or
// stroked with a solid colour or a gradient, pictures drawn scaled and tinted, and a blur
// for soft shadows. The game's own pictures are drawn with this at the display's
// resolution, so none of them is ever scaled up from a small bitmap.
//
// Coverage is exact: each pixel row is cut into bands at the ends and crossings of the
// edges, and the area of the shape inside every pixel is added up trapezoid by
// trapezoid. That gives true anti-aliasing at any slope for the cost of one pass over
// the edges per row (supersampling would need 16 passes for 16 grey levels). Shapes are
// composited "over" the picture's straight-alpha pixels one at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Picture.h"

namespace engine {

// A 2-D affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Scale(float s) { return Scale(s, s); }
    static Affine Rotate(float radians);
    // `this` applied after `inner`.
    Affine operator*(const Affine& inner) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine Inverse() const;
    // The factor by which the map scales lengths on average (stroke widths, tolerances).
    float MeanScale() const;
};

// An outline in drawing units (y grows downwards, as in the picture): contours of lines,
// quadratic and cubic bezier segments. Arcs are stored as cubics, so a path stays exact
// under any affine map and is flattened only when it is drawn, at the final resolution.
struct Path {
    enum class Verb : std::uint8_t { Move, Line, Quad, Cubic, Close };
    std::vector<Verb> verbs;
    std::vector<Vec2> points;

    Path& MoveTo(Vec2 p);
    Path& LineTo(Vec2 p);
    Path& QuadTo(Vec2 control, Vec2 p);
    Path& CubicTo(Vec2 control1, Vec2 control2, Vec2 p);
    Path& Close();
    // Elliptic arc around `centre` from angle a0 to a1 (radians; with y down a growing
    // angle turns clockwise on screen). Starts a contour, or joins the open one by a line.
    Path& ArcTo(Vec2 centre, float rx, float ry, float a0, float a1);

    Path& AddRect(float x, float y, float w, float h);
    Path& AddRoundRect(float x, float y, float w, float h, float radius);
    Path& AddEllipse(Vec2 centre, float rx, float ry);
    Path& AddCircle(Vec2 centre, float r) { return AddEllipse(centre, r, r); }
    Path& AddPolygon(const std::vector<Vec2>& corners);
    Path& Append(const Path& other, const Affine& map = {});

    Path Transformed(const Affine& map) const;
    bool Empty() const { return verbs.empty(); }
    // Contours as polylines within `tolerance` of the curves; open contours are closed
    // implicitly when filled. `closed`, when given, receives which ones were closed.
    std::vector<std::vector<Vec2>> Flatten(float tolerance, std::vector<bool>* closed = nullptr) const;

private:
    bool open_ = false;
};

struct GradientStop {
    float t;
    Color color;
};

// What a shape is filled with. Gradient geometry is in drawing units, like the shapes.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color color{1, 1, 1, 1};
    Vec2 p0, p1;       // linear: t = 0 at p0, 1 at p1; radial: p0 is the centre
    Vec2 radii{1, 1};  // radial: t = 1 on this ellipse around p0
    std::vector<GradientStop> stops;

    static Paint Solid(Color c);
    static Paint Linear(Vec2 from, Color c0, Vec2 to, Color c1);
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
    static Paint Radial(Vec2 centre, Vec2 radii, Color inner, Color outer);
    // Adds a stop between the ends (keep t increasing).
    Paint& Stop(float t, Color c);
};

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round };

// Integer pixel rectangle.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Draws into one picture, which must outlive it. Not shared between threads.
class Raster {
public:
    enum class Blend { Over, Erase };

    explicit Raster(Picture& target);
    Picture& Target() { return target_; }

    // Drawing units to pixels for everything drawn from now on (shapes, gradients, blits
    // and clips). Identity by default: drawing units are pixels.
    void SetTransform(const Affine& map);
    const Affine& Transform() const { return transform_; }
    // Erase takes coverage times the paint's alpha away from the picture's alpha; it is
    // how holes and gaps are cut into shapes already drawn.
    void SetBlend(Blend mode) { blend_ = mode; }

    void Fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
    // A line of `width` drawing units centred on the path, with round joins.
    void Stroke(const Path& path, float width, const Paint& paint, LineCap cap = LineCap::Round);

    void FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    // The line lies inside the rectangle, so the outline never grows past it.
    void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, const Paint& paint);
    void FillCircle(Vec2 centre, float r, const Paint& paint);
    void FillEllipse(Vec2 centre, float rx, float ry, const Paint& paint);
    void FillPolygon(const std::vector<Vec2>& corners, const Paint& paint, FillRule rule = FillRule::NonZero);

    // Draws `source` mapped by `sourceToDrawing` (source pixels to drawing units), with
    // bilinear filtering, box-filtered when shrunk, multiplied by `tint` (alpha included).
    // The picture's edges are anti-aliased like a shape's; inside, it is sampled clamped.
    void Draw(const Picture& source, const Affine& sourceToDrawing, Color tint = Color::White());
    // Draws the `from` part of `source` (the whole picture when empty) into the rectangle;
    // nothing outside `from` is sampled.
    void Blit(const Picture& source, float x, float y, float w, float h, Color tint = Color::White(),
              PixelRect from = {});

    // Limits later drawing to the path's (anti-aliased) coverage, replacing any earlier
    // clip; ClearClip lifts it.
    void SetClip(const Path& path, FillRule rule = FillRule::NonZero);
    void ClearClip() { clip_.clear(); }

    // `passes` box blurs of the given radius in each direction: three come close to a
    // gaussian with sigma ~ radius. Colour is blurred premultiplied, so transparent pixels
    // do not bleed black into the edges.
    static void BoxBlur(Picture& picture, int radius, int passes = 3);
    // Smallest rectangle holding every pixel with alpha above `threshold` (0..255).
    static PixelRect OpaqueBounds(const Picture& picture, int threshold = 0);

private:
    struct Edge {
        float x0, y0, y1, dxdy;
        int dir;
    };
    struct BandEdge {
        float xa, dxdy;
        int dir;
    };
    using Contours = std::vector<std::vector<Vec2>>;
    // Calls onSpan(y, x0, x1, coverage) for runs of pixels of one coverage, left to right
    // in each row, where the contours (in pixels) cover anything.
    template <class OnSpan>
    void Scan(const Contours& contours, FillRule rule, OnSpan&& onSpan);
    void DrawRegion(const Picture& source, PixelRect region, const Affine& sourceToDrawing, Color tint);
    void ScanBand(float ya, float yb, FillRule rule);
    void Accumulate(float xTop, float xBottom, float signedHeight);
    void FillPixels(const Contours& contours, const Paint& paint, FillRule rule);
    Contours StrokeContours(const Path& path, float width, LineCap cap) const;
    float Tolerance() const;

    Picture& target_;
    Affine transform_;
    Affine inverse_;
    Blend blend_ = Blend::Over;
    std::vector<float> clip_;  // per pixel, empty when there is no clip
    std::vector<Edge> edges_;
    std::vector<int> active_;
    std::vector<BandEdge> band_;
    std::vector<float> cuts_, acc_;
    std::vector<int> touched_;          // cells of the accumulation row written to
    std::vector<std::uint8_t> marked_;  // whether a cell is in touched_
    float rowLeft_ = 0;
};

}  // namespace engine
