// Draws a DrawList with an SDL_Renderer: a window's, or a software renderer's drawing into
// a surface (screenshots). Pictures become textures on first use, cached by picture id.
// A texture goes when its picture is gone, so a card face redrawn for a new screen size
// never leaves the old one on the graphics card, and when its picture has not been shown
// for a while: a closed panel's pictures are then kept once, not twice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Draw.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer {
public:
    // Does not own the SDL renderer; it must outlive this object.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Drawn frames a texture is kept without its picture being shown: about two seconds
    // of motion, or two minutes of a clock ticking on an idle table.
    static constexpr std::uint64_t KEEP_UNSHOWN_FRAMES = 120;
    static constexpr std::uint64_t KEEP_RESAMPLED_FRAMES = 30;

    Color clearColor{0, 0, 0, 1};
    // Clears the target and draws every quad in order (does not present).
    void Render(const DrawList& list);
    // Draws only inside these rectangles (see Damage): each is cleared, or covered by the
    // background, and gets every quad that reaches into it, clipped to it. What lies
    // outside them keeps what the target showed before. Does not present.
    void Render(const DrawList& list, const std::vector<PixelRect>& rects);

    // Pictures shown at another size than their own, flat and unmirrored, and nine-sliced
    // ones, are drawn once at that size into a texture by a software renderer and then
    // copied pixel for pixel: a card's shadow or the hint's light costs a copy per frame
    // instead of resamplings, and the copy is the same whether all of it or only part of
    // it is drawn (see Damage). Larger ones are resampled as they are drawn: a screen's
    // worth would cost more memory than it saves time.
    static constexpr long long MAX_RESAMPLED_PIXELS = 512 * 512;
    // Whether a software renderer draws the quad's pixels the same when only part of it is
    // drawn: flat solids, and flat pictures copied at their own size or drawn at their
    // size beforehand.
    static bool ClipExact(const DrawList& list, const DrawQuad& q);

    std::size_t CachedTextures() const { return textures_.size() + resampled_.size(); }
    // Texture uploads so far (a benchmark's way to see the cache working).
    std::uint64_t Uploads() const { return uploads_; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Picture> picture;
        bool opaque = false;      // every pixel fully opaque: drawn without blending
        std::uint64_t shown = 0;  // the last frame whose list held the picture
    };
    const Cached* TextureOf(const PicturePtr& picture);
    SDL_Texture* MakeTexture(const std::uint32_t* pixels, int width, int height, int pitch);
    const Cached* ResampledOf(const PicturePtr& picture, int width, int height);
    const Cached* NineSlicedOf(const DrawList& list, const engine::DrawQuad& q, SDL_Rect& at);
    bool CoversScreen(const DrawList& list, const engine::DrawQuad& q);
    void DrawQuad(const DrawList& list, const engine::DrawQuad& q);
    void DrawNineSlice(const DrawList& list, const engine::DrawQuad& q, SDL_Texture* texture);
    void Clear(const SDL_Rect* area);
    void MarkShown(const DrawList& list);
    void DropGone();

    SDL_Renderer* sdl_;
    std::unordered_map<std::uint64_t, Cached> textures_;
    // By picture id and size; a nine-sliced one also by where its pieces meet and by its
    // borders.
    struct SizeKey {
        std::uint64_t id;
        int width, height;
        std::array<int, 4> cuts;
        std::array<float, 4> border;
        bool operator==(const SizeKey&) const = default;
    };
    struct SizeKeyHash {
        std::size_t operator()(const SizeKey& k) const {
            return std::hash<std::uint64_t>()(k.id) ^ (std::size_t(k.width) << 20) ^ std::size_t(k.height);
        }
    };
    std::unordered_map<SizeKey, Cached, SizeKeyHash> resampled_;
    using Resampling = std::function<bool(SDL_Surface* from, SDL_Surface* to)>;
    const Cached* Resampled(const SizeKey& key, const PicturePtr& picture, const Resampling& make);
    bool resamples_ = false;  // a software renderer
    std::uint32_t textureFormat_ = 0;  // the SDL pixel format of the textures made
    std::uint64_t uploads_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<PixelRect> bounds_;
};

}  // namespace engine
