// A firework launcher. Its own particle effect is the rocket; the children "Sparks" and
// "Burst" play and stop with it. A win fires the launchers one after another.
#pragma once

#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Routine.h"

class Rocket : public engine::Component {
public:
    static std::vector<engine::Ref<Rocket>> Instance;
    engine::ParticleSystem* rocketMain = nullptr;

    static constexpr float LAUNCH_INTERVAL = 0.5f;

    void Awake() override;
    void OnDestroy() override;

    void Play();
    void Stop();

    static void StartShooting();
    static void StopShooting();
    static engine::Routine Shooting();
};
