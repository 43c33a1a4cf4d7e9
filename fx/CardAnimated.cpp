#include "fx/CardAnimated.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

void CardAnimated::Awake() { rigidbody2d = Object()->GetComponent<engine::Rigidbody2D>(); }

void CardAnimated::ShowCard() {
    if (Object()->ActiveInHierarchy()) StartRoutine(Appearing());
}

engine::Routine CardAnimated::Appearing() {
    engine::SceneObject* o = Object();
    const engine::Vec3 endPosition = o->WorldPosition();
    const float endRotation = o->LocalRotation();
    const engine::Vec3 endScale = o->LocalScale();
    // 0: about the up axis, 1: the forward axis (in the screen's plane), 2: the right axis.
    const int axis = engine::Random::Range(0, 3);
    float angle = 0;
    float t = 0;
    while (t <= 1) {
        float dt = engine::Time::DeltaTime();
        t += dt * FLY_IN_SPEED;
        angle += TURNS_PER_SECOND_DEGREES * dt;
        o->SetWorldPosition({engine::Lerp(0.f, endPosition.x, t), engine::Lerp(0.f, endPosition.y, t), 0});
        float s = engine::Lerp(0.f, endScale.x, t);
        // A flat card turning about an axis in the screen's plane shows as a card whose
        // width (or height) breathes with the cosine of the turn.
        float turn = std::abs(std::cos(angle * 3.14159265f / 180.f));
        if (axis == 0)
            o->SetLocalScale({s * turn, s, 0});
        else if (axis == 2)
            o->SetLocalScale({s, s * turn, 0});
        else {
            o->SetLocalScale({s, s, 0});
            o->SetLocalRotation(endRotation + angle);
        }
        co_await engine::NextFrame{};
    }
    o->SetLocalScale(endScale);
    o->SetLocalRotation(endRotation);
}
