#include "engine/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Flattening error in pixels before the chords are balanced about the curve (Flatten):
// facets this small do not show through anti-aliasing.
constexpr float TOLERANCE = 0.2f;
// Coverage below this is treated as empty (less than a tenth of a grey level).
constexpr float MIN_COVERAGE = 1.f / 2048.f;

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul ToPremul(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

inline std::uint8_t ToByte(float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Composites a premultiplied colour over a straight-alpha pixel.
[[gnu::always_inline]] inline void BlendOver(std::uint32_t& pixel, const Premul& s) {
    if (s.a >= 0.999f) {
        float k = 1.f / s.a;
        pixel = Picture::Pack(ToByte(s.r * k), ToByte(s.g * k), ToByte(s.b * k), 255);
        return;
    }
    constexpr float INV = 1.f / 255.f;
    if ((pixel >> 24) == 255) {
        // Over an opaque pixel (most of a card) the result stays opaque: no division.
        float keep = (1.f - s.a) * INV;
        pixel = Picture::Pack(ToByte(s.r + float(pixel & 0xFF) * keep),
                              ToByte(s.g + float((pixel >> 8) & 0xFF) * keep),
                              ToByte(s.b + float((pixel >> 16) & 0xFF) * keep), 255);
        return;
    }
    float da = float(pixel >> 24) * INV;
    float keep = da * (1.f - s.a);
    float oa = s.a + keep;
    if (oa <= 0.f) {
        pixel = 0;
        return;
    }
    float k = 1.f / oa;
    float r = (s.r + float(pixel & 0xFF) * INV * keep) * k;
    float g = (s.g + float((pixel >> 8) & 0xFF) * INV * keep) * k;
    float b = (s.b + float((pixel >> 16) & 0xFF) * INV * keep) * k;
    pixel = Picture::Pack(ToByte(r), ToByte(g), ToByte(b), ToByte(oa));
}

inline void BlendErase(std::uint32_t& pixel, float amount) {
    float da = float(pixel >> 24) / 255.f * (1.f - amount);
    pixel = (pixel & 0x00FFFFFFu) | (std::uint32_t(ToByte(da)) << 24);
}

// The colour of a paint at a point in drawing units; gradients read a 256-entry table
// built once per shape, so the per-pixel cost is one projection and one lookup.
class Sampler {
public:
    explicit Sampler(const Paint& paint) : paint_(paint) {
        if (paint.kind == Paint::Kind::Solid) {
            solid_ = ToPremul(paint.color);
            opaque_ = paint.color.a >= 1.f;
            solidPixel_ =
                Picture::Pack(ToByte(paint.color.r), ToByte(paint.color.g), ToByte(paint.color.b), 255);
            return;
        }
        std::vector<GradientStop> stops = paint.stops;
        std::stable_sort(stops.begin(), stops.end(), [](auto& l, auto& r) { return l.t < r.t; });
        for (int i = 0; i < 256; ++i) {
            float t = i / 255.f;
            Premul c;
            if (stops.empty()) {
                c = ToPremul(paint.color);
            } else if (t <= stops.front().t) {
                c = ToPremul(stops.front().color);
            } else if (t >= stops.back().t) {
                c = ToPremul(stops.back().color);
            } else {
                std::size_t k = 1;
                while (k < stops.size() && stops[k].t < t) ++k;
                const GradientStop& lo = stops[k - 1];
                const GradientStop& hi = stops[k];
                float u = hi.t > lo.t ? (t - lo.t) / (hi.t - lo.t) : 0.f;
                Premul a = ToPremul(lo.color), b = ToPremul(hi.color);
                c = {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u,
                     a.a + (b.a - a.a) * u};
            }
            table_[i] = c;
            opaque_ = opaque_ && c.a >= 1.f;
            packed_[i] =
                c.a > 0 ? Picture::Pack(ToByte(c.r / c.a), ToByte(c.g / c.a), ToByte(c.b / c.a), ToByte(c.a))
                        : 0;
        }
        Vec2 d = paint.p1 - paint.p0;
        float len2 = d.x * d.x + d.y * d.y;
        dir_ = len2 > 0 ? d / len2 : Vec2{0, 0};
        invRadii_ = {paint.radii.x > 0 ? 1.f / paint.radii.x : 0.f,
                     paint.radii.y > 0 ? 1.f / paint.radii.y : 0.f};
    }
    bool IsSolid() const { return paint_.kind == Paint::Kind::Solid; }
    const Premul& Solid() const { return solid_; }
    // Whether every colour of the paint is opaque, and then the pixel at full coverage.
    bool IsOpaque() const { return opaque_; }
    std::uint32_t PixelAt(Vec2 p) const { return IsSolid() ? solidPixel_ : packed_[Index(p)]; }
    const Premul& At(Vec2 p) const { return table_[Index(p)]; }

private:
    int Index(Vec2 p) const {
        float t;
        Vec2 q = p - paint_.p0;
        if (paint_.kind == Paint::Kind::Linear) {
            t = q.x * dir_.x + q.y * dir_.y;
        } else {
            float u = q.x * invRadii_.x, v = q.y * invRadii_.y;
            t = std::sqrt(u * u + v * v);
        }
        return int(std::clamp(t, 0.f, 1.f) * 255.f + 0.5f);
    }

    const Paint& paint_;
    Premul solid_;
    bool opaque_ = true;
    std::uint32_t solidPixel_ = 0;
    std::array<Premul, 256> table_{};
    std::array<std::uint32_t, 256> packed_{};
    Vec2 dir_, invRadii_;
};

std::vector<Vec2> CirclePolygon(Vec2 c, float r) {
    float ratio = std::clamp(1.f - TOLERANCE / std::max(r, 1e-3f), -1.f, 1.f);
    int n = std::clamp(int(std::ceil(PI / std::max(std::acos(ratio), 1e-3f))), 8, 256);
    std::vector<Vec2> poly(n);
    for (int i = 0; i < n; ++i) {
        float a = 2 * PI * i / n;
        poly[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    return poly;
}

}  // namespace

// ---- Raster ----

Raster::Raster(Picture& target) : target_(target) {}

void Raster::SetTransform(const Affine& map) {
    transform_ = map;
    inverse_ = map.Inverse();
}

float Raster::Tolerance() const { return TOLERANCE; }

// Adds to the accumulation row the signed area that lies right of a line crossing a band
// of height |d| from x = xt (top) to x = xb (bottom): after a running sum over the row,
// each pixel holds d times the part of it right of the line. Contributions left of the
// row are folded into its first cell (they reach every pixel), those right of it dropped.
void Raster::Accumulate(float xt, float xb, float d) {
    float* acc = acc_.data();
    const int size = int(acc_.size());
    // Touched cells are listed once each, so a row costs its edges, not its width.
    auto touch = [&](int i) {
        if (!marked_[i]) marked_[i] = 1, touched_.push_back(i);
    };
    auto add = [&](int i, float v) {
        if (i >= size) return;
        i = std::max(i, 0);
        acc[i] += v;
        touch(i);
    };
    float xl = std::min(xt, xb) - rowLeft_, xr = std::max(xt, xb) - rowLeft_;
    float xlFloor = std::floor(xl), xrCeil = std::ceil(xr);
    int li = int(xlFloor), ri = int(xrCeil);
    if (ri <= li + 1) {
        float mid = 0.5f * (xt + xb) - rowLeft_ - xlFloor;
        add(li, d - d * mid);
        add(li + 1, d * mid);
        return;
    }
    float s = 1.f / (xr - xl);
    float x0f = xl - xlFloor;
    float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
    float x1f = xr - xrCeil + 1;
    float am = 0.5f * s * x1f * x1f;
    add(li, d * a0);
    if (ri == li + 2) {
        add(li + 1, d * (1 - a0 - am));
    } else {
        float a1 = s * (1.5f - x0f);
        add(li + 1, d * (a1 - a0));
        for (int i = std::max(li + 2, 0); i < std::min(ri - 1, size); ++i) acc[i] += d * s, touch(i);
        if (li + 2 < 0) acc[0] += d * s * float(std::min(ri - 1, 0) - (li + 2));
        float a2 = a1 + float(ri - li - 3) * s;
        add(ri - 1, d * (1 - a2 - am));
    }
    add(ri, d * am);
}

// One horizontal band of a row in which no edge starts or ends. The edges are ordered by
// x; where two of them cross inside the band it is cut there, so every piece is a set of
// trapezoids whose coverage is added exactly.
void Raster::ScanBand(float ya, float yb, FillRule rule) {
    band_.clear();
    for (int i : active_) {
        const Edge& e = edges_[i];
        if (e.y0 <= ya + 1e-6f && e.y1 >= yb - 1e-6f)
            band_.push_back({e.x0 + (ya - e.y0) * e.dxdy, e.dxdy, e.dir});
    }
    if (band_.empty()) return;
    // Positions closer than EPS pixels count as equal: coordinates of a few hundred pixels
    // carry rounding noise near 1e-5, which must not pass for crossings.
    constexpr float EPS = 1e-4f;
    auto before = [](const BandEdge& l, const BandEdge& r) {
        return l.xa < r.xa - EPS || (l.xa <= r.xa + EPS && l.dxdy < r.dxdy);
    };
    // Each cut passes at least one crossing, and n edges cross at most n(n-1)/2 times; the
    // cap is only a guard, past which the rest of the band is added as it stands.
    const int cap = int(band_.size() * band_.size()) / 2 + 16;
    for (int pass = 0; yb - ya > 1e-6f; ++pass) {
        for (std::size_t i = 1; i < band_.size(); ++i) {
            BandEdge e = band_[i];
            std::size_t j = i;
            while (j > 0 && before(e, band_[j - 1])) band_[j] = band_[j - 1], --j;
            band_[j] = e;
        }
        float h = yb - ya, cut = yb;
        if (pass < cap) {
            for (std::size_t i = 1; i < band_.size(); ++i) {
                const BandEdge& l = band_[i - 1];
                const BandEdge& r = band_[i];
                float closing = l.dxdy - r.dxdy;
                if (closing > 0 && l.xa + l.dxdy * h > r.xa + r.dxdy * h + EPS)
                    cut = std::min(cut, ya + std::max((r.xa - l.xa) / closing, EPS));
            }
        }
        float hc = cut - ya;
        int wind = 0;
        const BandEdge* entry = nullptr;
        for (const BandEdge& e : band_) {
            bool was = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
            wind += e.dir;
            bool is = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
            if (!was && is) {
                entry = &e;
            } else if (was && !is && entry) {
                Accumulate(entry->xa, entry->xa + entry->dxdy * hc, hc);
                Accumulate(e.xa, e.xa + e.dxdy * hc, -hc);
            }
        }
        // Still inside after the last edge: its closing edges lay right of the picture.
        bool inside = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
        if (inside && entry) {
            const float beyond = rowLeft_ + float(acc_.size());
            Accumulate(entry->xa, entry->xa + entry->dxdy * hc, hc);
            Accumulate(beyond, beyond, -hc);
        }
        if (cut >= yb) break;
        for (BandEdge& e : band_) e.xa += e.dxdy * hc;
        ya = cut;
    }
}

template <class OnSpan>
void Raster::Scan(const Contours& contours, FillRule rule, OnSpan&& onSpan) {
    const int width = target_.width, height = target_.height;
    edges_.clear();
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const auto& poly : contours) {
        std::size_t n = poly.size();
        if (n < 3) continue;
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 a = poly[i], b = poly[(i + 1) % n];
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
            if (a.y == b.y) continue;
            // Edges right of the picture change no visible winding and are dropped; those
            // left of it count for every pixel, so they become plain verticals at x = -1,
            // which cross nothing (a lattice drawn past the edges stays cheap).
            if (std::min(a.x, b.x) >= float(width)) continue;
            if (std::max(a.x, b.x) <= 0) a.x = b.x = -1;
            if (a.y < b.y) {
                edges_.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), 1});
            } else {
                edges_.push_back({b.x, b.y, a.y, (a.x - b.x) / (a.y - b.y), -1});
            }
        }
    }
    if (edges_.empty()) return;
    int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height, int(std::ceil(maxY)));
    int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(width, int(std::ceil(maxX)));
    if (y0 >= y1 || x0 >= x1) return;
    std::sort(edges_.begin(), edges_.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

    const int span = x1 - x0;
    rowLeft_ = float(x0);
    acc_.assign(std::size_t(span) + 1, 0.f);
    marked_.assign(acc_.size(), 0);
    touched_.clear();
    active_.clear();
    std::size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        const float top = float(y), bottom = float(y + 1);
        while (next < edges_.size() && edges_[next].y0 < bottom) active_.push_back(int(next++));
        std::erase_if(active_, [&](int i) { return edges_[i].y1 <= top; });
        if (active_.empty()) continue;
        // Keep the active edges in x order (they barely move from row to row, so this
        // insertion sort is close to linear); the bands below then start out sorted.
        const float middle = top + 0.5f;
        auto xAt = [&](int i) {
            const Edge& e = edges_[i];
            return e.x0 + (std::clamp(middle, e.y0, e.y1) - e.y0) * e.dxdy;
        };
        for (std::size_t i = 1; i < active_.size(); ++i) {
            int e = active_[i];
            float x = xAt(e);
            std::size_t j = i;
            while (j > 0 && xAt(active_[j - 1]) > x) active_[j] = active_[j - 1], --j;
            active_[j] = e;
        }
        // Bands between the ends of edges inside this row.
        cuts_.clear();
        cuts_.push_back(top);
        for (int i : active_) {
            const Edge& e = edges_[i];
            if (e.y0 > top && e.y0 < bottom) cuts_.push_back(e.y0);
            if (e.y1 > top && e.y1 < bottom) cuts_.push_back(e.y1);
        }
        cuts_.push_back(bottom);
        if (cuts_.size() > 2) std::sort(cuts_.begin(), cuts_.end());
        for (std::size_t i = 1; i < cuts_.size(); ++i) {
            if (cuts_[i] - cuts_[i - 1] > 1e-6f) ScanBand(cuts_[i - 1], cuts_[i], rule);
        }
        if (touched_.empty()) continue;
        // Running sum to coverage, visiting only the touched cells (cleared on the way):
        // between two of them the coverage stays what it was.
        std::sort(touched_.begin(), touched_.end());
        float run = 0;
        int from = touched_.front();
        for (int i : touched_) {
            float add = acc_[i];
            acc_[i] = 0;
            marked_[i] = 0;
            if (i >= span) continue;
            if (i > from) {
                float k = std::clamp(run, 0.f, 1.f);
                if (k >= MIN_COVERAGE) onSpan(y, x0 + from, x0 + i, k);
            }
            run += add;
            float k = std::clamp(run, 0.f, 1.f);
            if (k >= MIN_COVERAGE) onSpan(y, x0 + i, x0 + i + 1, k);
            from = i + 1;
        }
        touched_.clear();
        // Past the last cell the sum is back to zero, unless the shape runs off the right.
        float k = std::clamp(run, 0.f, 1.f);
        if (from < span && k >= MIN_COVERAGE) onSpan(y, x0 + from, x1, k);
    }
}

