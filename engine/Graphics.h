// The user-interface components that draw and take presses: images with a tint colour,
// texts (SDL2_ttf with the DejaVu fonts), buttons and sliders, and the canvas that maps
// table units to screen pixels.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Picture.h"

namespace engine {

class DrawList;

// A graphic whose colour can be set: what colour fades work on.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    // A graphic with raycastTarget takes presses on its rectangle (for the nearest handler).
    bool raycastTarget = true;
    // Called by the drawing layer in drawing order.
    virtual void Draw(DrawList& out) const = 0;
    const Graphic* AsGraphic() const override { return this; }

private:
    Color color_{1, 1, 1, 1};
};

class Image : public Graphic {
public:
    SpritePtr GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    // Keep the picture's proportions inside the rectangle.
    bool preserveAspect = false;
    // Drawn larger than the rectangle by drawGrow (table units, total) and moved by
    // drawOffset: a card's soft shadow is drawn this way from the card's own rectangle.
    Vec2 drawGrow{0, 0};
    Vec2 drawOffset{0, 0};
    void Draw(DrawList& out) const override;

private:
    SpritePtr sprite_;
};

class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    Align GetAlign() const { return align_; }
    void SetAlign(Align align);
    Text() { raycastTarget = false; }
    void Draw(DrawList& out) const override;

private:
    std::string text_;
    float fontSize_ = 40;  // table units
    bool bold_ = false;
    Align align_ = Align::Center;
    // The lines rasterised at the size they are shown at, made again only when the text,
    // that pixel size, the weight or the alignment (of the lines to each other) change:
    // drawing runs every visible frame.
    struct Rendered {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        Align align = Align::Center;
        PicturePtr picture;
    };
    mutable Rendered rendered_;
};

// A press-and-release on the same button clicks it. The button darkens its object's Image
// while it is held.
class Button : public Component, public PointerHandler {
public:
    std::function<void()> onClick;
    bool interactable = true;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // What the driver and the back key use: a click as if pressed and released in place.
    void Click();

private:
    bool held_ = false;
    // The Image's colour before the press darkened it, and the darkened one: the release
    // puts the colour back only if nobody else changed it meanwhile (a fade).
    Color restoreColor_;
    Color pressedColor_;
    bool darkened_ = false;
};

// A horizontal slider: the fill and handle are child objects named "Fill" and "Handle".
class Slider : public Component, public PointerHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    std::function<void(float)> onValueChanged;
    float Value() const { return value_; }
    void SetValue(float v);  // clamps (and rounds for whole numbers); fires onValueChanged on change
    void SetValueWithoutNotify(float v);
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Update() override;  // follows the pointer while held

private:
    void SetFromScreen(Vec2 screen);
    void Layout();
    float value_ = 0;
    bool held_ = false;
};

// The canvas: the root of everything drawn. Table units map to pixels by the scale
// factor; the origin is the centre of the screen, y grows upwards.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    // Fits the reference size into the pixel size (the smaller ratio wins) and sizes the
    // canvas object to the screen in table units.
    Vec2 referenceResolution{1080, 1920};
    void SetScreenSize(int pixelWidth, int pixelHeight);
    float ScaleFactor() const { return scaleFactor_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // The topmost active raycast target under a screen point, in drawing order.
    SceneObject* Raycast(Vec2 screen) const;
    static Canvas* Main();  // the first canvas of the current scene
    void Awake() override;
    void OnDestroy() override;

private:
    float scaleFactor_ = 1;
    int pixelWidth_ = 1080, pixelHeight_ = 1920;
};

}  // namespace engine
