/*
 * Compares a frame's draw list with what was kept of the last one and yields the rectangles to
 * draw again. Track drives the rest: it fills bounds_, pairs the quads with last_, collects the
 * areas that differ, then merges and widens them. It ends in Remember, which makes this frame the
 * one to compare with next. The helpers read bounds_ and rects_ as Track left them, and the next
 * call overwrites the returned list.
 */
#include "engine/Damage.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace engine {
namespace {

// Whether a picture is the very one drawn last frame. By owner, not by address or id: a
// new picture may reuse a freed one's memory, and a copied picture keeps its id.
bool SamePicture(const std::weak_ptr<const Picture>& before, const PicturePtr& now) {
    // Ownership still tells pictures apart after the old one is freed, because the weak pointer
    // keeps its control block; two empty pointers compare equal.
    return !before.owner_before(now) && !now.owner_before(before);
}

long long AreaOf(const std::vector<PixelRect>& rects) {
    long long area = 0;
    for (const PixelRect& r : rects) area += r.Area();
    return area;
}

}  // namespace

bool Damage::ClipSafe(const DrawList& list, const DrawQuad& q) { return Renderer::ClipExact(list, q); }

Damage::Drawn Damage::Keep(const DrawQuad& q, const PixelRect& bounds) {
    Drawn d;
    d.source = q.source;
    d.part = q.part;
    d.bounds = bounds;
    d.center = q.center, d.size = q.size, d.rotation = q.rotation;
    d.flipX = q.flipX, d.flipY = q.flipY, d.pixelSnap = q.pixelSnap;
    d.tint = q.tint;
    d.border = q.border;
    d.borderUnit = q.borderUnit;
    d.picture = q.picture;
    return d;
}

// Leaves out the tint, so that Track can tell a fade from a move, and the source and part, which
// the pairing has already matched.
bool Damage::SamePlace(const Drawn& d, const DrawQuad& q) {
    return d.center == q.center && d.size == q.size && d.rotation == q.rotation && d.flipX == q.flipX &&
           d.flipY == q.flipY && d.pixelSnap == q.pixelSnap && d.border == q.border &&
           d.borderUnit == q.borderUnit && SamePicture(d.picture, q.picture);
}

bool Damage::SameLook(const Drawn& d, const DrawQuad& q) { return d.tint == q.tint && SamePlace(d, q); }

void Damage::Add(const PixelRect& r) {
    if (r.Empty()) return;
    for (PixelRect& existing : rects_)
        if (existing.Intersects(r)) {
            existing = existing.United(r);
            return;
        }
    if (rects_.size() < MAX_RECTS) {
        rects_.push_back(r);
        return;
    }
    PixelRect* best = &rects_.front();
    long long bestGrowth = -1;
    for (PixelRect& existing : rects_) {
        const long long growth = existing.United(r).Area() - existing.Area();
        if (bestGrowth < 0 || growth < bestGrowth) best = &existing, bestGrowth = growth;
    }
    *best = best->United(r);
}

// Growing rectangles may come to overlap; overlapping ones are drawn as one.
void Damage::MergeOverlapping() {
    // Starts over after a merge, since the united rectangle may meet one already passed; every
    // merge removes a rectangle, so this ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < rects_.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < rects_.size(); ++b)
                if (rects_[a].Intersects(rects_[b])) {
                    rects_[a] = rects_[a].United(rects_[b]);
                    rects_.erase(rects_.begin() + std::ptrdiff_t(b));
                    merged = true;
                    break;
                }
    }
}

void Damage::HoldWhole(const DrawList& list) {
    const auto& quads = list.Quads();
    // Widening a rectangle for one quad can make it cut another looked at earlier, so passes
    // repeat until nothing grows.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const PixelRect& b = bounds_[i];
            if (b.Empty()) continue;
            bool checked = false;
            for (PixelRect& r : rects_) {
                if (!r.Intersects(b) || r.Contains(b)) continue;
                // Asked only when a rectangle really cuts the quad, and at most once per quad in a
                // pass.
                if (!checked && ClipSafe(list, quads[i])) break;
                checked = true;
                r = r.United(b);
                grown = true;
            }
        }
        if (grown) MergeOverlapping();
    }
}

