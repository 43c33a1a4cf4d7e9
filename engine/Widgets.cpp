// Drawing and input of the user-interface components; their setters are in Graphics.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "engine/Draw.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

// Canvases in the order they woke; the first live one of the current scene is the main
// one. Weak references: a scene torn down with a destroy still queued never tells its
// canvas, and the entry must then read as gone rather than dangle.
std::vector<Ref<Canvas>>& Canvases() {
    static std::vector<Ref<Canvas>> all;
    return all;
}

Canvas* MainCanvasOf(const Scene* scene) {
    for (const Ref<Canvas>& ref : Canvases())
        if (Canvas* c = ref.Get(); c && c->GetScene() == scene) return c;
    return nullptr;
}

void ForgetDeadCanvases() {
    auto& all = Canvases();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<Canvas>& r) { return !r; }), all.end());
}

bool TakesRaycasts(const SceneObject& o) {
    for (Component* c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->Enabled() && g->raycastTarget) return true;
    return false;
}

void RaycastTree(const SceneObject* o, Vec2 world, SceneObject*& hit) {
    if (!o->IsAlive() || !o->ActiveSelf()) return;
    // Later in drawing order is drawn on top, so the last hit wins.
    if (TakesRaycasts(*o) && RectContains(*o, world)) hit = const_cast<SceneObject*>(o);
    for (std::size_t i = 0; i < o->ChildCount(); ++i) RaycastTree(o->Child(i), world, hit);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Every line rendered on its own (the font renders one line at a time) and stacked into
// one picture, each line placed by the alignment within the widest one.
PicturePtr RenderLines(const std::string& text, int pixelSize, bool bold, Text::Align align) {
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() == 1) return RenderTextPicture(text, pixelSize, bold);
    const int emptyHeight = int(MeasureText(" ", pixelSize, bold).y);
    std::vector<PicturePtr> rendered;
    int width = 0, height = 0;
    for (const std::string& line : lines) {
        rendered.push_back(RenderTextPicture(line, pixelSize, bold));
        width = std::max(width, rendered.back()->width);
        height += rendered.back()->height > 0 ? rendered.back()->height : emptyHeight;
    }
    auto out = std::make_shared<Picture>(width, height);
    int y = 0;
    for (const PicturePtr& line : rendered) {
        int x = align == Text::Align::Left    ? 0
                : align == Text::Align::Right ? width - line->width
                                              : (width - line->width) / 2;
        for (int row = 0; row < line->height; ++row)
            std::memcpy(&out->At(x, y + row), line->pixels.data() + std::size_t(row) * line->width,
                        std::size_t(line->width) * 4);
        y += line->height > 0 ? line->height : emptyHeight;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------- Image

void Image::Draw(DrawList& out) const {
    const SceneObject& o = *Object();
    Vec2 scale = o.WorldScale();
    // The growth is in the object's own units, so a shadow grows with a card that is
    // scaled up while dragged; the offset is on the table, so the light stays put.
    Vec2 local = o.Size() + drawGrow;
    DrawQuad q;
    q.center = RectOf(o).center + drawOffset;
    q.size = {local.x * scale.x, local.y * scale.y};
    q.rotation = o.WorldRotation();
    q.tint = GetColor();
    if (const Sprite* s = sprite_.get(); s && s->Shown()) {
        q.picture = s->picture;
        std::copy(std::begin(s->border), std::end(s->border), q.border.begin());
        q.borderUnit = s->pixelsPerUnit > 0 ? 1.f / s->pixelsPerUnit : 1.f;
        if (preserveAspect && !q.NineSliced() && s->picture->height > 0 && q.size.y != 0) {
            float aspect = float(s->picture->width) / float(s->picture->height);
            if (std::abs(q.size.x / q.size.y) > aspect)
                q.size.x = std::copysign(std::abs(q.size.y) * aspect, q.size.x);
            else
                q.size.y = std::copysign(std::abs(q.size.x) / aspect, q.size.y);
        }
    }
    out.Add(std::move(q));
}

// ----------------------------------------------------------------------------------- Text

void Text::Draw(DrawList& out) const {
    if (text_.empty()) return;
    const SceneObject& o = *Object();
    const float sf = out.ScaleFactor();
    Vec2 scale = o.WorldScale();
    // Rasterised at the size it is shown at: crisp on every screen. A text scaling in an
    // animation is rendered anew at each pixel size it passes.
    int pixelSize = int(std::lround(fontSize_ * sf * std::abs(scale.y)));
    if (pixelSize <= 0 || scale.x == 0) return;
    if (!rendered_.picture || rendered_.text != text_ || rendered_.pixelSize != pixelSize ||
        rendered_.bold != bold_ || rendered_.align != align_) {
        rendered_ = {text_, pixelSize, bold_, align_, nullptr};
        try {
            rendered_.picture = RenderLines(text_, pixelSize, bold_, align_);
        } catch (const std::exception& e) {
            // Kept as an empty picture so the failure is logged once, not every frame.
            Log::Error(std::string("Cannot render text: ") + e.what());
            rendered_.picture = std::make_shared<Picture>();
        }
    }
    const Picture& pic = *rendered_.picture;
    if (pic.width <= 0 || pic.height <= 0) return;

    // Placed in the object's own frame, then carried to the table with its turn and scale.
    Vec2 size = o.Size(), pivot = o.Pivot();
    float left = -pivot.x * size.x, right = left + size.x;
    float textWidth = pic.width / (sf * std::abs(scale.x));
    float x = align_ == Align::Left    ? left + textWidth * 0.5f
              : align_ == Align::Right ? right - textWidth * 0.5f
                                       : (left + right) * 0.5f;
    float y = (0.5f - pivot.y) * size.y;
    DrawQuad q;
    q.center = o.TransformPoint({x, y});
    q.size = {std::copysign(pic.width / sf, scale.x), std::copysign(pic.height / sf, scale.y)};
    q.rotation = o.WorldRotation();
    q.tint = GetColor();
    q.picture = rendered_.picture;
    q.pixelSnap = true;
    out.Add(std::move(q));
}

// --------------------------------------------------------------------------------- Button

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable) return;
    held_ = true;
    if (Image* image = Object()->GetComponent<Image>()) {
        restoreColor_ = image->GetColor();
        pressedColor_ = {restoreColor_.r * 0.8f, restoreColor_.g * 0.8f, restoreColor_.b * 0.8f,
                         restoreColor_.a};
        image->SetColor(pressedColor_);
        darkened_ = true;
    }
}

