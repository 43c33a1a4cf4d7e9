/*
 * Builds a random card figure, runs its show as one routine and reports the end. StartAnimation
 * flies the cards in, branches on the figure's type and finishes in OnAnimationEnd, which calls
 * the subscribers and then destroys the figure. The subscriber list is shared by all shows, so a
 * handler must compare the sender, as OnEnd does. Spin and FlyOff share speed_, which carries over
 * from one to the other.
 */
#include "fx/CardsAnimationManager.h"

#include <cmath>
#include <map>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "fx/CardAnimated.h"
#include "fx/Prefabs.h"

namespace {

struct Handlers {
    std::map<std::uint64_t, CardsAnimationManager::AnimationEndHandler> list;
    std::uint64_t next = 1;
};

Handlers& TheHandlers() {
    static Handlers handlers;
    return handlers;
}

}  // namespace

std::uint64_t CardsAnimationManager::SubscribeAnimationEnd(AnimationEndHandler handler) {
    Handlers& h = TheHandlers();
    std::uint64_t id = h.next++;
    h.list[id] = std::move(handler);
    return id;
}

void CardsAnimationManager::UnsubscribeAnimationEnd(std::uint64_t id) { TheHandlers().list.erase(id); }

void CardsAnimationManager::OnEnd(std::function<void()> then) {
    engine::Ref<CardsAnimationManager> self(this);
    // The id exists only after the handler has been built, so both share a box that is filled in
    // afterwards.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = SubscribeAnimationEnd([self, id, then](CardsAnimationManager* sender) {
        if (sender != self.Get()) return;
        // Erasing the list entry leaves these captures alive, because OnAnimationEnd runs a copy,
        // so then() can still be called.
        UnsubscribeAnimationEnd(*id);  // one show, one call
        then();
    });
}

CardsAnimationManager* CardsAnimationManager::PlayRandomAnimation(engine::SceneObject* parent) {
    Prefabs* prefabs = Prefabs::Instance();
    if (!prefabs || !parent || prefabs->animationManagers.empty()) return nullptr;
    int pick = engine::Random::Range(0, int(prefabs->animationManagers.size()));
    engine::SceneObject* show = prefabs->animationManagers[std::size_t(pick)](parent);
    show->SetAsLastSibling();
    auto* manager = show->GetComponent<CardsAnimationManager>();
    if (manager) manager->StartRoutine(manager->StartAnimation());
    return manager;
}

engine::Routine CardsAnimationManager::StartAnimation() {
    for (CardAnimated* card : cards)
        if (card) card->ShowCard();
    // The cards need 2 seconds at half the way per second and set their own position each frame
    // until then, so a blow-up must not start earlier.
    co_await engine::WaitSeconds{FLY_IN_WAIT};
    speed_ = 0;
    switch (type) {
        case Type::Sword:
            co_await Spin(7.2f);
            co_await FlyOff();
            co_await engine::WaitSeconds{END_WAIT};
            break;
        case Type::Packman:
        case Type::Smile:
            if (timeline) timeline->Play();
            co_await engine::WaitSeconds{type == Type::Packman ? 3.f : 4.f};
            BlowUpCards();
            co_await engine::WaitSeconds{END_WAIT};
            break;
        case Type::YouWin:
            BlowUpCards();
            co_await engine::WaitSeconds{END_WAIT};
            break;
        default:  // Crown, Castle, Club, Diamond, Heart, Spade
            co_await Spin(3.f);
            BlowUpCards();
            co_await engine::WaitSeconds{END_WAIT};
            break;
    }
    OnAnimationEnd();
}

engine::Routine CardsAnimationManager::Spin(float factor) {
    float t = 0;
    while (t <= 2) {
        float dt = engine::Time::DeltaTime();
        // speed_ grows until t passes 1, then shrinks; the absolute value below keeps t rising
        // even if speed_ drops under zero, so the loop ends. The turn per frame is factor * t:
        // with 7.2 it nears 14.4 degrees as t nears 2.
        speed_ += (t <= 1 ? 0.01f : -0.01f) * dt;
        t += std::abs(speed_);
        Object()->SetLocalRotation(Object()->LocalRotation() + factor * t);
        co_await engine::NextFrame{};
    }
}

engine::Routine CardsAnimationManager::FlyOff() {
    float t = 0;
    const engine::Vec2 direction{1, 1};
    engine::SceneObject* o = Object();
    while (t <= 1) {
        speed_ += 0.01f * engine::Time::DeltaTime();
        t += speed_;
        // In the figure's own frame: it leaves along its turned diagonal.
        float r = o->LocalRotation() * 3.14159265f / 180.f;
        engine::Vec2 step = direction * (100 * t);
        // At a rotation of 90 degrees a step of (100, 100) becomes (-100, 100).
        engine::Vec2 turned{step.x * std::cos(r) - step.y * std::sin(r), step.x * std::sin(r) + step.y * std::cos(r)};
        o->SetAnchoredPosition(o->AnchoredPosition() + turned);
        co_await engine::NextFrame{};
    }
}

void CardsAnimationManager::BlowUpCards() {
    for (CardAnimated* card : cards) {
        if (!card || !card->rigidbody2d) continue;
        card->rigidbody2d->SetGravityScale(120);
        // The upper bound is exclusive, so the push is -900 to 699 sideways and 600 to 1699
        // upwards.
        int a = engine::Random::Range(0, 1600), b = engine::Random::Range(0, 1100);
        card->rigidbody2d->AddForceImpulse({float(a - 900), float(b + 600)});
        card->rigidbody2d->AddTorqueImpulse(float(engine::Random::Range(0, 15) + 5));
    }
}

void CardsAnimationManager::OnAnimationEnd() {
    // A copy: a handler unsubscribes itself while the list is walked.
    auto handlers = TheHandlers().list;
    for (auto& [id, handler] : handlers) handler(this);
    // Comes last, so that the sender still exists while the handlers run.
    GetScene()->Destroy(Object());
}
