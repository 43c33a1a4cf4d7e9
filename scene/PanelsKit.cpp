/*
 * Draws the pictures of the interface's controls and assembles cards, buttons, switches and
 * sliders from them. One live component, found through Instance, owns the sprites, while the
 * builders are static and ask it for what they need. Awake registers it and calls Rebuild; Update
 * calls Rebuild again when the canvas scale has moved enough. Sprites are shared and keep their
 * identity: a rebuild changes only their contents, so controls already on screen need not be
 * touched. A control built before Awake gets no pictures from here, so the component has to wake
 * before the panels are built.
 */
#include "scene/PanelsKit.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/Font.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "scene/PanelsArt.h"
#include "scene/TablePictures.h"
#include "ui/UI.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

// Set in Awake; a second PanelsKit that wakes takes the place of the first.
engine::Ref<PanelsKit> g_instance;

// Sizes the pictures are drawn at, in units; the slider's bars are nine-sliced along their
// length only (they are thin: a seam across them would not show).
constexpr float BODY_RADIUS = 34;
constexpr float CARD_RADIUS = 44;
constexpr float ROW_RADIUS = 18;
constexpr Vec2 SWITCH{128, 68};
constexpr float TRACK_HEIGHT = 22;
constexpr float KNOB = 76;
constexpr Vec2 LOGO{1000, 760};
constexpr Vec2 BANNER{820, 240};

// Units to whole pixels, never fewer than 4: the knob's 76 units at a scale of 1.5 give 114, and
// 22 units at 0.1 give 4 instead of 2.
int Px(float units, float pixelsPerUnit) { return std::max(4, int(std::lround(units * pixelsPerUnit))); }

PanelsKit::SpriteRef NewSprite() { return std::make_shared<engine::Sprite>(); }

// Whole pixels: the nine pieces then meet on pixel edges instead of overlapping by a
// fraction, which shows as a faint line through a translucent card.
void SetBorder(engine::Sprite& sprite, float left, float bottom, float right, float top,
               float pixelsPerUnit) {
    // The border's order is left, bottom, right, top, in pixels of the picture and not in units.
    sprite.border[0] = std::ceil(left);
    sprite.border[1] = std::ceil(bottom);
    sprite.border[2] = std::ceil(right);
    sprite.border[3] = std::ceil(top);
    sprite.pixelsPerUnit = pixelsPerUnit;
}

// A pill that keeps its round ends at any length.
void MakePill(engine::Sprite& sprite, engine::PicturePtr picture, float ppu) {
    // The height is read before the picture is moved away, and the picture must not be null. At a
    // scale of 1.5 the 22-unit track is 33 pixels high: its end is 16.5, which SetBorder rounds up
    // to 17.
    float end = float(picture->height) / 2;
    sprite.picture = std::move(picture);
    SetBorder(sprite, end, 0, end, 0, ppu);
}

// Only the control bodies come here: Draw handles Card and Row itself, so the default stands for
// Plain.
engine::Color BodyColour(PanelsKit::Style style) {
    switch (style) {
        case PanelsKit::Style::Accent:
            return kit::BUTTON_ACCENT;
        case PanelsKit::Style::Muted:
            return {0.24f, 0.29f, 0.28f, 1};
        default:
            return kit::BUTTON;
    }
}

}  // namespace

PanelsKit::PanelsKit() {
    // The sprites exist from construction on, still without pictures, so Rebuild can fill them in
    // without checking for null.
    for (SpriteRef* s : {&switchOn, &switchOff, &track, &fill, &knob, &logo, &winBanner, &lossBanner})
        *s = NewSprite();
}

PanelsKit* PanelsKit::Instance() { return g_instance.Get(); }

void PanelsKit::Awake() {
    g_instance = engine::Ref<PanelsKit>(this);
    engine::Canvas* canvas = engine::Canvas::Main();
    // Without a main canvas the pictures are made at one pixel per unit; Update corrects that once
    // a canvas is there.
    Rebuild(canvas ? canvas->ScaleFactor() : 1.f);
}