void Raster::FillPixels(const Contours& contours, const Paint& paint, FillRule rule) {
    Sampler sampler(paint);
    const int width = target_.width;
    const bool clipped = !clip_.empty();
    const bool erase = blend_ == Blend::Erase;
    // Opaque paint fully covering a pixel replaces it: the common case inside shapes.
    const bool opaque = !erase && sampler.IsOpaque();
    const Vec2 step{inverse_.a, inverse_.b};  // one pixel to the right, in drawing units
    Scan(contours, rule, [&](int y, int x0, int x1, float cover) {
        std::uint32_t* row = target_.pixels.data() + std::size_t(y) * width;
        const float* clipRow = clipped ? clip_.data() + std::size_t(y) * width : nullptr;
        Vec2 at = inverse_.Apply({float(x0) + 0.5f, float(y) + 0.5f});
        if (opaque && !clipRow && cover >= 1.f) {
            if (sampler.IsSolid()) {
                std::fill(row + x0, row + x1, sampler.PixelAt(at));
            } else {
                for (int x = x0; x < x1; ++x, at += step) row[x] = sampler.PixelAt(at);
            }
            return;
        }
        for (int x = x0; x < x1; ++x, at += step) {
            float k = clipRow ? cover * clipRow[x] : cover;
            if (k < MIN_COVERAGE) continue;
            if (opaque && k >= 1.f) {
                row[x] = sampler.PixelAt(at);
                continue;
            }
            const Premul& c = sampler.IsSolid() ? sampler.Solid() : sampler.At(at);
            if (erase) {
                BlendErase(row[x], c.a * k);
            } else {
                BlendOver(row[x], {c.r * k, c.g * k, c.b * k, c.a * k});
            }
        }
    });
}