void Damage::Remember(const DrawList& list) {
    const auto& quads = list.Quads();
    last_.clear();
    last_.reserve(quads.size());
    for (std::size_t i = 0; i < quads.size(); ++i) last_.push_back(Keep(quads[i], bounds_[i]));
    scale_ = list.ScaleFactor();
    width_ = list.PixelWidth();
    height_ = list.PixelHeight();
    valid_ = true;
}

const std::vector<PixelRect>& Damage::Track(const DrawList& list) {
    const auto& quads = list.Quads();
    const std::size_t n = quads.size(), m = last_.size();
    rects_.clear();
    fadesOnly_ = false;
    bounds_.resize(n);
    for (std::size_t i = 0; i < n; ++i) bounds_[i] = list.Bounds(quads[i]);
    const PixelRect screen = list.Screen();
    if (!valid_ || list.ScaleFactor() != scale_ || list.PixelWidth() != width_ ||
        list.PixelHeight() != height_) {
        rects_.push_back(screen);
        Remember(list);
        return rects_;
    }

    // Pair each quad with last frame's quad of the same source, then keep the longest run
    // of pairs in an order both frames share (patience sorting): a card lifted above the
    // others leaves the run and is drawn again where it lay and where it lies now.
    lastIndex_.clear();
    // If a source and part occur twice in last frame's list, the later quad wins and the earlier
    // one's area is drawn again.
    for (std::size_t j = 0; j < m; ++j) lastIndex_[{last_[j].source, last_[j].part}] = int(j);
    pairedWith_.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i)
        if (auto it = lastIndex_.find({quads[i].source, quads[i].part}); it != lastIndex_.end())
            pairedWith_[i] = it->second;
    tails_.clear();
    previous_.assign(n, -1);
    // tails_[k] ends the run of k + 1 quads whose last index in the old frame is smallest. If A B
    // C D becomes A C D B, pairedWith_ is 0, 2, 3, 1: the first three quads make tails_ 0, 1, 2,
    // then B replaces the middle entry. The chain back from quad 2 is still 2, 1, 0, so only B
    // drops out. Runs rise strictly, so two quads paired with one old quad are never both kept.
    for (std::size_t i = 0; i < n; ++i) {
        const int j = pairedWith_[i];
        if (j < 0) continue;
        auto at = std::lower_bound(tails_.begin(), tails_.end(), j, [this](int tail, int value) {
            return pairedWith_[std::size_t(tail)] < value;
        });
        if (at != tails_.begin()) previous_[i] = *(at - 1);
        if (at == tails_.end())
            tails_.push_back(int(i));
        else
            *at = int(i);
    }
    kept_.assign(n, false);
    lastKept_.assign(m, false);
    for (int i = tails_.empty() ? -1 : tails_.back(); i >= 0; i = previous_[std::size_t(i)]) {
        kept_[std::size_t(i)] = true;
        lastKept_[std::size_t(pairedWith_[std::size_t(i)])] = true;
    }

    bool moved = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!kept_[i]) {
            Add(bounds_[i]);
            moved = true;
            continue;
        }
        const Drawn& before = last_[std::size_t(pairedWith_[i])];
        if (!SameLook(before, quads[i])) {
            Add(before.bounds);
            Add(bounds_[i]);
            moved = moved || !SamePlace(before, quads[i]);
        }
    }
    for (std::size_t j = 0; j < m; ++j)
        if (!lastKept_[j]) {
            Add(last_[j].bounds);
            moved = true;
        }
    // Decided before widening, which says nothing about what changed.
    fadesOnly_ = !moved && !rects_.empty();
    MergeOverlapping();
    if (!rects_.empty()) HoldWhole(list);
    // The rectangles no longer overlap, so no pixel counts twice: on a 1000 by 1000 screen, 650000
    // pixels pass the limit of 600000 and the whole screen is drawn.
    if (double(AreaOf(rects_)) > FULL_SHARE * double(screen.Area())) rects_.assign(1, screen);
    Remember(list);
    return rects_;
}

}  // namespace engine
