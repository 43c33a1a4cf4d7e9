/*
 * Walks the current scene for buttons, casts a ray at each one's centre to see whether a press
 * would reach it, and moves a focus among those that pass. The list is built anew whenever it is
 * needed, so a panel opened or closed since the last key is already counted. Moves and presses end
 * in Update, which replaces a focus that can no longer be pressed and fits the ring to it. Between
 * calls shown_ and focused_ carry the focus.
 */
#include "ui/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Draw.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

using engine::Button;
using engine::Vec2;

namespace {

void Collect(engine::SceneObject* o, std::vector<Button*>& out) {
    // An inactive object ends its whole branch here, so the buttons inside a hidden panel are not
    // even visited.
    if (!o->IsAlive() || !o->ActiveInHierarchy()) return;
    if (Button* b = o->GetComponent<Button>())
        if (b->Enabled() && b->interactable && b->onClick) out.push_back(b);
    for (engine::SceneObject* child : o->Children()) Collect(child, out);
}

Vec2 Centre(const Button* b) { return engine::RectOf(*b->Object()).center; }

bool CanBePressed(const Button* b) {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return false;
    engine::SceneObject* hit = canvas->Raycast(canvas->WorldToScreen(Centre(b)));
    // The ray may stop at a child, such as a label lying over the button's middle; that still
    // counts as the button.
    return hit && (hit == b->Object() || hit->IsChildOf(b->Object()));
}

}  // namespace

std::vector<Button*> ButtonFocus::Reachable() {
    std::vector<Button*> all, out;
    if (engine::Scene* scene = engine::Scene::Current()) Collect(scene->Root(), all);
    for (Button* b : all)
        if (CanBePressed(b)) out.push_back(b);
    // Reading order: rows from the top (within a few units), then left to right.
    std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
        Vec2 pa = Centre(a), pb = Centre(b);
        if (std::abs(pa.y - pb.y) > 20) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

Button* ButtonFocus::ReachableNamed(const std::string& name) {
    for (Button* b : Reachable())
        if (b->Object()->Name() == name) return b;
    return nullptr;
}

void ButtonFocus::Next(bool backwards) {
    std::vector<Button*> buttons = Reachable();
    if (buttons.empty()) return;
    auto at = std::find(buttons.begin(), buttons.end(), focused_.Get());
    std::size_t i = 0;
    // A hidden or lost focus starts at an end of the list. Otherwise it wraps: with 5 buttons,
    // backwards from index 0 gives (0 + 5 - 1) % 5 = 4. The size is added first because the index
    // is unsigned.
    if (!shown_ || at == buttons.end())
        i = backwards ? buttons.size() - 1 : 0;
    else if (backwards)
        i = (std::size_t(at - buttons.begin()) + buttons.size() - 1) % buttons.size();
    else
        i = (std::size_t(at - buttons.begin()) + 1) % buttons.size();
    focused_ = engine::Ref<Button>(buttons[i]);
    shown_ = true;
    Update();
}

void ButtonFocus::Move(Direction direction) {
    std::vector<Button*> buttons = Reachable();
    Button* from = focused_.Get();
    // Without a usable starting point the direction is ignored and the first button gets the
    // focus.
    if (!shown_ || !from || std::find(buttons.begin(), buttons.end(), from) == buttons.end()) {
        Next(false);
        return;
    }
    Vec2 d{direction == Direction::Right  ? 1.f
           : direction == Direction::Left ? -1.f
                                          : 0.f,
           direction == Direction::Up     ? 1.f
           : direction == Direction::Down ? -1.f
                                          : 0.f};
    Vec2 at = Centre(from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Button* b : buttons) {
        if (b == from) continue;
        Vec2 delta = Centre(b) - at;
        float along = delta.x * d.x + delta.y * d.y;
        float across = std::abs(delta.x * d.y - delta.y * d.x);
        // Drops buttons behind or level with the focus; if none remains, the focus stays.
        if (along < 1) continue;
        // Sideways distance counts double. Going right, a button at (100, 0) scores 100 and one at
        // (60, 30) scores 60 + 2 * 30 = 120, so the straight one wins.
        float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = b;
    }
    if (best) focused_ = engine::Ref<Button>(best);
    Update();
}

void ButtonFocus::Press() {
    Button* b = focused_.Get();
    if (!Shown() || !b || !CanBePressed(b)) return;
    b->Click();
    // The click may have closed or covered its own panel, so the focus is checked again at once.
    Update();
}

void ButtonFocus::Hide() {
    shown_ = false;
    if (ring) ring->Object()->SetActive(false);
}

void ButtonFocus::Update() {
    if (!shown_) return;
    Button* b = focused_.Get();
    if (!b || !b->Object()->ActiveInHierarchy() || !CanBePressed(b)) {
        // The panel changed under the focus: it goes to the first button of what is in front.
        std::vector<Button*> buttons = Reachable();
        focused_ = buttons.empty() ? engine::Ref<Button>() : engine::Ref<Button>(buttons.front());
        b = focused_.Get();
    }
    if (!ring) return;
    engine::SceneObject* o = ring->Object();
    if (!b) {
        o->SetActive(false);
        return;
    }
    engine::WorldRect r = engine::RectOf(*b->Object());
    // The target's size is in world units but SetSize works inside the parent: 200 wide under a
    // scale of 2 gives 200 / 2 + 2 * 10 = 120.
    Vec2 scale = o->Parent() ? o->Parent()->WorldScale() : Vec2{1, 1};
    o->SetActive(true);
    o->SetAsLastSibling();
    o->SetWorldPosition({r.center.x, r.center.y, o->WorldPosition().z});
    o->SetSize(
        {std::abs(r.size.x) / scale.x + 2 * RING_MARGIN, std::abs(r.size.y) / scale.y + 2 * RING_MARGIN});
}
