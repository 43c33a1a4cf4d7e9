// Pictures brought to the size they are shown at: a downloaded background fitted to the
// screen, a card back to the card, a shop preview to its place in the grid. Drawing at the
// shown size costs nothing per frame (a renderer without a graphics card copies such a
// picture instead of scaling it), looks sharper than the renderer's linear scaling when
// shrinking a lot, and keeps only the pixels that are shown in memory.
#pragma once

#include "engine/Picture.h"

namespace engine {

// The whole picture in w x h pixels (stretched if the proportions differ). The picture
// itself when it already has that size.
PicturePtr Resized(const PicturePtr& picture, int w, int h);
// w x h pixels filled by the picture scaled to cover them, its middle kept: a portrait
// background on a landscape screen loses its top and bottom, never its proportions.
PicturePtr Covering(const PicturePtr& picture, int w, int h);
// The largest w x h that fits the box with the picture's proportions.
void FitSize(const Picture& picture, int boxW, int boxH, int& w, int& h);

}  // namespace engine
