// The table's pictures, drawn at the size they are shown at. The sprites stay the same
// objects for the whole run: when the screen's resolution or the card size changes their
// pictures are drawn again, and every image that shows them follows at once.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Picture.h"
#include "scene/CardArt.h"

class TablePictures : public engine::Component {
public:
    using SpriteRef = std::shared_ptr<engine::Sprite>;

    std::array<SpriteRef, 52> faces;  // suit * 13 + number
    SpriteRef back, shadow, glowRed, glowBlack, hintShadow;
    SpriteRef background, tableauSlot, foundationSlot, stockEnabled, stockBlocked;
    std::array<SpriteRef, CardArt::ICON_COUNT> icons;
    SpriteRef button, buttonAccent, panel, spark, star;
    SpriteRef focusRing;  // nine-sliced: the keyboard's focus, the card in hand, a drop target

    TablePictures();
    static TablePictures* Instance();

    // Draws everything for this many pixels per table unit (cards at cardScale).
    void Rebuild(float pixelsPerUnit, float cardScale);
    // Follows the canvas: redraws when the resolution of what is shown changes.
    void Update() override;
    void Awake() override;

    SpriteRef Icon(CardArt::IconKind kind) const { return icons[std::size_t(kind)]; }
    float BuiltPixelsPerUnit() const { return builtPixelsPerUnit_; }

private:
    float builtPixelsPerUnit_ = 0;
    float builtCardScale_ = 0;
};
