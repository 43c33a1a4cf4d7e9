// Text rasterised with SDL2_ttf and the DejaVu fonts of the system's font package.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Picture.h"

namespace engine {

// White text with alpha on transparency; tint it when drawing. Empty text gives an empty
// picture. Throws std::runtime_error when the font cannot be opened.
PicturePtr RenderTextPicture(const std::string& utf8, int pixelSize, bool bold);
// Width and height in pixels of that text.
Vec2 MeasureText(const std::string& utf8, int pixelSize, bool bold);
// Path of the font file used (regular or bold).
std::string FontPath(bool bold);

}  // namespace engine
