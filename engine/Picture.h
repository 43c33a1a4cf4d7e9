// Pictures made by our own code or decoded from PNG: RGBA pixels in memory. The drawing
// layer uploads them to textures on first use; a Sprite shows a picture (or part of it).
#pragma once

#include <optional>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Surface;

namespace engine {

struct Picture {
    int width = 0, height = 0;
    // One pixel per entry, bytes R, G, B, A in memory order (SDL_PIXELFORMAT_ABGR8888 on
    // little-endian machines), straight (not premultiplied) alpha.
    std::vector<std::uint32_t> pixels;
    std::uint64_t id = NextId();  // identifies the picture in texture caches

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {}
    std::uint32_t& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }

    static std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16) | (std::uint32_t(a) << 24);
    }
    static std::uint64_t NextId();
};

using PicturePtr = std::shared_ptr<const Picture>;

// Decodes a PNG (or any format SDL2_image reads) from memory; throws std::runtime_error
// with the decoder's message when the bytes are not a picture.
PicturePtr DecodePicture(const std::vector<std::uint8_t>& bytes);
PicturePtr LoadPicture(const std::string& path);
bool SavePng(const Picture& picture, const std::string& path);
// A surface as PNG bytes, and as a PNG file replaced atomically (the engine's one writer).
std::optional<std::string> EncodePng(SDL_Surface* surface);
bool WritePngAtomic(SDL_Surface* surface, const std::string& path);

struct Sprite {
    // Mutable for a sprite that waits to be drawn (see draw): it gets its picture the first
    // time it is shown, through the const sprite an image holds.
    mutable PicturePtr picture;
    // Pivot of the sprite's picture (0..1); the background's is its lower-left corner.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 1;
    // Nine-slice border in picture pixels (left, bottom, right, top); zero = plain.
    float border[4] = {0, 0, 0, 0};
    // Makes the picture when it is first shown, if it has none: a picture that costs
    // memory and time and may never be seen in a run (a panel's card) is not drawn at start.
    std::function<PicturePtr()> draw;

    // The picture, drawn now if it waited for this.
    const PicturePtr& Shown() const {
        if (!picture && draw) picture = draw();
        return picture;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(PicturePtr picture, Vec2 pivot = {0.5f, 0.5f}) {
    auto s = std::make_shared<Sprite>();
    s->picture = std::move(picture);
    s->pivot = pivot;
    return s;
}

}  // namespace engine