void PanelsKit::Update() {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return;
    float ppu = canvas->ScaleFactor();
    // Only a real change of resolution is worth drawing everything again, not every pixel
    // of a window being dragged larger.
    if (builtPixelsPerUnit_ <= 0 || std::abs(ppu / builtPixelsPerUnit_ - 1) > 0.04f) Rebuild(ppu);
}

void PanelsKit::Rebuild(float ppu) {
    for (Shaped& shaped : shaped_) Draw(shaped, ppu);
    switchOn->picture = panels_art::Switch(Px(SWITCH.x, ppu), Px(SWITCH.y, ppu), true);
    switchOff->picture = panels_art::Switch(Px(SWITCH.x, ppu), Px(SWITCH.y, ppu), false);
    MakePill(*track, panels_art::Track(Px(200, ppu), Px(TRACK_HEIGHT, ppu)), ppu);
    MakePill(*fill, panels_art::Fill(Px(200, ppu), Px(TRACK_HEIGHT, ppu)), ppu);
    knob->picture = panels_art::Knob(Px(KNOB, ppu));
    // The result's headlines wait for a game's end to be drawn, as the panels' cards wait.
    const int bx = Px(BANNER.x, ppu), by = Px(BANNER.y, ppu);
    // The old picture is dropped along with its resolution. The new function captures only pixel
    // sizes, so it needs nothing from this object when it runs.
    winBanner->picture.reset();
    winBanner->draw = [bx, by] { return panels_art::Banner(bx, by, true); };
    lossBanner->picture.reset();
    lossBanner->draw = [bx, by] { return panels_art::Banner(bx, by, false); };
    // Must come before EnsureLogo, which compares the logo's scale with this one and would
    // otherwise find nothing to do.
    builtPixelsPerUnit_ = ppu;
    // A logo that has not been shown yet stays undrawn; one that has is redrawn at once.
    if (logo->picture) EnsureLogo();
    if (engine::Scene* scene = GetScene()) scene->MarkDirty();
}

void PanelsKit::EnsureLogo() {
    // Returns at once when the logo is already drawn at the current scale, so it may be called on
    // every showing. Exact comparison works because one value is copied from the other.
    if (logo->picture && logoPixelsPerUnit_ == builtPixelsPerUnit_) return;
    float ppu = builtPixelsPerUnit_ > 0 ? builtPixelsPerUnit_ : 1.f;
    logo->picture = panels_art::Logo(Px(LOGO.x, ppu), Px(LOGO.y, ppu));
    logoPixelsPerUnit_ = ppu;
    if (engine::Scene* scene = GetScene()) scene->MarkDirty();
}

// Drawn when first shown, not now: most panels are not opened in a game, and their cards
// are the largest pictures of the interface (about a screen's worth each).
void PanelsKit::Draw(Shaped& shaped, float ppu) const {
    const int w = Px(shaped.size.x, ppu), h = Px(shaped.size.y, ppu);
    const Style style = shaped.style;
    shaped.sprite->picture.reset();
    // Everything is captured by value, not through `shaped`: adding to shaped_ can move its
    // entries in memory before this function runs.
    shaped.sprite->draw = [style, w, h, ppu] {
        switch (style) {
            case Style::Card:
                return panels_art::Card(w, h, CARD_RADIUS * ppu);
            case Style::Row:
                return panels_art::Row(w, h, ROW_RADIUS * ppu);
            default:
                return panels_art::Body(w, h, BODY_RADIUS * ppu, BodyColour(style));
        }
    };
}

