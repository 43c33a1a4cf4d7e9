#include "scene/TablePictures.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "ui/Settings.h"

namespace {

engine::Ref<TablePictures> g_instance;

TablePictures::SpriteRef NewSprite() { return std::make_shared<engine::Sprite>(); }

int Px(float units, float pixelsPerUnit) { return std::max(4, int(std::lround(units * pixelsPerUnit))); }

// Pictures never change once drawn, so one drawn at a size serves every scene that asks
// for that size again (a new game's scene in tests, a window resized back and forth).
engine::PicturePtr Memo(int kind, int a, int b, const std::function<engine::PicturePtr()>& make) {
    static std::map<std::tuple<int, int, int>, engine::PicturePtr> drawn;
    auto key = std::make_tuple(kind, a, b);
    auto it = drawn.find(key);
    if (it != drawn.end()) return it->second;
    // About two sizes' worth: a window resized back and forth does not pile up old felts.
    if (drawn.size() > 200) drawn.clear();
    return drawn[key] = make();
}

}  // namespace

TablePictures::TablePictures() {
    for (auto& s : faces) s = NewSprite();
    for (auto* s : {&back, &shadow, &glowRed, &glowBlack, &hintShadow, &background, &tableauSlot, &foundationSlot,
                    &stockEnabled, &stockBlocked, &button, &buttonAccent, &panel, &spark, &star, &focusRing})
        *s = NewSprite();
    for (auto& s : icons) s = NewSprite();
}

void TablePictures::Awake() { g_instance = engine::Ref<TablePictures>(this); }

TablePictures* TablePictures::Instance() { return g_instance.Get(); }

void TablePictures::Rebuild(float pixelsPerUnit, float cardScale) {
    float cardPx = pixelsPerUnit * cardScale;
    int w = Px(CardArt::CARD_WIDTH, cardPx), h = Px(CardArt::CARD_HEIGHT, cardPx);
    for (int suit = 0; suit < 4; ++suit)
        for (int number = 0; number < 13; ++number) faces[std::size_t(suit * 13 + number)]->picture =
                Memo(100 + suit * 13 + number, w, h, [&] { return CardArt::Face(suit, number, w, h); });
    back->picture = Memo(1, w, h, [&] { return CardArt::Back(w, h); });
    shadow->picture = Memo(2, w, h, [&] { return CardArt::Shadow(w, h); });
    glowRed->picture = Memo(3, w, h, [&] { return CardArt::GlowRed(w, h); });
    glowBlack->picture = Memo(4, w, h, [&] { return CardArt::GlowBlack(w, h); });
    hintShadow->picture = Memo(5, w, h, [&] { return CardArt::HintShadow(w, h); });
    // The hint stretches its light over a run of cards: its corners stay whole.
    float border = float(CardArt::GlowSliceBorder(w));
    for (float& b : hintShadow->border) b = border;
    hintShadow->pixelsPerUnit = cardPx;
    tableauSlot->picture = Memo(6, w, h, [&] { return CardArt::EmptySlot(w, h, CardArt::SlotKind::Tableau); });
    foundationSlot->picture = Memo(7, w, h, [&] { return CardArt::EmptySlot(w, h, CardArt::SlotKind::Foundation); });
    stockEnabled->picture = Memo(8, w, h, [&] { return CardArt::EmptySlot(w, h, CardArt::SlotKind::StockEnabled); });
    stockBlocked->picture = Memo(9, w, h, [&] { return CardArt::EmptySlot(w, h, CardArt::SlotKind::StockBlocked); });

    engine::Canvas* canvas = engine::Canvas::Main();
    int screenW = canvas ? canvas->PixelWidth() : 1080, screenH = canvas ? canvas->PixelHeight() : 1920;
    // At the screen's own size the felt is copied, not scaled, every frame: the cheapest
    // thing a renderer without a graphics card can do with a full-screen picture.
    int bw = std::max(64, screenW), bh = std::max(64, screenH);
    background->picture = Memo(10, bw, bh, [&] { return CardArt::Background(bw, bh); });
    int icon = Px(96, pixelsPerUnit);
    for (int i = 0; i < CardArt::ICON_COUNT; ++i)
        icons[std::size_t(i)]->picture = Memo(200 + i, icon, icon, [&] { return CardArt::Icon(CardArt::IconKind(i), icon); });
    int bx = Px(150, pixelsPerUnit), by = Px(124, pixelsPerUnit);
    button->picture = Memo(11, bx, by, [&] { return CardArt::ButtonBackground(bx, by, {0.16f, 0.36f, 0.27f, 1}); });
    int ax = Px(300, pixelsPerUnit), ay = Px(110, pixelsPerUnit);
    buttonAccent->picture = Memo(12, ax, ay, [&] { return CardArt::ButtonBackground(ax, ay, {0.85f, 0.55f, 0.18f, 1}); });
    int px = Px(900, pixelsPerUnit), py = Px(1100, pixelsPerUnit);
    panel->picture = Memo(13, px, py, [&] { return CardArt::PanelBackground(px, py); });
    int sp = Px(32, pixelsPerUnit), st = Px(40, pixelsPerUnit);
    spark->picture = Memo(14, sp, sp, [&] { return CardArt::Spark(sp); });
    star->picture = Memo(15, st, st, [&] { return CardArt::Star(st); });

    int ring = Px(60, pixelsPerUnit);
    focusRing->picture = Memo(16, ring, ring, [&] { return CardArt::FocusRing(ring, pixelsPerUnit); });
    for (float& b : focusRing->border) b = float(ring / 2 - 1);
    focusRing->pixelsPerUnit = pixelsPerUnit;

    builtPixelsPerUnit_ = pixelsPerUnit;
    builtCardScale_ = cardScale;
    if (engine::Scene* scene = GetScene()) scene->MarkDirty();
}

void TablePictures::Update() {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return;
    float ppu = canvas->ScaleFactor();
    float cardScale = Settings::CurrentOrientation() == ScreenOrientation::LandscapeLeft ? 1.4f : 1.f;
    // Redraw only for a real change (more than a few per cent), not for every pixel of a
    // window being dragged larger.
    bool changed = builtPixelsPerUnit_ <= 0 || std::abs(ppu / builtPixelsPerUnit_ - 1) > 0.04f ||
                   std::abs(cardScale - builtCardScale_) > 0.01f;
    if (changed) Rebuild(ppu, cardScale);
}
