// Pictures to and from files through SDL2_image.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Files.h"
#include "engine/Picture.h"

namespace engine {
namespace {

void InitDecoders() {
    static const bool ready = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

// Largest side we accept: a header claiming more is damaged or hostile, and would ask the
// decoder for gigabytes.
constexpr std::uint32_t MAX_SIDE = 16384;

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// SDL2_image's PNG reader ignores a short read: on a truncated file libpng is handed the
// same stale bytes again and again and never returns. A half-downloaded background must
// fail, not hang the game, so a PNG's chunks are walked first: every chunk must fit in the
// bytes, up to the closing IEND, and the size must be sane.
void CheckPng(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return;  // not a PNG
    std::size_t at = 8;
    bool header = false;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = BigEndian(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        if (length > bytes.size() - at - 12) break;
        if (!header) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) break;
            std::uint32_t w = BigEndian(&bytes[at + 8]), h = BigEndian(&bytes[at + 12]);
            if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE)
                throw std::runtime_error("Cannot decode picture: " + std::to_string(w) + "x" +
                                         std::to_string(h));
            header = true;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return;
        at += 12 + std::size_t(length);
    }
    throw std::runtime_error("Cannot decode picture: the PNG is truncated or damaged");
}

PicturePtr FromSurface(SDL_Surface* decoded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) throw std::runtime_error(std::string("Cannot convert picture: ") + SDL_GetError());
    auto picture = std::make_shared<Picture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) +
                                                           std::size_t(y) * rgba->pitch);
        std::copy(row, row + rgba->w, picture->pixels.begin() + std::size_t(y) * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace

PicturePtr DecodePicture(const std::vector<std::uint8_t>& bytes) {
    InitDecoders();
    if (bytes.empty()) throw std::runtime_error("Cannot decode picture: no bytes");
    CheckPng(bytes);
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = in ? IMG_Load_RW(in, 1) : nullptr;
    if (!decoded) throw std::runtime_error(std::string("Cannot decode picture: ") + IMG_GetError());
    return FromSurface(decoded);
}

// Throws, like DecodePicture, when the file is missing or is not a picture.
PicturePtr LoadPicture(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) throw std::runtime_error("Cannot read picture " + path);
    try {
        return DecodePicture(*bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (" + path + ")");
    }
}

namespace {

// SDL's stream that appends whatever is written to a string.
std::size_t AppendToString(SDL_RWops* stream, const void* data, std::size_t size, std::size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

int CloseStringStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

std::optional<std::string> EncodePng(SDL_Surface* surface) {
    InitDecoders();
    std::string bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return std::nullopt;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->write = AppendToString;
    stream->close = CloseStringStream;
    stream->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(surface, stream, 1) != 0) return std::nullopt;
    return bytes;
}

bool WritePngAtomic(SDL_Surface* surface, const std::string& path) {
    std::optional<std::string> bytes = EncodePng(surface);
    if (!bytes) return false;
    try {
        WriteFileAtomic(path, *bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Written through the one atomic writer, like every file the game replaces. An opaque
// picture is written without its alpha channel: a tenth smaller, and the same picture when
// read back.
bool SavePng(const Picture& picture, const std::string& path) {
    InitDecoders();
    if (picture.width <= 0 || picture.height <= 0) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    const bool opaque = std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                    [](std::uint32_t px) { return (px >> 24) == 0xFF; });
    if (opaque) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(surface);
        if (!rgb) return false;
        surface = rgb;
    }
    bool ok = WritePngAtomic(surface, path);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