void Raster::Fill(const Path& path, const Paint& paint, FillRule rule) {
    FillPixels(path.Transformed(transform_).Flatten(Tolerance()), paint, rule);
}

Raster::Contours Raster::StrokeContours(const Path& path, float width, LineCap cap) const {
    // Each contour becomes the outline of its stroke: the line offset by half the width
    // on either side, rounded outside every turn and at round caps. Inside a turn the two
    // offsets simply cross; the small loop that makes winds the same way as the outline,
    // so the non-zero fill keeps it. Far fewer edges and crossings than a union of a quad
    // per segment and a disc per joint.
    std::vector<bool> closed;
    auto lines = path.Transformed(transform_).Flatten(Tolerance(), &closed);
    const float hw = width * transform_.MeanScale() * 0.5f;
    Contours out;
    if (hw <= 0) return out;
    const float arcStep = std::max(2 * std::acos(std::clamp(1.f - TOLERANCE / hw, -1.f, 1.f)), 0.05f);
    auto normal = [&](Vec2 t) { return Vec2{-t.y, t.x} * hw; };
    auto angleOf = [](Vec2 v) { return std::atan2(v.y, v.x); };
    // Arc around `c` from angle a0 over `sweep` radians (a0 itself not added).
    auto arc = [&](std::vector<Vec2>& poly, Vec2 c, float a0, float sweep) {
        int steps = std::max(1, int(std::ceil(std::fabs(sweep) / arcStep)));
        for (int i = 1; i <= steps; ++i) {
            float a = a0 + sweep * float(i) / float(steps);
            poly.push_back({c.x + hw * std::cos(a), c.y + hw * std::sin(a)});
        }
    };
    // One side of the line walked in the order of `q`, offset to the walk's left.
    auto side = [&](const std::vector<Vec2>& q, bool loop, std::vector<Vec2>& poly) {
        const std::size_t n = q.size(), segs = loop ? n : n - 1;
        auto travel = [&](std::size_t i) {
            Vec2 d = q[(i + 1) % n] - q[i];
            return d / d.Length();
        };
        if (!loop) poly.push_back(q[0] + normal(travel(0)));
        for (std::size_t i = loop ? 0 : 1; i < (loop ? n : n - 1); ++i) {
            Vec2 in = travel((i + segs - 1) % segs), outDir = travel(i);
            Vec2 a = q[i] + normal(in), b = q[i] + normal(outDir);
            poly.push_back(a);
            if (in.x * outDir.y - in.y * outDir.x < 0) {
                float sweep = angleOf(b - q[i]) - angleOf(a - q[i]);
                if (sweep > PI) sweep -= 2 * PI;
                if (sweep < -PI) sweep += 2 * PI;
                arc(poly, q[i], angleOf(a - q[i]), sweep);
            } else {
                poly.push_back(b);
            }
        }
        if (!loop) {
            Vec2 last = travel(n - 2);
            poly.push_back(q[n - 1] + normal(last));
            // The cap turns half round the end, through the direction of travel.
            if (cap == LineCap::Round) arc(poly, q[n - 1], angleOf(normal(last)), -PI);
        }
    };
    for (std::size_t ci = 0; ci < lines.size(); ++ci) {
        std::vector<Vec2> pts;
        for (const Vec2& p : lines[ci])
            if (pts.empty() || Vec2::Distance(pts.back(), p) > 1e-3f) pts.push_back(p);
        const bool isClosed = ci < closed.size() && closed[ci];
        if (isClosed && pts.size() > 2 && Vec2::Distance(pts.front(), pts.back()) < 1e-3f) pts.pop_back();
        if (pts.size() < 2 || (isClosed && pts.size() < 3)) {
            if (!pts.empty() && cap == LineCap::Round) out.push_back(CirclePolygon(pts[0], hw));
            continue;
        }
        std::vector<Vec2> back(pts.rbegin(), pts.rend());
        if (isClosed) {
            // Two loops run opposite ways: the ring between them winds once.
            std::vector<Vec2> left, right;
            side(pts, true, left);
            side(back, true, right);
            out.push_back(std::move(left));
            out.push_back(std::move(right));
        } else {
            std::vector<Vec2> poly;
            side(pts, false, poly);
            side(back, false, poly);
            out.push_back(std::move(poly));
        }
    }
    return out;
}

