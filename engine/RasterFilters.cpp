// Whole-picture operations: the blur behind soft shadows and glows, and ink bounds.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Raster.h"

namespace engine {
namespace {

// Adding 0.5 before the cast truncates rounds to the nearest level: 0.5 becomes 128. The clamp
// absorbs the slight overshoot or negative remainder that running sums leave.
inline std::uint8_t ToByte(float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

void Raster::BoxBlur(Picture& picture, int radius, int passes) {
    const int w = picture.width, h = picture.height;
    if (radius <= 0 || w <= 0 || h <= 0) return;
    // tmp holds one finished row or column, so it is sized for the longer of the two.
    std::vector<std::array<float, 4>> buf(std::size_t(w) * h), tmp(std::max(w, h));
    for (std::size_t i = 0; i < buf.size(); ++i) {
        std::uint32_t p = picture.pixels[i];
        float a = float(p >> 24) / 255.f;
        buf[i] = {float(p & 0xFF) / 255.f * a, float((p >> 8) & 0xFF) / 255.f * a,
                  float((p >> 16) & 0xFF) / 255.f * a, a};
    }
    const float norm = 1.f / float(2 * radius + 1);
    // One running-sum box pass along a line of `n` values `stride` apart; outside is empty.
    auto pass = [&](std::size_t first, std::size_t stride, int n) {
        std::array<float, 4> sum{};
        for (int i = 0; i < std::min(radius, n); ++i)
            for (int c = 0; c < 4; ++c) sum[c] += buf[first + std::size_t(i) * stride][c];
        for (int i = 0; i < n; ++i) {
            int in = i + radius, out = i - radius - 1;
            if (in < n)
                for (int c = 0; c < 4; ++c) sum[c] += buf[first + std::size_t(in) * stride][c];
            if (out >= 0)
                for (int c = 0; c < 4; ++c) sum[c] -= buf[first + std::size_t(out) * stride][c];
            for (int c = 0; c < 4; ++c) tmp[i][c] = sum[c] * norm;
        }
        // Copied back only now, because the subtraction above still needs the line's unblurred
        // values.
        for (int i = 0; i < n; ++i) buf[first + std::size_t(i) * stride] = tmp[i];
    };
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y) pass(std::size_t(y) * w, 1, w);
        for (int x = 0; x < w; ++x) pass(std::size_t(x), std::size_t(w), h);
    }
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const auto& c = buf[i];
        float a = c[3];
        // Undoes the premultiplication; where alpha is practically zero the colour becomes black
        // instead of dividing by it.
        float k = a > 1e-6f ? 1.f / a : 0.f;
        picture.pixels[i] = Picture::Pack(ToByte(c[0] * k), ToByte(c[1] * k), ToByte(c[2] * k), ToByte(a));
    }
}

PixelRect Raster::OpaqueBounds(const Picture& picture, int threshold) {
    int minX = picture.width, minY = picture.height, maxX = -1, maxY = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (int(picture.At(x, y) >> 24) > threshold) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    // maxX still at -1 means that no pixel passed the threshold.
    if (maxX < 0) return {};
    // Both limits are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace engine
