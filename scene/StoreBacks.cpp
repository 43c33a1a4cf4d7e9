// The card backs of the shop: the white card, a printed field, a frame and an ornament,
// drawn in card units like the faces, at whatever pixel size is asked for.
#include <algorithm>

#include "scene/ArtShapes.h"
#include "scene/StoreArt.h"
#include "scene/StoreArtKit.h"

using engine::Affine;
using engine::Raster;

engine::PicturePtr StoreArt::Back(int id, int pxW, int pxH) {
    if (id <= 0 || id >= BACK_COUNT) return CardArt::Back(pxW, pxH);
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    r.SetTransform(
        Affine::Scale(float(picture->width) / storeart::CARD_W, float(picture->height) / storeart::CARD_H));
    storeart::DrawCardBlank(r);
    if (!storeart::DrawPatternBack(r, id)) storeart::DrawEmblemBack(r, id);
    return picture;
}

std::string StoreArt::BackName(int id) {
    static const char* names[BACK_COUNT] = {
        "Royal blue lattice", "Crimson quatrefoil", "Emerald chevrons", "Starry night", "Violet mandala",
        "Copper sunburst",    "Teal scales",        "Harlequin",        "Art deco",     "Greek key",
        "Crescent moon",      "Candy stripes",      "Walnut inlay",     "Lucky clover", "Silver damask",
    };
    return id >= 0 && id < BACK_COUNT ? names[id] : "";
}
