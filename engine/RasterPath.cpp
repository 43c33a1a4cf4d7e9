// Paths, their flattening into polygons, affine maps and paints: the geometry that the
// scan converter in Raster.cpp fills.
#include <algorithm>
#include <cmath>

#include "engine/Raster.h"

namespace engine {
namespace {


}  // namespace

// ---- Affine ----

Affine Affine::Rotate(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::operator*(const Affine& in) const {
    // The inner offset passes through the outer linear part before the outer offset is added, so
    // order matters: Scale(2) * Translate(3, 0) has e = 6, Translate(3, 0) * Scale(2) has e = 3.
    return {a * in.a + c * in.b, b * in.a + d * in.b,     a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.e + c * in.f + e, b * in.e + d * in.f + f};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane has no inverse; the result is then the all-zero map, which
    // sends every point to the origin, and the caller gets no other sign of it.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float k = 1.f / det;
    Affine r{d * k, -b * k, -c * k, a * k, 0, 0};
    // The offset is chosen so that the inverse takes (e, f) back to the origin; it needs the
    // linear part of r filled in first.
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

// The determinant is the area factor and its root the length factor: Scale(4, 1) gives 2. fabs
// lets mirrored maps through.
float Affine::MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// ---- Path ----

Path& Path::MoveTo(Vec2 p) {
    verbs.push_back(Verb::Move);
    points.push_back(p);
    open_ = true;
    return *this;
}

Path& Path::LineTo(Vec2 p) {
    // Without an open contour the point only starts one, so no segment leads to it from the
    // contour before.
    if (!open_) return MoveTo(p);
    verbs.push_back(Verb::Line);
    points.push_back(p);
    return *this;
}

Path& Path::QuadTo(Vec2 control, Vec2 p) {
    // Unlike LineTo, a curve without an open contour starts at the last stored point, which after
    // Close is the last one added, not the contour's start.
    if (!open_) MoveTo(points.empty() ? control : points.back());
    verbs.push_back(Verb::Quad);
    points.push_back(control);
    points.push_back(p);
    return *this;
}

Path& Path::CubicTo(Vec2 control1, Vec2 control2, Vec2 p) {
    if (!open_) MoveTo(points.empty() ? control1 : points.back());
    verbs.push_back(Verb::Cubic);
    points.push_back(control1);
    points.push_back(control2);
    points.push_back(p);
    return *this;
}

Path& Path::Close() {
    // Closing twice, or closing an empty path, adds nothing, so the Add methods can call this
    // freely before they start.
    if (open_) verbs.push_back(Verb::Close);
    open_ = false;
    return *this;
}

Path& Path::ArcTo(Vec2 centre, float rx, float ry, float a0, float a1) {
    auto at = [&](float angle) {
        return Vec2{centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)};
    };
    Vec2 start = at(a0);
    if (!open_) {
        MoveTo(start);
    } else if (Vec2::Distance(points.back(), start) > 1e-5f) {
        LineTo(start);
    }
    float sweep = a1 - a0;
    // One cubic per quarter turn at most. The small slack keeps rounding from adding a piece: a
    // full turn gives 4, not 5. A zero sweep still gives 1.
    int n = std::max(1, int(std::ceil(std::fabs(sweep) / (PI / 2) - 1e-4f)));
    float step = sweep / n;
    // Control arm of a cubic matching a circular arc of angle `step`.
    float k = 4.f / 3.f * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        float t0 = a0 + step * i, t1 = t0 + step;
        Vec2 p0 = at(t0), p3 = at(t1);
        // The control points lie along the tangents, forward from p0 and back from p3. For a
        // quarter turn k is about 0.552. A falling angle makes step and k negative, which turns
        // both arms round.
        Vec2 c1{p0.x - k * rx * std::sin(t0), p0.y + k * ry * std::cos(t0)};
        Vec2 c2{p3.x + k * rx * std::sin(t1), p3.y - k * ry * std::cos(t1)};
        CubicTo(c1, c2, p3);
    }
    return *this;
}

Path& Path::AddRect(float x, float y, float w, float h) {
    // Ends any contour still open, so that the rectangle does not join it. With positive sizes the
    // corners run clockwise on screen, as in AddRoundRect and AddEllipse, so overlapping shapes
    // add up under the NonZero rule.
    Close();
    MoveTo({x, y}).LineTo({x + w, y}).LineTo({x + w, y + h}).LineTo({x, y + h});
    return Close();
}

Path& Path::AddRoundRect(float x, float y, float w, float h, float radius) {
    // Limits the corners to half the shorter side: a 100 x 20 rectangle with radius 30 gets 10.
    float r = std::min({radius, w / 2, h / 2});
    if (r <= 0) return AddRect(x, y, w, h);
    Close();
    MoveTo({x + r, y});
    // Only the corners are spelled out; the straight sides are the lines ArcTo adds to reach the
    // start of each next arc.
    ArcTo({x + w - r, y + r}, r, r, -PI / 2, 0);
    ArcTo({x + w - r, y + h - r}, r, r, 0, PI / 2);
    ArcTo({x + r, y + h - r}, r, r, PI / 2, PI);
    ArcTo({x + r, y + r}, r, r, PI, PI * 1.5f);
    return Close();
}

Path& Path::AddEllipse(Vec2 centre, float rx, float ry) {
    Close();
    ArcTo(centre, rx, ry, 0, 2 * PI);
    return Close();
}

Path& Path::AddPolygon(const std::vector<Vec2>& corners) {
    if (corners.empty()) return *this;
    Close();
    MoveTo(corners[0]);
    for (std::size_t i = 1; i < corners.size(); ++i) LineTo(corners[i]);
    return Close();
}

Path& Path::Append(const Path& other, const Affine& map) {
    Close();
    verbs.insert(verbs.end(), other.verbs.begin(), other.verbs.end());
    for (const Vec2& p : other.points) points.push_back(map.Apply(p));
    // If the other path ends in an open contour, later segments carry on from it.
    open_ = other.open_;
    return *this;
}

Path Path::Transformed(const Affine& map) const {
    Path out = *this;
    for (Vec2& p : out.points) p = map.Apply(p);
    return out;
}

std::vector<std::vector<Vec2>> Path::Flatten(float tolerance, std::vector<bool>* closed) const {
    std::vector<std::vector<Vec2>> contours;
    std::vector<Vec2> current;
    // Stores the polyline gathered so far. Empty ones are skipped together with their flag, so
    // `closed` stays in step with the contours.
    auto finish = [&](bool isClosed) {
        if (current.size() >= 1) {
            contours.push_back(std::move(current));
            if (closed) closed->push_back(isClosed);
        }
        current.clear();
    };
    // The gap between chord and curve shrinks with the square of the segment count, hence the
    // root. `dd` is the control points' second difference; a quadratic strays by dd / 4 over one
    // chord, a cubic by at most 3/4 dd. With dd = 8, tolerance 0.25 and factor 0.25 the root is
    // 2.83, so 3 segments.
    auto segments = [&](float dd, float factor) {
        return std::clamp(int(std::ceil(std::sqrt(factor * dd / tolerance))), 1, 512);
    };
    // Chords cut inside a curve, and a shape would lose about 2/3 of the sag along its
    // whole outline (a small suit visibly thinner). So each inner point moves out by 2/3
    // of the sag of its chords: the polygon then straddles the curve, keeps its area and
    // strays from the curve by a third as much. The curve's own ends stay put (corners).
    std::vector<Vec2> onCurve, sag;
    auto addCurve = [&](int n, auto&& at) {
        onCurve.resize(std::size_t(n) + 1);
        sag.resize(std::size_t(n));
        for (int i = 0; i <= n; ++i) onCurve[i] = at(float(i) / float(n));
        for (int i = 0; i < n; ++i)
            sag[i] = at((float(i) + 0.5f) / float(n)) - (onCurve[i] + onCurve[i + 1]) * 0.5f;
        // A third of the sum of both neighbouring sags is two thirds of their average. The loop
        // starts at 1 because the curve's first point already ends the contour.
        for (int i = 1; i < n; ++i) current.push_back(onCurve[i] + (sag[i - 1] + sag[i]) * (1.f / 3.f));
        current.push_back(onCurve[n]);
    };
    // Index of the next unread point. Each case must advance it by exactly the number of points
    // its verb stored, or all later segments read the wrong ones.
    std::size_t pi = 0;
    for (Verb verb : verbs) {
        switch (verb) {
            case Verb::Move:
                finish(false);
                current.push_back(points[pi++]);
                break;
            case Verb::Line:
                current.push_back(points[pi++]);
                break;
            case Verb::Quad: {
                Vec2 p0 = current.empty() ? points[pi] : current.back();
                Vec2 c = points[pi], p1 = points[pi + 1];
                pi += 2;
                addCurve(segments((p0 - c * 2 + p1).Length(), 0.25f), [&](float t) {
                    float u = 1 - t;
                    return p0 * (u * u) + c * (2 * u * t) + p1 * (t * t);
                });
                break;
            }
            case Verb::Cubic: {
                Vec2 p0 = current.empty() ? points[pi] : current.back();
                Vec2 c1 = points[pi], c2 = points[pi + 1], p1 = points[pi + 2];
                pi += 3;
                // A cubic's second derivative blends linearly between these two differences, so
                // the larger one bounds the bend along the whole curve.
                float dd = std::max((p0 - c1 * 2 + c2).Length(), (c1 - c2 * 2 + p1).Length());
                addCurve(segments(dd, 0.75f), [&](float t) {
                    float u = 1 - t;
                    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t);
                });
                break;
            }
            case Verb::Close:
                finish(true);
                break;
        }
    }
    // The last contour may have no Close after it; if it had one, nothing is left to store.
    finish(false);
    return contours;
}

// ---- Paint ----

Paint Paint::Solid(Color c) {
    Paint p;
    p.color = c;
    return p;
}

Paint Paint::Linear(Vec2 from, Color c0, Vec2 to, Color c1) {
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from;
    p.p1 = to;
    // The end stops go in by rising t; `color` keeps its default white.
    p.stops = {{0, c0}, {1, c1}};
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return Radial(centre, Vec2{radius, radius}, inner, outer);
}

Paint Paint::Radial(Vec2 centre, Vec2 radii, Color inner, Color outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.p0 = centre;
    p.radii = radii;
    p.stops = {{0, inner}, {1, outer}};
    return p;
}

Paint& Paint::Stop(float t, Color c) {
    stops.push_back({t, c});
    return *this;
}

}  // namespace engine
