// Draws a DrawList with an SDL_Renderer: a window's, or a software renderer's drawing into
// a surface (screenshots). Pictures become textures on first use, cached by picture id,
// and the texture goes when its picture is gone, so a card face redrawn for a new screen
// size never leaves the old one on the graphics card.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Draw.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Renderer {
public:
    // Does not own the SDL renderer; it must outlive this object.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Color clearColor{0, 0, 0, 1};
    // Clears the target and draws every quad in order (does not present).
    void Render(const DrawList& list);

    std::size_t CachedTextures() const { return textures_.size(); }
    // Texture uploads so far (a benchmark's way to see the cache working).
    std::uint64_t Uploads() const { return uploads_; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Picture> picture;
        bool opaque = false;  // every pixel fully opaque: drawn without blending
    };
    const Cached* TextureOf(const PicturePtr& picture);
    bool CoversScreen(const DrawList& list, const engine::DrawQuad& q);
    void DrawQuad(const DrawList& list, const engine::DrawQuad& q);
    void DrawNineSlice(const DrawList& list, const engine::DrawQuad& q, SDL_Texture* texture);
    void DropGone();

    SDL_Renderer* sdl_;
    std::unordered_map<std::uint64_t, Cached> textures_;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