engine::SpritePtr PanelsKit::Surface(Style style, Vec2 size) {
    PanelsKit* kit = Instance();
    if (!kit) return nullptr;
    // Sizes are compared exactly, so sharing relies on callers passing the same constants. Entries
    // are never removed; each new size adds one that every Rebuild goes through.
    for (const Shaped& shaped : kit->shaped_)
        if (shaped.style == style && shaped.size.x == size.x && shaped.size.y == size.y) return shaped.sprite;
    kit->shaped_.push_back({style, size, NewSprite()});
    kit->Draw(kit->shaped_.back(), kit->builtPixelsPerUnit_ > 0 ? kit->builtPixelsPerUnit_ : 1.f);
    return kit->shaped_.back().sprite;
}

void PanelsKit::Follow(SceneObject* object, std::function<void()> each) {
    // The function lives as long as the component on `object`, so anything it captures bare must
    // live as long too.
    object->AddComponent<Watch>()->each = std::move(each);
}

SceneObject* PanelsKit::Screen(SceneObject* parent, const std::string& name, float dim) {
    SceneObject* screen = kit::Object(parent, name, {0, 0}, parent->Size());
    screen->AddComponent<kit::FitParent>();
    // The blocker takes every press that misses the panel's controls, so nothing under it
    // answers a tap the player cannot see the target of.
    screen->AddComponent<engine::Image>()->SetColor({0, 0, 0, dim});
    return screen;
}

SceneObject* PanelsKit::Card(SceneObject* parent, const std::string& name, Vec2 size, Vec2 position) {
    engine::SpritePtr surface = Surface(Style::Card, size);
    // With no surface to show, the card gets a dark, nearly opaque colour in place of white, so
    // that light text on it can still be read.
    engine::Image* image =
        kit::Image(parent, name, position, size, surface,
                   surface ? engine::Color{1, 1, 1, 1} : engine::Color{0.05f, 0.1f, 0.08f, 0.95f});
    return image->Object();
}

engine::Text* PanelsKit::Title(SceneObject* card, const std::string& text) {
    // Positions count from the card's centre. On a card of 940 by 1640 the heading is centred at
    // 820 - 90 = 730 and is 680 wide, 130 less at each side, which keeps it centred over the card.
    float top = card->Size().y / 2;
    return kit::Text(card, "TitleText", text, TITLE_SIZE, {0, top - 90}, {card->Size().x - 260, 100},
                     kit::TEXT, engine::Text::Align::Center, true);
}

kit::ButtonParts PanelsKit::CloseButton(SceneObject* card, const std::string& name) {
    // On the same card the centre is at (388, 734), which leaves 26 units to the right edge and 30
    // to the top one.
    Vec2 half = card->Size() * 0.5f;
    TablePictures* pictures = TablePictures::Instance();
    kit::ButtonParts parts =
        kit::Button(card, name, {half.x - 82, half.y - 86}, {112, 112}, Surface(Style::Muted, {112, 112}),
                    nullptr, "", [] { UI::ShowMenu(UI::Menu::Game); });
    parts.icon = kit::Image(parts.button->Object(), "Icon", {0, 4}, {56, 56},
                            pictures ? pictures->Icon(CardArt::IconKind::Close) : nullptr);
    // The icon lies over the button, so it must let presses through to it; the other builders do
    // the same with their icons.
    parts.icon->raycastTarget = false;
    return parts;
}

kit::ButtonParts PanelsKit::Wide(SceneObject* parent, const std::string& name, Vec2 position, Vec2 size,
                                 Style style, engine::SpritePtr icon, const std::string& label,
                                 std::function<void()> onClick) {
    kit::ButtonParts parts =
        kit::Button(parent, name, position, size, Surface(style, size), nullptr, "", std::move(onClick));
    SceneObject* o = parts.button->Object();
    float lift = size.y * 0.035f;  // the lip under the body: the face sits a little higher
    bool narrow = size.x < 500;
    float left = 0;  // where the label's room begins, from the left end
    // Without an icon no image is made, parts.icon is not set here, and the label is centred with
    // 12 units free at each end.
    if (icon) {
        float side = std::min(size.y * 0.56f, narrow ? 60.f : 76.f);
        parts.icon =
            kit::Image(o, "Icon", {-size.x / 2 + side / 2 + 34, lift}, {side, side}, std::move(icon));
        parts.icon->raycastTarget = false;
        left = side + 34 + 14;
    }
    float right = icon ? 24 : 0;
    float room = size.x - left - right - 24;
    // The height limits the size too: a row 124 high gets the full 44, a link button 104 high gets
    // 39.52, and a button narrower than 500 at most 40.
    float fontSize = std::min(narrow ? 40.f : LABEL_SIZE, size.y * 0.38f);
    parts.label = kit::Text(o, "Label", label, fontSize, {(left - right) / 2, lift}, {room, size.y * 0.6f},
                            kit::TEXT, engine::Text::Align::Center, true);
    return parts;
}

