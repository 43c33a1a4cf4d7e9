/*
 * Scales by drawing the source once through a Raster into a new Picture of the target size. A null
 * picture, an empty one or a non-positive target returns the argument itself, as does a matching
 * size, so callers may get a shared object.
 */
#include "engine/PictureFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Raster.h"

namespace engine {

PicturePtr Resized(const PicturePtr& picture, int w, int h) {
    if (!picture || picture->width <= 0 || picture->height <= 0 || w <= 0 || h <= 0) return picture;
    if (picture->width == w && picture->height == h) return picture;
    auto out = std::make_shared<Picture>(w, h);
    Raster raster(*out);
    raster.Blit(*picture, 0, 0, float(w), float(h));
    return out;
}

PicturePtr Covering(const PicturePtr& picture, int w, int h) {
    if (!picture || picture->width <= 0 || picture->height <= 0 || w <= 0 || h <= 0) return picture;
    if (picture->width == w && picture->height == h) return picture;
    // The larger ratio leaves no gap: 1000x2000 into 500x250 gives 0.5, so a 1000x500 piece is
    // taken from y = 750.
    const float scale = std::max(float(w) / float(picture->width), float(h) / float(picture->height));
    // The part of the picture that covers the box, in the picture's pixels.
    PixelRect from;
    // Kept at 1 or more, since Blit reads an empty rectangle as the whole picture.
    from.w = std::clamp(int(std::lround(float(w) / scale)), 1, picture->width);
    from.h = std::clamp(int(std::lround(float(h) / scale)), 1, picture->height);
    from.x = (picture->width - from.w) / 2;
    from.y = (picture->height - from.h) / 2;
    auto out = std::make_shared<Picture>(w, h);
    Raster raster(*out);
    raster.Blit(*picture, 0, 0, float(w), float(h), Color::White(), from);
    return out;
}

void FitSize(const Picture& picture, int boxW, int boxH, int& w, int& h) {
    w = std::max(1, boxW);
    h = std::max(1, boxH);
    if (picture.width <= 0 || picture.height <= 0) return;
    const float scale = std::min(float(w) / float(picture.width), float(h) / float(picture.height));
    // A very thin side could round to 0: 1000x1 in 100x100 gives 100x1.
    w = std::max(1, int(std::lround(float(picture.width) * scale)));
    h = std::max(1, int(std::lround(float(picture.height) * scale)));
}

}  // namespace engine
