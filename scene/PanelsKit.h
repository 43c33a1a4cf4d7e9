// What every panel of the interface is made of: the pictures of its cards, buttons,
// switches and sliders (drawn by our own code at the screen's resolution, and drawn again
// when it changes), and the builders that put them together with the game's look.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/SceneObject.h"
#include "scene/CardArt.h"
#include "scene/SceneKit.h"

class TablePictures;

class PanelsKit : public engine::Component {
public:
    using SpriteRef = std::shared_ptr<engine::Sprite>;
    // The looks of a surface: the three kinds of control body, a panel's card, a table's row.
    enum class Style { Plain, Accent, Muted, Card, Row };

    SpriteRef switchOn, switchOff, track, fill, knob;
    // The title picture (a fan of aces under the game's name) and the result headlines.
    // The title is the dearest picture of all and only the splash and the main menu show
    // it: it is drawn when one of them first shows (EnsureLogo), not before.
    SpriteRef logo, winBanner, lossBanner;
    void EnsureLogo();

    // Units: widths of the panels' cards, heights of their controls.
    static constexpr float CARD_WIDTH = 940;
    static constexpr float ROW_WIDTH = 820;
    static constexpr float ROW_HEIGHT = 124;
    static constexpr float TITLE_SIZE = 68;
    static constexpr float LABEL_SIZE = 44;
    static constexpr float BODY_SIZE = 40;

    PanelsKit();
    static PanelsKit* Instance();
    void Awake() override;
    // Follows the canvas: draws again when the screen's resolution changes.
    void Update() override;
    void Rebuild(float pixelsPerUnit);

    // A surface drawn for exactly this size, shared by every surface of that look and size,
    // when it is first shown. Drawn whole rather than nine-sliced: at a scale of fractional
    // pixels the nine pieces would not meet exactly and a faint line would run through the
    // surface. Absent without a PanelsKit in the scene.
    static engine::SpritePtr Surface(Style style, engine::Vec2 size);

    // Runs a function every frame while its object is active: labels and pictures that
    // follow the game's state, layouts that follow the screen. Cheap when nothing changes:
    // setters that are given what is already there mark nothing for drawing.
    class Watch : public engine::Component {
    public:
        std::function<void()> each;
        void Start() override { Update(); }
        void Update() override {
            if (each) each();
        }
    };
    static void Follow(engine::SceneObject* object, std::function<void()> each);

    // A panel's root: as large as the screen, dimming and catching every press on what lies
    // under it. `dim` 0 gives a clear blocker.
    static engine::SceneObject* Screen(engine::SceneObject* parent, const std::string& name,
                                       float dim = 0.55f);
    // The card in the middle of the screen that holds a panel's content; `height` in units.
    static engine::SceneObject* Card(engine::SceneObject* parent, const std::string& name, engine::Vec2 size,
                                     engine::Vec2 position = {0, 0});
    // The card's heading, at its top, and the round close control at its top-right corner
    // that returns to the table.
    static engine::Text* Title(engine::SceneObject* card, const std::string& text);
    static kit::ButtonParts CloseButton(engine::SceneObject* card, const std::string& name);
    // A wide button: an optional icon at its left end and a centred label.
    static kit::ButtonParts Wide(engine::SceneObject* parent, const std::string& name, engine::Vec2 position,
                                 engine::Vec2 size, Style style, engine::SpritePtr icon,
                                 const std::string& label, std::function<void()> onClick);
    // A tile: a large icon over its label.
    static kit::ButtonParts Tile(engine::SceneObject* parent, const std::string& name, engine::Vec2 position,
                                 engine::Vec2 size, engine::SpritePtr icon, const std::string& label,
                                 std::function<void()> onClick);
    // A row of the options: its label on the left, a switch on the right that shows `isOn`.
    static kit::ButtonParts Toggle(engine::SceneObject* parent, const std::string& name,
                                   engine::Vec2 position, const std::string& label,
                                   std::function<bool()> isOn, std::function<void()> onClick);
    // A slider from minValue to maxValue with its track, fill and handle.
    static engine::Slider* Slider(engine::SceneObject* parent, const std::string& name, engine::Vec2 position,
                                  float width, float minValue, float maxValue);
    // A dim dash in the place of a value text while it is empty: a table without entries
    // reads as a table not yet played rather than as one that failed to show.
    static void Placeholder(engine::Text* value);
    // A text of several lines: `text` is wrapped to `width` units at `fontSize`.
    static std::string Wrap(const std::string& text, float width, float fontSize, bool bold = false);
    // The back control at the bottom of a panel: returns to the main menu.
    static kit::ButtonParts Back(engine::SceneObject* card, const std::string& name,
                                 std::function<void()> onClick);

private:
    struct Shaped {
        Style style;
        engine::Vec2 size;
        SpriteRef sprite;
    };
    void Draw(Shaped& shaped, float pixelsPerUnit) const;
    std::vector<Shaped> shaped_;
    float builtPixelsPerUnit_ = 0;
    float logoPixelsPerUnit_ = 0;
};