void Button::OnPointerUp(const PointerEvent& e) {
    const bool wasHeld = held_;
    held_ = false;
    if (darkened_) {
        darkened_ = false;
        Image* image = Object()->GetComponent<Image>();
        if (image && image->GetColor() == pressedColor_) image->SetColor(restoreColor_);
    }
    if (!wasHeld || !interactable || !IsActiveAndEnabled()) return;
    Canvas* canvas = Canvas::Main();
    if (!canvas || !RectContains(*Object(), canvas->ScreenToWorld({e.x, e.y}))) return;
    Click();
}

void Button::Click() {
    if (!interactable || !onClick) return;
    // A copy: the handler may destroy this button or give it another handler.
    std::function<void()> handler = onClick;
    handler();
}

// --------------------------------------------------------------------------------- Slider

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before && onValueChanged) {
        std::function<void(float)> handler = onValueChanged;
        handler(value_);
    }
}

void Slider::SetValueWithoutNotify(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    value_ = v;
    Layout();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    held_ = true;
    SetFromScreen({e.x, e.y});
}

void Slider::OnPointerUp(const PointerEvent& e) {
    if (!held_) return;
    held_ = false;
    SetFromScreen({e.x, e.y});
}

void Slider::Update() {
    if (held_) {
        Input& input = GetScene()->GetInput();
        if (input.PointerDown())
            SetFromScreen(input.PointerPosition());
        else
            held_ = false;  // the release went elsewhere (the slider was hidden meanwhile)
    }
    Layout();
}

void Slider::SetFromScreen(Vec2 screen) {
    Canvas* canvas = Canvas::Main();
    SceneObject* o = Object();
    if (!canvas || o->Size().x <= 0) return;
    Vec2 local = o->InverseTransformPoint(canvas->ScreenToWorld(screen));
    float t = Clamp01((local.x + o->Pivot().x * o->Size().x) / o->Size().x);
    SetValue(minValue + t * (maxValue - minValue));
}

// The fill grows from the left edge; the handle stands at the value. Runs every frame, so
// it touches only what differs: each setter marks the scene for a redraw.
void Slider::Layout() {
    SceneObject* o = Object();
    if (!o) return;
    float t = maxValue != minValue ? Clamp01((value_ - minValue) / (maxValue - minValue)) : 0.f;
    float width = o->Size().x;
    auto leftAnchored = [](SceneObject* child, float x) {
        if (child->Anchor().x != 0) child->SetAnchor({0, child->Anchor().y});
        child->SetAnchoredPosition({x, child->AnchoredPosition().y});
    };
    if (SceneObject* fill = o->Find("Fill")) {
        leftAnchored(fill, 0);
        if (fill->Pivot().x != 0) fill->SetPivot({0, fill->Pivot().y});
        fill->SetSize({t * width, fill->Size().y});
    }
    if (SceneObject* handle = o->Find("Handle")) leftAnchored(handle, t * width);
}

// --------------------------------------------------------------------------------- Canvas

void Canvas::SetScreenSize(int pixelWidth, int pixelHeight) {
    // A minimised window reports nothing; keep the last size rather than divide by zero.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    float byWidth = referenceResolution.x > 0 ? pixelWidth / referenceResolution.x : 1.f;
    float byHeight = referenceResolution.y > 0 ? pixelHeight / referenceResolution.y : 1.f;
    scaleFactor_ = std::min(byWidth, byHeight);
    Object()->SetSize({pixelWidth / scaleFactor_, pixelHeight / scaleFactor_});
    if (Scene* s = GetScene()) s->MarkDirty();
}

Vec2 Canvas::WorldToScreen(Vec2 world) const {
    return {pixelWidth_ * 0.5f + world.x * scaleFactor_, pixelHeight_ * 0.5f - world.y * scaleFactor_};
}

Vec2 Canvas::ScreenToWorld(Vec2 screen) const {
    return {(screen.x - pixelWidth_ * 0.5f) / scaleFactor_, (pixelHeight_ * 0.5f - screen.y) / scaleFactor_};
}

SceneObject* Canvas::Raycast(Vec2 screen) const {
    SceneObject* hit = nullptr;
    if (Scene* s = GetScene()) RaycastTree(s->Root(), ScreenToWorld(screen), hit);
    return hit;
}

Canvas* Canvas::Main() { return MainCanvasOf(Scene::Current()); }

void Canvas::Awake() {
    ForgetDeadCanvases();
    Canvases().push_back(Ref<Canvas>(this));
    Scene* scene = GetScene();
    // Asks for the scene's main canvas at each press, so it keeps working when this canvas
    // goes and another one stays.
    scene->GetInput().SetHitTest([scene](Vec2 p) -> SceneObject* {
        Canvas* c = MainCanvasOf(scene);
        return c ? c->Raycast(p) : nullptr;
    });
}

void Canvas::OnDestroy() { ForgetDeadCanvases(); }

}  // namespace engine
