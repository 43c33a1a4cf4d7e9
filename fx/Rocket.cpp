/*
 * Fires the registered launchers one by one and stops them together. Awake and OnDestroy keep the
 * shared list; the volley runs as a routine on CoroutinesManager, whose rocketsShooter handle lets
 * a later start or stop end it.
 */
#include "fx/Rocket.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "fx/CoroutinesManager.h"

std::vector<engine::Ref<Rocket>> Rocket::Instance;

void Rocket::Awake() {
    std::erase_if(Instance, [](const engine::Ref<Rocket>& r) { return !r; });
    Instance.push_back(engine::Ref<Rocket>(this));
}

void Rocket::OnDestroy() {
    std::erase_if(Instance, [this](const engine::Ref<Rocket>& r) { return !r || r.Get() == this; });
}

namespace {

template <class F>
void WithEffects(Rocket& rocket, F&& f) {
    if (rocket.rocketMain) f(*rocket.rocketMain);
    for (const char* child : {"Sparks", "Burst"})
        if (engine::SceneObject* o = rocket.Object()->Find(child))
            if (auto* effect = o->GetComponent<engine::ParticleSystem>()) f(*effect);
}

}  // namespace

void Rocket::Play() {
    WithEffects(*this, [](engine::ParticleSystem& p) { p.Play(); });
}

void Rocket::Stop() {
    WithEffects(*this, [](engine::ParticleSystem& p) { p.Stop(); });
}

engine::Routine Rocket::Shooting() {
    // A copy: a launcher destroyed meanwhile reads as absent and is passed over.
    std::vector<engine::Ref<Rocket>> launchers = Instance;
    for (auto& ref : launchers) {
        if (Rocket* rocket = ref.Get()) rocket->Play();
        // The pause also follows an absent launcher, so the fourth fires at about 1.5 seconds
        // either way.
        co_await engine::WaitSeconds{LAUNCH_INTERVAL};
    }
}

void Rocket::StartShooting() {
    CoroutinesManager* holder = CoroutinesManager::Instance();
    if (!holder) return;
    // Ends a volley still under way, since two would overlap and the handle holds just one.
    CoroutinesManager::Stop(holder->rocketsShooter);
    holder->rocketsShooter = CoroutinesManager::Run(Shooting());
}

void Rocket::StopShooting() {
    // If the routine were left running, it would go on to play the remaining launchers after their
    // effects were stopped.
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) CoroutinesManager::Stop(holder->rocketsShooter);
    for (auto& ref : Instance)
        if (Rocket* rocket = ref.Get()) rocket->Stop();
}