kit::ButtonParts PanelsKit::Tile(SceneObject* parent, const std::string& name, Vec2 position, Vec2 size,
                                 engine::SpritePtr icon, const std::string& label,
                                 std::function<void()> onClick) {
    kit::ButtonParts parts = kit::Button(parent, name, position, size, Surface(Style::Plain, size), nullptr,
                                         "", std::move(onClick));
    SceneObject* o = parts.button->Object();
    // In a tile 200 high the icon is 84 across and centred at 28, so it ends at -14; the label is
    // centred at -54 and starts at -26. Above about 228 units of height the icon stays at 96.
    float side = std::min(size.y * 0.42f, 96.f);
    parts.icon = kit::Image(o, "Icon", {0, size.y * 0.14f}, {side, side}, std::move(icon));
    parts.icon->raycastTarget = false;
    parts.label = kit::Text(o, "Label", label, 40, {0, -size.y * 0.27f}, {size.x - 20, 56}, kit::TEXT,
                            engine::Text::Align::Center, true);
    return parts;
}

kit::ButtonParts PanelsKit::Toggle(SceneObject* parent, const std::string& name, Vec2 position,
                                   const std::string& label, std::function<bool()> isOn,
                                   std::function<void()> onClick) {
    PanelsKit* kit = Instance();
    Vec2 size{ROW_WIDTH, ROW_HEIGHT};
    kit::ButtonParts parts = kit::Button(parent, name, position, size, Surface(Style::Plain, size), nullptr,
                                         "", std::move(onClick));
    SceneObject* o = parts.button->Object();
    float lift = size.y * 0.035f;
    parts.label = kit::Text(o, "Label", label, LABEL_SIZE, {-60, lift}, {size.x - 240, size.y * 0.6f},
                            kit::TEXT, engine::Text::Align::Left, true);
    // The switch's centre is at 410 - 36 - 64 = 310, so it begins at 246, while the label's room
    // ends at 230.
    parts.icon = kit::Image(o, "Switch", {size.x / 2 - 36 - SWITCH.x / 2, lift}, SWITCH,
                            kit ? kit->switchOff : nullptr);
    parts.icon->raycastTarget = false;
    engine::Image* indicator = parts.icon;
    engine::Ref<PanelsKit> kitRef(kit);
    // The switch keeps no state of its own: it asks isOn every frame, so a click shows only
    // through what onClick changes. isOn must not be empty and should be quick.
    Follow(o, [indicator, isOn = std::move(isOn), kitRef] {
        if (PanelsKit* k = kitRef.Get()) indicator->SetSprite(isOn() ? k->switchOn : k->switchOff);
    });
    return parts;
}

engine::Slider* PanelsKit::Slider(SceneObject* parent, const std::string& name, Vec2 position, float width,
                                  float minValue, float maxValue) {
    PanelsKit* kit = Instance();
    // The slider's own rectangle is as tall as a finger; the groove inside it is thin.
    SceneObject* o = kit::Object(parent, name, position, {width, KNOB + 24});
    // Fully transparent, but it is what takes the presses over the whole 100 units of height,
    // since the track, fill and handle let them through.
    o->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    kit::Image(o, "Track", {0, 0}, {width, TRACK_HEIGHT}, kit ? kit->track : nullptr)->raycastTarget = false;
    engine::Image* fillImage = kit::Image(o, "Fill", {0, 0}, {0, TRACK_HEIGHT}, kit ? kit->fill : nullptr);
    fillImage->raycastTarget = false;
    engine::Image* handle = kit::Image(o, "Handle", {0, 0}, {KNOB, KNOB}, kit ? kit->knob : nullptr);
    handle->raycastTarget = false;
    engine::Slider* slider = o->AddComponent<engine::Slider>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    return slider;
}

