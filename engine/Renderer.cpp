#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

Uint8 Byte(float channel) { return Uint8(std::lround(Clamp01(channel) * 255.f)); }

bool Unrotated(float degrees) { return std::fmod(degrees, 360.f) == 0; }

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {}

Renderer::~Renderer() {
    for (auto& [id, cached] : textures_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
}

SDL_Texture* Renderer::TextureOf(const PicturePtr& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
    auto it = textures_.find(picture->id);
    if (it != textures_.end()) {
        // A copied Picture keeps its id; the owner check tells a copy from the original.
        if (it->second.picture.lock() == picture) return it->second.texture;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    SDL_Texture* texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                             picture->width, picture->height);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, picture->pixels.data(), picture->width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ++uploads_;
    } else {
        // Remembered as missing so that a picture too large for the device is reported
        // once, not every frame.
        Log::Warning("Cannot make a texture of " + std::to_string(picture->width) + "x" +
                     std::to_string(picture->height) + ": " + SDL_GetError());
    }
    textures_[picture->id] = {texture, picture};
    return texture;
}

void Renderer::DropGone() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.picture.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Render(const DrawList& list) {
    SDL_SetRenderDrawColor(sdl_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), Byte(clearColor.a));
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (const engine::DrawQuad& q : list.Quads()) DrawQuad(list, q);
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
        SDL_RenderGeometry(sdl_, nullptr, v, 4, indices, 6);
        return;
    }

    SDL_Texture* texture = TextureOf(q.picture);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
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

// Nine pieces: corners keep their size, edges stretch one way, the middle both ways. When
// the rectangle is smaller than its borders they shrink together, keeping their ratio.
// Mirroring is not applied to nine-sliced pictures (frames and panels are symmetric).
void Renderer::DrawNineSlice(const DrawList& list, const engine::DrawQuad& q, SDL_Texture* texture) {
    const float sf = list.ScaleFactor();
    const float pw = float(q.picture->width), ph = float(q.picture->height);
    // Picture rows run downwards: the top border is at row 0.
    const float srcL = std::min(q.border[0], pw), srcR = std::min(q.border[2], pw - srcL);
    const float srcT = std::min(q.border[3], ph), srcB = std::min(q.border[1], ph - srcT);
    Vec2 c = list.ToPixels(q.center);
    const float w = q.size.x * sf, h = q.size.y * sf;
    float unit = q.borderUnit * sf;
    if (srcL + srcR > 0) unit = std::min(unit, w / (srcL + srcR));
    if (srcT + srcB > 0) unit = std::min(unit, h / (srcT + srcB));
    const float sx[4] = {0, srcL, pw - srcR, pw}, sy[4] = {0, srcT, ph - srcB, ph};
    const float dx[4] = {0, srcL * unit, w - srcR * unit, w}, dy[4] = {0, srcT * unit, h - srcB * unit, h};
    const float x0 = c.x - w * 0.5f, y0 = c.y - h * 0.5f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            float dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            SDL_Rect src{int(sx[col]), int(sy[row]), int(std::lround(sw)), int(std::lround(sh))};
            SDL_FRect dst{x0 + dx[col], y0 + dy[row], dw, dh};
            if (Unrotated(q.rotation)) {
                SDL_RenderCopyF(sdl_, texture, &src, &dst);
            } else {
                SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};
                SDL_RenderCopyExF(sdl_, texture, &src, &dst, -q.rotation, &pivot, SDL_FLIP_NONE);
            }
        }
}

}  // namespace engine
