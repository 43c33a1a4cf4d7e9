// The daily features' sprites, drawn at the size they are shown at and drawn again when
// the screen's resolution changes (the sprites stay the same objects, so every image that
// shows one follows at once).
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Picture.h"

class DailyPictures : public engine::Component {
public:
    using SpriteRef = std::shared_ptr<engine::Sprite>;

    // Sizes in table units of what shows them.
    static constexpr float ICON = 96;
    static constexpr float MARK = 84;
    static constexpr float CELL_W = 108, CELL_H = 100;
    static constexpr float BOX = 210;
    static constexpr float COINS = 110;

    SpriteRef calendarIcon, winMark, crown, todayRing;
    SpriteRef boxLocked, boxNext, boxOpen, coins;

    DailyPictures();
    static DailyPictures* Instance();
    void Awake() override;
    void Update() override;
    void Rebuild(float pixelsPerUnit);

private:
    float builtPixelsPerUnit_ = 0;
};