void Raster::Stroke(const Path& path, float width, const Paint& paint, LineCap cap) {
    FillPixels(StrokeContours(path, width, cap), paint, FillRule::NonZero);
}

void Raster::FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    Path p;
    p.AddRoundRect(x, y, w, h, radius);
    Fill(p, paint);
}

void Raster::StrokeRoundRect(float x, float y, float w, float h, float radius, float width,
                             const Paint& paint) {
    Path p;
    p.AddRoundRect(x, y, w, h, radius);
    if (w > 2 * width && h > 2 * width)
        p.AddRoundRect(x + width, y + width, w - 2 * width, h - 2 * width, std::max(0.f, radius - width));
    Fill(p, paint, FillRule::EvenOdd);
}

void Raster::FillCircle(Vec2 centre, float r, const Paint& paint) { FillEllipse(centre, r, r, paint); }

void Raster::FillEllipse(Vec2 centre, float rx, float ry, const Paint& paint) {
    Path p;
    p.AddEllipse(centre, rx, ry);
    Fill(p, paint);
}

void Raster::FillPolygon(const std::vector<Vec2>& corners, const Paint& paint, FillRule rule) {
    Path p;
    p.AddPolygon(corners);
    Fill(p, paint, rule);
}

void Raster::Blit(const Picture& source, float x, float y, float w, float h, Color tint, PixelRect from) {
    if (from.Empty()) from = {0, 0, source.width, source.height};
    if (w <= 0 || h <= 0 || from.Empty()) return;
    Affine map = Affine::Translate(x, y) * Affine::Scale(w / float(from.w), h / float(from.h)) *
                 Affine::Translate(-float(from.x), -float(from.y));
    DrawRegion(source, from, map, tint);
}

