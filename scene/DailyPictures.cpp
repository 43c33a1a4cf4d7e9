/*
 * Keeps one set of sprites for the daily features and swaps only the pictures inside them. Update
 * compares the canvas scale with the one last drawn for and calls Rebuild when they differ enough.
 */
#include "scene/DailyPictures.h"

#include <cmath>

#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "scene/DailyArt.h"

namespace {

engine::Ref<DailyPictures> g_instance;

// Rounds to whole pixels but never below 4, so a tiny scale still gives a drawable size: 210 units
// at 0.01 would be 2 and become 4.
int Px(float units, float pixelsPerUnit) { return std::max(4, int(std::lround(units * pixelsPerUnit))); }

}  // namespace

DailyPictures::DailyPictures() {
    for (SpriteRef* s : {&calendarIcon, &winMark, &crown, &todayRing, &boxLocked, &boxNext, &boxOpen, &coins})
        *s = std::make_shared<engine::Sprite>();
}

void DailyPictures::Awake() { g_instance = engine::Ref<DailyPictures>(this); }

DailyPictures* DailyPictures::Instance() { return g_instance.Get(); }

void DailyPictures::Rebuild(float pixelsPerUnit) {
    calendarIcon->picture = daily_art::CalendarIcon(Px(ICON, pixelsPerUnit));
    winMark->picture = daily_art::WinMark(Px(MARK, pixelsPerUnit));
    crown->picture = daily_art::Crown(Px(MARK, pixelsPerUnit));
    todayRing->picture = daily_art::TodayRing(Px(CELL_W, pixelsPerUnit), Px(CELL_H, pixelsPerUnit));
    const int box = Px(BOX, pixelsPerUnit);
    boxLocked->picture = daily_art::Box(daily_art::BoxLook::Locked, box);
    boxNext->picture = daily_art::Box(daily_art::BoxLook::Next, box);
    boxOpen->picture = daily_art::Box(daily_art::BoxLook::Open, box);
    coins->picture = daily_art::Coins(Px(COINS, pixelsPerUnit));
    builtPixelsPerUnit_ = pixelsPerUnit;
    if (engine::Scene* scene = GetScene()) scene->MarkDirty();
}

void DailyPictures::Update() {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return;
    const float ppu = canvas->ScaleFactor();
    // Compares with the scale last built, so slow drift adds up until it counts: built at 1.0, a
    // scale of 1.03 is kept and 1.05 redraws.
    if (builtPixelsPerUnit_ <= 0 || std::abs(ppu / builtPixelsPerUnit_ - 1) > 0.04f) Rebuild(ppu);
}
