// What changed on the screen from one frame to the next, found by comparing the two
// frames' draw lists: the software renderer keeps the last frame in the window and redraws
// only these rectangles (the clock's text, a card sliding with its shadow, a fading
// button), so that a second of a game left alone costs a few thousand pixels instead of a
// screen's worth, and a frame where nothing changed draws nothing.
//
// Why it is exact: the quads of the two frames are paired by the component that drew them,
// in an order both frames keep (the longest such pairing). A pixel outside every
// rectangle is covered in both frames only by paired quads that are drawn the same, in the
// same order, so it already shows what a full redraw would put there. Inside a rectangle
// everything is drawn again, clipped; a quad whose drawing changes when only part of it
// is drawn (a turned or mirrored one, or one too large to be drawn at its size beforehand:
// see Renderer::ClipExact) is never cut: a rectangle that reaches into it grows to hold
// all of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Draw.h"

namespace engine {

class Damage {
public:
    // More rectangles than this cost more in passes over the list than they save in pixels.
    static constexpr std::size_t MAX_RECTS = 6;
    // Past this share of the screen, one pass over all of it is cheaper.
    static constexpr double FULL_SHARE = 0.6;

    // The rectangles to draw again for this frame's list; this frame becomes the last one.
    // The whole screen at first, for a new view (size, scale) and after Invalidate; none
    // when the frame shows exactly what the last one did.
    const std::vector<PixelRect>& Track(const DrawList& list);
    // What is on the screen is lost (a resize, an uncovered window): all of it next time.
    void Invalidate() { valid_ = false; }
    // The last frame tracked changed colours only: every quad stayed where it was, as it
    // was, in its order, and some were tinted anew (a fade).
    bool FadesOnly() const { return fadesOnly_; }

    // Whether the quad's pixels are the same when only part of it is drawn, by the
    // software renderer (Renderer::ClipExact): the rectangles are drawn by one.
    static bool ClipSafe(const DrawList& list, const DrawQuad& q);

private:
    // What is kept of a drawn quad: everything that decides its pixels, and its picture by
    // identity only, so that last frame's pictures are not held alive.
    struct Drawn {
        const void* source = nullptr;
        int part = 0;
        PixelRect bounds;
        Vec2 center, size;
        float rotation = 0;
        bool flipX = false, flipY = false, pixelSnap = false;
        Color tint;
        std::array<float, 4> border{};
        float borderUnit = 1;
        std::weak_ptr<const Picture> picture;
    };
    static Drawn Keep(const DrawQuad& q, const PixelRect& bounds);
    static bool SameLook(const Drawn& before, const DrawQuad& now);
    static bool SamePlace(const Drawn& before, const DrawQuad& now);
    void Remember(const DrawList& list);
    // Adds a changed area: into the first rectangle it meets, or as a rectangle of its own
    // while there is room, or else into the one it enlarges least.
    void Add(const PixelRect& r);
    void MergeOverlapping();
    void HoldWhole(const DrawList& list);

    std::vector<Drawn> last_;
    float scale_ = 0;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
    bool fadesOnly_ = false;
    std::vector<PixelRect> rects_;
    // Reused from frame to frame: a busy frame allocates nothing.
    struct KeyHash {
        std::size_t operator()(const std::pair<const void*, int>& k) const {
            return std::hash<const void*>()(k.first) ^ (std::size_t(k.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<std::pair<const void*, int>, int, KeyHash> lastIndex_;
    std::vector<int> pairedWith_, tails_, previous_;
    std::vector<bool> kept_, lastKept_;
    std::vector<PixelRect> bounds_;
};

}  // namespace engine
