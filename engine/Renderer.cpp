#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/Log.h"

namespace engine {
namespace {

Uint8 Byte(float channel) { return Uint8(std::lround(Clamp01(channel) * 255.f)); }

bool Unrotated(float degrees) { return std::fmod(degrees, 360.f) == 0; }

// The pixel size a software renderer copies a flat picture to: it drops the fractions.
SDL_Rect CopiedSize(const DrawList& list, const engine::DrawQuad& q) {
    const float sf = list.ScaleFactor();
    float w = q.size.x * sf, h = q.size.y * sf;
    if (q.pixelSnap) w = std::round(w), h = std::round(h);
    return {0, 0, int(w), int(h)};
}

bool Opaque(const std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if ((pixels[i] >> 24) != 0xFF) return false;
    return true;
}

// Nine pieces: corners keep their size, edges stretch one way, the middle both ways. When
// the rectangle is smaller than its borders they shrink together, keeping their ratio.
// Mirroring is not applied to nine-sliced pictures (frames and panels are symmetric).
struct NineSlice {
    Vec2 c;
    float x0, y0;
    float sx[4], sy[4], dx[4], dy[4];

    NineSlice(const DrawList& list, const engine::DrawQuad& q) {
        const float sf = list.ScaleFactor();
        const float pw = float(q.picture->width), ph = float(q.picture->height);
        // Picture rows run downwards: the top border is at row 0.
        const float srcL = std::min(q.border[0], pw), srcR = std::min(q.border[2], pw - srcL);
        const float srcT = std::min(q.border[3], ph), srcB = std::min(q.border[1], ph - srcT);
        c = list.ToPixels(q.center);
        const float w = q.size.x * sf, h = q.size.y * sf;
        float unit = q.borderUnit * sf;
        if (srcL + srcR > 0) unit = std::min(unit, w / (srcL + srcR));
        if (srcT + srcB > 0) unit = std::min(unit, h / (srcT + srcB));
        const float xs[4] = {0, srcL, pw - srcR, pw}, ys[4] = {0, srcT, ph - srcB, ph};
        const float xd[4] = {0, srcL * unit, w - srcR * unit, w},
                    yd[4] = {0, srcT * unit, h - srcB * unit, h};
        std::copy(xs, xs + 4, sx), std::copy(ys, ys + 4, sy), std::copy(xd, xd + 4, dx),
            std::copy(yd, yd + 4, dy);
        x0 = c.x - w * 0.5f, y0 = c.y - h * 0.5f;
    }
    // Unturned, neighbouring pieces share whole-pixel edges: each rounded on its own, a
    // fractional scale would leave a one-pixel seam between them.
    void Edges(int xs[4], int ys[4]) const {
        for (int i = 0; i < 4; ++i)
            xs[i] = int(std::lround(x0 + dx[i])), ys[i] = int(std::lround(y0 + dy[i]));
    }
    // The piece's part of the picture; false for a piece with nothing in it.
    bool Source(int row, int col, SDL_Rect& src) const {
        const float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
        const float dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
        src = {int(sx[col]), int(sy[row]), int(std::lround(sw)), int(std::lround(sh))};
        return true;
    }
};

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), textureFormat_(SDL_PIXELFORMAT_ABGR8888) {
    SDL_RendererInfo info;
    resamples_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Drawn by the processor, a picture kept in the window's own order of bytes is copied
    // and blended by SDL's fast blitters; in another order every pixel of every copy is
    // converted on the way, some times slower (most of a blinking hint's frame).
    if (resamples_)
        if (SDL_Window* window = SDL_RenderGetWindow(sdl)) {
            const Uint32 shown = SDL_GetWindowPixelFormat(window);
            if (shown == SDL_PIXELFORMAT_RGB888 || shown == SDL_PIXELFORMAT_ARGB8888)
                textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
        }
}

// Pictures are kept as ABGR8888; the texture may keep another order.
SDL_Texture* Renderer::MakeTexture(const std::uint32_t* pixels, int width, int height, int pitch) {
    SDL_Texture* texture = SDL_CreateTexture(sdl_, textureFormat_, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    if (textureFormat_ == SDL_PIXELFORMAT_ABGR8888) {
        SDL_UpdateTexture(texture, nullptr, pixels, pitch);
    } else {
        std::vector<std::uint32_t> converted(std::size_t(width) * std::size_t(height));
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, pixels, pitch, textureFormat_,
                          converted.data(), width * 4);
        SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
    }
    return texture;
}

Renderer::~Renderer() {
    for (auto& [id, cached] : textures_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : resampled_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
}

bool Renderer::ClipExact(const DrawList& list, const engine::DrawQuad& q) {
    if (!Unrotated(q.rotation)) return false;
    if (!q.picture) return true;
    if (q.NineSliced()) {
        int xs[4], ys[4];
        NineSlice(list, q).Edges(xs, ys);
        const long long w = xs[3] - xs[0], h = ys[3] - ys[0];
        return w > 0 && h > 0 && w * h <= MAX_RESAMPLED_PIXELS;
    }
    if (q.flipX || q.flipY) return false;
    const SDL_Rect size = CopiedSize(list, q);
    if (size.w == q.picture->width && size.h == q.picture->height) return true;
    return size.w > 0 && size.h > 0 && (long long)size.w * size.h <= MAX_RESAMPLED_PIXELS;
}

const Renderer::Cached* Renderer::TextureOf(const PicturePtr& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
    auto it = textures_.find(picture->id);
    if (it != textures_.end()) {
        // A copied Picture keeps its id; the owner check tells a copy from the original.
        if (it->second.picture.lock() == picture) return &it->second;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    Cached cached{nullptr, picture, true, frame_};
    cached.texture = MakeTexture(picture->pixels.data(), picture->width, picture->height, picture->width * 4);
    if (cached.texture) {
        SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
        cached.opaque = Opaque(picture->pixels.data(), picture->pixels.size());
        ++uploads_;
    } else {
        // Remembered as missing so that a picture too large for the device is reported
        // once, not every frame.
        Log::Warning("Cannot make a texture of " + std::to_string(picture->width) + "x" +
                     std::to_string(picture->height) + ": " + SDL_GetError());
    }
    return &(textures_[picture->id] = cached);
}

// A picture drawn anew at another size, once: found under its key while its picture lives,
// else made by `make` from the picture into an empty picture of that size.
const Renderer::Cached* Renderer::Resampled(const SizeKey& key, const PicturePtr& picture,
                                            const Resampling& make) {
    auto it = resampled_.find(key);
    if (it != resampled_.end()) {
        if (it->second.picture.lock() == picture) {
            it->second.shown = frame_;
            return it->second.texture ? &it->second : nullptr;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        resampled_.erase(it);
    }
    Cached cached{nullptr, picture, false, frame_};
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture->pixels.data()), picture->width,
                                           picture->height, 32, picture->width * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (from && to) SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    if (from && to && make(from, to)) {
        cached.texture =
            MakeTexture(static_cast<const std::uint32_t*>(to->pixels), key.width, key.height, to->pitch);
        if (cached.texture) {
            cached.opaque = Opaque(static_cast<const std::uint32_t*>(to->pixels),
                                   std::size_t(key.width) * std::size_t(key.height));
            ++uploads_;
        }
    }
    // Kept even when it failed, so that it is reported once, not every frame.
    if (!cached.texture)
        Log::Warning("Cannot draw a picture of " + std::to_string(picture->width) + "x" +
                     std::to_string(picture->height) + " at " + std::to_string(key.width) + "x" +
                     std::to_string(key.height) + ": " + SDL_GetError());
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    Cached& stored = resampled_[key] = cached;
    return stored.texture ? &stored : nullptr;
}

// Resampled as SDL's software renderer resamples a picture it copies to another size
// (bilinear, into a picture of the target size, then copied), but once, not every frame.
const Renderer::Cached* Renderer::ResampledOf(const PicturePtr& picture, int width, int height) {
    return Resampled({picture->id, width, height, {}, {}}, picture, [](SDL_Surface* from, SDL_Surface* to) {
        return SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    });
}

// The nine pieces put together once at the size they are shown at, each resampled as the
// software renderer resamples it; then the whole is copied pixel for pixel, one copy
// instead of nine resamplings a frame, and exact under a clip.
const Renderer::Cached* Renderer::NineSlicedOf(const DrawList& list, const engine::DrawQuad& q,
                                               SDL_Rect& at) {
    const NineSlice nine(list, q);
    int xs[4], ys[4];
    nine.Edges(xs, ys);
    at = {xs[0], ys[0], xs[3] - xs[0], ys[3] - ys[0]};
    const SizeKey key{
        q.picture->id, at.w, at.h, {xs[1] - xs[0], xs[2] - xs[0], ys[1] - ys[0], ys[2] - ys[0]}, q.border};
    return Resampled(key, q.picture, [&](SDL_Surface* from, SDL_Surface* to) {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                SDL_Rect src;
                SDL_Rect dst{xs[col] - xs[0], ys[row] - ys[0], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
                if (!nine.Source(row, col, src) || dst.w <= 0 || dst.h <= 0) continue;
                const bool ok = (src.w == dst.w && src.h == dst.h)
                                    ? SDL_BlitSurface(from, &src, to, &dst) == 0
                                    : SDL_SoftStretchLinear(from, &src, to, &dst) == 0;
                if (!ok) return false;
            }
        return true;
    });
}

void Renderer::MarkShown(const DrawList& list) {
    for (const engine::DrawQuad& q : list.Quads())
        if (q.picture)
            if (auto it = textures_.find(q.picture->id); it != textures_.end()) it->second.shown = frame_;
}

void Renderer::DropGone() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.picture.expired() || frame_ - it->second.shown > KEEP_UNSHOWN_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // A resampled picture is one size of a picture, often a passing one (a card growing as
    // it is lifted): it goes soon after it was last drawn, and is made again if needed.
    for (auto it = resampled_.begin(); it != resampled_.end();) {
        if (it->second.picture.expired() || frame_ - it->second.shown > KEEP_RESAMPLED_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = resampled_.erase(it);
        } else {
            ++it;
        }
    }
}

// Whether the quad paints every pixel of the screen opaquely (the table's background):
// then clearing first would only be overwritten, a full screen of wasted writes in software.
bool Renderer::CoversScreen(const DrawList& list, const engine::DrawQuad& q) {
    if (q.tint.a < 1 || !Unrotated(q.rotation) || q.NineSliced()) return false;
    if (q.picture) {
        const Cached* cached = TextureOf(q.picture);
        if (!cached || !cached->texture || !cached->opaque) return false;
    }
    Vec2 c = list.ToPixels(q.center);
    const float hw = q.size.x * list.ScaleFactor() * 0.5f, hh = q.size.y * list.ScaleFactor() * 0.5f;
    return c.x - hw <= 0 && c.y - hh <= 0 && c.x + hw >= float(list.PixelWidth()) &&
           c.y + hh >= float(list.PixelHeight());
}

// The whole target, or one area of it, in the clear colour.
void Renderer::Clear(const SDL_Rect* area) {
    SDL_SetRenderDrawColor(sdl_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b),
                           Byte(clearColor.a));
    if (!area) {
        SDL_RenderClear(sdl_);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(sdl_, area);
}

void Renderer::Render(const DrawList& list) {
    ++frame_;
    if (list.Quads().empty() || !CoversScreen(list, list.Quads().front())) Clear(nullptr);
    for (const engine::DrawQuad& q : list.Quads()) DrawQuad(list, q);
    MarkShown(list);
    DropGone();
}

void Renderer::Render(const DrawList& list, const std::vector<PixelRect>& rects) {
    ++frame_;
    const auto& quads = list.Quads();
    const bool covered = !quads.empty() && CoversScreen(list, quads.front());
    bounds_.clear();
    for (const engine::DrawQuad& q : quads) bounds_.push_back(list.Bounds(q));
    for (const PixelRect& r : rects) {
        const SDL_Rect clip{r.x, r.y, r.w, r.h};
        SDL_RenderSetClipRect(sdl_, &clip);
        if (!covered) Clear(&clip);
        for (std::size_t i = 0; i < quads.size(); ++i)
            if (bounds_[i].Intersects(r)) DrawQuad(list, quads[i]);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    MarkShown(list);
    DropGone();
}

void Renderer::DrawQuad(const DrawList& list, const engine::DrawQuad& q) {
    const float sf = list.ScaleFactor();
    Vec2 c = list.ToPixels(q.center);
    float w = q.size.x * sf, h = q.size.y * sf;
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    const bool flat = Unrotated(q.rotation);
    if (q.pixelSnap && flat) {
        dst.x = std::round(dst.x), dst.y = std::round(dst.y);
        dst.w = std::round(dst.w), dst.h = std::round(dst.h);
    }
    const Uint8 r = Byte(q.tint.r), g = Byte(q.tint.g), b = Byte(q.tint.b), a = Byte(q.tint.a);

    if (!q.picture) {
        if (flat) {
            SDL_SetRenderDrawColor(sdl_, r, g, b, a);
            SDL_SetRenderDrawBlendMode(sdl_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderFillRectF(sdl_, &dst);
            return;
        }
        // Rotated solids are two triangles: the renderer's rectangles cannot turn.
        SDL_Vertex v[4];
        std::array<Vec2, 4> corners = q.Corners();
        for (int i = 0; i < 4; ++i) {
            Vec2 p = list.ToPixels(corners[i]);
            v[i] = {{p.x, p.y}, {r, g, b, a}, {0, 0}};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl_, nullptr, v, 4, indices, 6);
        return;
    }

    const Cached* cached = TextureOf(q.picture);
    if (!cached || !cached->texture) return;
    if (resamples_ && q.NineSliced() && ClipExact(list, q)) {
        SDL_Rect at;
        if (const Cached* whole = NineSlicedOf(list, q, at)) {
            SDL_SetTextureColorMod(whole->texture, r, g, b);
            SDL_SetTextureAlphaMod(whole->texture, a);
            SDL_SetTextureBlendMode(whole->texture,
                                    whole->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_FRect to{float(at.x), float(at.y), float(at.w), float(at.h)};
            SDL_RenderCopyF(sdl_, whole->texture, nullptr, &to);
            return;
        }
    }
    if (resamples_ && flat && !q.flipX && !q.flipY && !q.NineSliced() && ClipExact(list, q)) {
        const SDL_Rect size = CopiedSize(list, q);
        if (size.w != q.picture->width || size.h != q.picture->height)
            if (const Cached* resampled = ResampledOf(q.picture, size.w, size.h)) {
                cached = resampled;
                dst.w = float(size.w), dst.h = float(size.h);
            }
    }
    SDL_Texture* texture = cached->texture;
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    // Opaque pixels need no blending; the software renderer copies them several times
    // faster, and a graphics card does not care.
    SDL_SetTextureBlendMode(texture, cached->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (q.NineSliced()) {
        DrawNineSlice(list, q, texture);
        return;
    }
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    if (flat && !flip) {
        SDL_RenderCopyF(sdl_, texture, nullptr, &dst);
    } else {
        // SDL turns clockwise on a y-down screen: the same visual turn as ours, negated.
        SDL_RenderCopyExF(sdl_, texture, nullptr, &dst, -q.rotation, nullptr, SDL_RendererFlip(flip));
    }
}

// Piece by piece: a graphics card's way, and a turned one's.
void Renderer::DrawNineSlice(const DrawList& list, const engine::DrawQuad& q, SDL_Texture* texture) {
    const NineSlice nine(list, q);
    const bool flat = Unrotated(q.rotation);
    int xs[4], ys[4];
    nine.Edges(xs, ys);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src;
            if (!nine.Source(row, col, src)) continue;
            if (flat) {
                const SDL_FRect dst{float(xs[col]), float(ys[row]), float(xs[col + 1] - xs[col]),
                                    float(ys[row + 1] - ys[row])};
                if (dst.w <= 0 || dst.h <= 0) continue;
                SDL_RenderCopyF(sdl_, texture, &src, &dst);
            } else {
                const SDL_FRect dst{nine.x0 + nine.dx[col], nine.y0 + nine.dy[row],
                                    nine.dx[col + 1] - nine.dx[col], nine.dy[row + 1] - nine.dy[row]};
                SDL_FPoint pivot{nine.c.x - dst.x, nine.c.y - dst.y};
                SDL_RenderCopyExF(sdl_, texture, &src, &dst, -q.rotation, &pivot, SDL_FLIP_NONE);
            }
        }
}

}  // namespace engine