void Raster::Draw(const Picture& source, const Affine& sourceToDrawing, Color tint) {
    DrawRegion(source, {0, 0, source.width, source.height}, sourceToDrawing, tint);
}

void Raster::DrawRegion(const Picture& source, PixelRect region, const Affine& sourceToDrawing, Color tint) {
    region.x = std::max(0, region.x), region.y = std::max(0, region.y);
    region.w = std::min(region.w, source.width - region.x),
    region.h = std::min(region.h, source.height - region.y);
    if (region.Empty() || tint.a <= 0) return;
    const Affine toPixels = transform_ * sourceToDrawing;
    const Premul t = ToPremul(tint);
    const bool clipped = !clip_.empty();
    auto put = [&](std::uint32_t& pixel, Premul c, float k) {
        if (clipped) k *= clip_[std::size_t(&pixel - target_.pixels.data())];
        c = {c.r * t.r * k, c.g * t.g * k, c.b * t.b * k, c.a * t.a * k};
        if (c.a < MIN_COVERAGE) return;
        if (blend_ == Blend::Erase) {
            BlendErase(pixel, c.a);
        } else {
            BlendOver(pixel, c);
        }
    };
    auto premul = [](std::uint32_t p) {
        float a = float(p >> 24) / 255.f, s = a / 255.f;
        return Premul{float(p & 0xFF) * s, float((p >> 8) & 0xFF) * s, float((p >> 16) & 0xFF) * s, a};
    };

    // Whole-pixel placement at the source's own size (text, layers): texels land one to
    // one on pixels and need no filtering.
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-4f; };
    if (std::fabs(toPixels.a - 1) < 1e-6f && std::fabs(toPixels.d - 1) < 1e-6f &&
        std::fabs(toPixels.b) < 1e-6f && std::fabs(toPixels.c) < 1e-6f && whole(toPixels.e) &&
        whole(toPixels.f)) {
        const int dx = int(std::lround(toPixels.e)), dy = int(std::lround(toPixels.f));
        const int x0 = std::max(0, region.x + dx), x1 = std::min(target_.width, region.x + region.w + dx);
        const int y0 = std::max(0, region.y + dy), y1 = std::min(target_.height, region.y + region.h + dy);
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = target_.pixels.data() + std::size_t(y) * target_.width;
            const std::uint32_t* src = source.pixels.data() + std::size_t(y - dy) * source.width;
            for (int x = x0; x < x1; ++x)
                if (src[x - dx] >> 24) put(row[x], premul(src[x - dx]), 1.f);
        }
        return;
    }

    // Anything else: the picture's quad is scanned like a shape, so its edges get exact
    // coverage, and each pixel inside samples the picture bilinearly (clamped to the
    // region), averaged over about k x k taps where the picture is shrunk k times.
    const Affine toSource = toPixels.Inverse();
    const int rw = region.w, rh = region.h;
    std::vector<Premul> texels(std::size_t(rw) * rh);
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x)
            texels[std::size_t(y) * rw + x] = premul(source.At(region.x + x, region.y + y));
    auto texel = [&](int x, int y) {
        return texels[std::size_t(std::clamp(y, 0, rh - 1)) * rw + std::clamp(x, 0, rw - 1)];
    };
    const int tapsX = std::clamp(int(std::ceil(std::hypot(toSource.a, toSource.b) - 0.01f)), 1, 6);
    const int tapsY = std::clamp(int(std::ceil(std::hypot(toSource.c, toSource.d) - 0.01f)), 1, 6);
    const float tapWeight = 1.f / float(tapsX * tapsY);
    const float rx = float(region.x), ry = float(region.y);
    Contours quad{{toPixels.Apply({rx, ry}), toPixels.Apply({rx + float(rw), ry}),
                   toPixels.Apply({rx + float(rw), ry + float(rh)}), toPixels.Apply({rx, ry + float(rh)})}};
    Scan(quad, FillRule::NonZero, [&](int y, int x0, int x1, float cover) {
        std::uint32_t* row = target_.pixels.data() + std::size_t(y) * target_.width;
        for (int x = x0; x < x1; ++x) {
            Premul sum;
            for (int j = 0; j < tapsY; ++j) {
                for (int i = 0; i < tapsX; ++i) {
                    Vec2 s = toSource.Apply({float(x) + (float(i) + 0.5f) / float(tapsX),
                                             float(y) + (float(j) + 0.5f) / float(tapsY)});
                    float fx = s.x - rx - 0.5f, fy = s.y - ry - 0.5f;
                    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                    float u = fx - float(ix), v = fy - float(iy);
                    Premul p00 = texel(ix, iy), p10 = texel(ix + 1, iy);
                    Premul p01 = texel(ix, iy + 1), p11 = texel(ix + 1, iy + 1);
                    float w00 = (1 - u) * (1 - v), w10 = u * (1 - v), w01 = (1 - u) * v, w11 = u * v;
                    sum.r += p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11;
                    sum.g += p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11;
                    sum.b += p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11;
                    sum.a += p00.a * w00 + p10.a * w10 + p01.a * w01 + p11.a * w11;
                }
            }
            put(row[x], sum, cover * tapWeight);
        }
    });
}

void Raster::SetClip(const Path& path, FillRule rule) {
    std::vector<float> mask(std::size_t(target_.width) * target_.height, 0.f);
    Scan(path.Transformed(transform_).Flatten(Tolerance()), rule, [&](int y, int x0, int x1, float cover) {
        auto rowStart = mask.begin() + std::ptrdiff_t(y) * target_.width;
        std::fill(rowStart + x0, rowStart + x1, cover);
    });
    clip_ = std::move(mask);
}

}  // namespace engine
