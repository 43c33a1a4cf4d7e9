#include "scene/TablePictures.h"

#include <cmath>

#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "ui/Settings.h"

namespace {

engine::Ref<TablePictures> g_instance;

TablePictures::SpriteRef NewSprite() { return std::make_shared<engine::Sprite>(); }

int Px(float units, float pixelsPerUnit) { return std::max(4, int(std::lround(units * pixelsPerUnit))); }

}  // namespace

TablePictures::TablePictures() {
    for (auto& s : faces) s = NewSprite();
    for (auto* s : {&back, &shadow, &glowRed, &glowBlack, &hintShadow, &background, &tableauSlot, &foundationSlot,
                    &stockEnabled, &stockBlocked, &button, &buttonAccent, &panel, &spark, &star})
        *s = NewSprite();
    for (auto& s : icons) s = NewSprite();
}

void TablePictures::Awake() { g_instance = engine::Ref<TablePictures>(this); }

TablePictures* TablePictures::Instance() { return g_instance.Get(); }

void TablePictures::Rebuild(float pixelsPerUnit, float cardScale) {
    float cardPx = pixelsPerUnit * cardScale;
    int w = Px(CardArt::CARD_WIDTH, cardPx), h = Px(CardArt::CARD_HEIGHT, cardPx);
    for (int suit = 0; suit < 4; ++suit)
        for (int number = 0; number < 13; ++number) faces[std::size_t(suit * 13 + number)]->picture = CardArt::Face(suit, number, w, h);
    back->picture = CardArt::Back(w, h);
    shadow->picture = CardArt::Shadow(w, h);
    glowRed->picture = CardArt::GlowRed(w, h);
    glowBlack->picture = CardArt::GlowBlack(w, h);
    hintShadow->picture = CardArt::HintShadow(w, h);
    // The hint stretches its light over a run of cards: its corners stay whole.
    float border = float(CardArt::GlowSliceBorder(w));
    for (float& b : hintShadow->border) b = border;
    hintShadow->pixelsPerUnit = cardPx;
    tableauSlot->picture = CardArt::EmptySlot(w, h, CardArt::SlotKind::Tableau);
    foundationSlot->picture = CardArt::EmptySlot(w, h, CardArt::SlotKind::Foundation);
    stockEnabled->picture = CardArt::EmptySlot(w, h, CardArt::SlotKind::StockEnabled);
    stockBlocked->picture = CardArt::EmptySlot(w, h, CardArt::SlotKind::StockBlocked);

    engine::Canvas* canvas = engine::Canvas::Main();
    int screenW = canvas ? canvas->PixelWidth() : 1080, screenH = canvas ? canvas->PixelHeight() : 1920;
    // At the screen's own size the felt is copied, not scaled, every frame: the cheapest
    // thing a renderer without a graphics card can do with a full-screen picture.
    background->picture = CardArt::Background(std::max(64, screenW), std::max(64, screenH));
    int icon = Px(96, pixelsPerUnit);
    for (int i = 0; i < CardArt::ICON_COUNT; ++i) icons[std::size_t(i)]->picture = CardArt::Icon(CardArt::IconKind(i), icon);
    button->picture = CardArt::ButtonBackground(Px(150, pixelsPerUnit), Px(124, pixelsPerUnit), {0.16f, 0.36f, 0.27f, 1});
    buttonAccent->picture = CardArt::ButtonBackground(Px(300, pixelsPerUnit), Px(110, pixelsPerUnit), {0.85f, 0.55f, 0.18f, 1});
    panel->picture = CardArt::PanelBackground(Px(900, pixelsPerUnit), Px(1100, pixelsPerUnit));
    spark->picture = CardArt::Spark(Px(32, pixelsPerUnit));
    star->picture = CardArt::Star(Px(40, pixelsPerUnit));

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
