/*
 * Rasterises UTF-8 text into pictures and measures it with the same fonts. RenderTextPicture and
 * MeasureText both take their font from one cache, which opens a file on the first request for a
 * size and weight and keeps it until the process exits. The cache has no lock, so callers on
 * several threads must take turns.
 */
#include "engine/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// The size is part of the key because a TTF_Font is opened at one size: 24 regular, 24 bold and 30
// regular are three entries.
struct Fonts {
    std::map<std::pair<int, bool>, TTF_Font*> open;
    Fonts() {
        if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    }
    ~Fonts() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        // TTF_Quit is left to process exit: other users may still hold fonts.
    }
    TTF_Font* Get(int size, bool bold) {
        auto key = std::make_pair(size, bold);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(FontPath(bold).c_str(), size);
        // Thrown before the map is touched, so a failed open leaves no null entry and the next
        // call tries again.
        if (!font) throw std::runtime_error("Cannot open font " + FontPath(bold) + ": " + TTF_GetError());
        open[key] = font;
        return font;
    }
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

}  // namespace

std::string FontPath(bool bold) {
    return std::string(QUENLOW_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

PicturePtr RenderTextPicture(const std::string& utf8, int pixelSize, bool bold) {
    auto picture = std::make_shared<Picture>();
    if (utf8.empty() || pixelSize <= 0) return picture;
    TTF_Font* font = TheFonts().Get(pixelSize, bold);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) throw std::runtime_error(std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) throw std::runtime_error(std::string("SDL_ConvertSurfaceFormat: ") + SDL_GetError());
    *picture = Picture(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows start pitch bytes apart, which can be more than 4 * w, so the step is made
        // in bytes before the cast; the picture's rows follow each other without padding.
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, picture->pixels.begin() + std::size_t(y) * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

Vec2 MeasureText(const std::string& utf8, int pixelSize, bool bold) {
    if (utf8.empty() || pixelSize <= 0) return {0, 0};
    int w = 0, h = 0;
    TTF_SizeUTF8(TheFonts().Get(pixelSize, bold), utf8.c_str(), &w, &h);
    return {float(w), float(h)};
}

}  // namespace engine