void PanelsKit::Placeholder(engine::Text* value) {
    SceneObject* o = value->Object();
    // A separate text, so that the value itself stays empty for the code that reads it. It copies
    // the value's size, font and alignment to stand exactly where the value would.
    engine::Text* dash = kit::Text(o, "Placeholder", "", value->FontSize(), {0, 0}, o->Size(),
                                   {1, 1, 1, 0.35f}, value->GetAlign(), value->Bold());
    Follow(dash->Object(), [value, dash] { dash->SetText(value->GetText().empty() ? "\u2014" : ""); });
}

std::string PanelsKit::Wrap(const std::string& text, float width, float fontSize, bool bold) {
    // Measured at one pixel per unit: widths grow in proportion with the size drawn at,
    // and a small reserve absorbs what hinting changes between sizes.
    const int pixelSize = std::max(4, int(std::lround(fontSize)));
    // A width of 840 leaves 806.4 for the text.
    const float limit = width * 0.96f;
    auto fits = [&](const std::string& line) {
        return engine::MeasureText(line, pixelSize, bold).x <= limit;
    };
    std::string out;
    std::istringstream paragraphs(text);
    bool firstParagraph = true;
    // Line breaks in the text are kept, and an empty paragraph becomes a blank line, which the
    // help page uses to tell its paragraphs apart. Spaces are not kept: reading word by word drops
    // indents and reduces runs to one.
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        if (!firstParagraph) out += '\n';
        firstParagraph = false;
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            // A word wider than a whole line (a long web address) is broken: after the last
            // '/', '.', '?', '&' or '@' that lets its start fit, or anywhere if none does.
            while (!fits(word) && word.size() > 1) {
                // The line so far is finished first, so the long word starts on a line of its own.
                if (!line.empty()) out += line + '\n', line.clear();
                // At least one character is taken each time, even if it does not fit, so the loop
                // always ends.
                std::size_t take = 1;
                while (take < word.size() && fits(word.substr(0, take + 1))) ++take;
                std::size_t mark = word.find_last_of("/.?&@", take - 1);
                // A mark counts only if it leaves the line at least half as long as it could be.
                // When 40 characters fit, a mark that ends the first 30 is used, but one that ends
                // the first 8 is passed over and all 40 are taken.
                if (mark != std::string::npos && mark + 1 >= take / 2) take = mark + 1;
                out += word.substr(0, take) + '\n';
                word.erase(0, take);
            }
            std::string candidate = line.empty() ? word : line + " " + word;
            // An empty line accepts the word untested, as nothing shorter could be put there. What
            // remains of a broken word arrives here too, and the words after it continue on its
            // line.
            if (line.empty() || fits(candidate)) {
                line = candidate;
            } else {
                out += line + '\n';
                line = word;
            }
        }
        // No line break follows the last line; the next paragraph adds its own in front, so the
        // result does not end in an extra one.
        out += line;
    }
    return out;
}

kit::ButtonParts PanelsKit::Back(SceneObject* card, const std::string& name, std::function<void()> onClick) {
    // The button's lower edge is 40 above the card's: on a card 1640 high its centre is at -820 +
    // 40 + 62 = -718. The label is fixed, but where it leads is up to onClick.
    float bottom = -card->Size().y / 2;
    return Wide(card, name, {0, bottom + 40 + ROW_HEIGHT / 2}, {ROW_WIDTH, ROW_HEIGHT}, Style::Muted, nullptr,
                "Back", std::move(onClick));
}
