/*
 * Simulates particles as offsets from their object and turns them into quads. Play arms the effect
 * and fires the burst at once or leaves it to Update, which counts down the delay, emits the
 * stream, then ages, moves and removes particles. Drawing changes nothing and places the offsets
 * by the object's current position and scale, so live particles move with it.
 */
#include "engine/ParticleSystem.h"

#include <cmath>

#include "engine/Draw.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
constexpr float DEG = 3.14159265358979f / 180.f;
}

// Particles still alive from an earlier Play stay, and the new burst joins them.
void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    delayLeft_ = settings.startDelay;
    burstPending_ = true;
    if (delayLeft_ <= 0) StartEmitting();
    if (Scene* s = GetScene()) s->MarkDirty();
}

void ParticleSystem::StartEmitting() {
    // Cleared first, or each later Update would fire the burst again.
    burstPending_ = false;
    Emit(settings.burstCount);
    if (settings.emissionRate <= 0 && !settings.loop) playing_ = false;  // a burst is all at once
}

void ParticleSystem::Stop() {
    playing_ = false;
    // Also cancels a burst still waiting for its delay.
    burstPending_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    playing_ = false;
    if (Scene* s = GetScene()) s->MarkDirty();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to
        // 120 degrees.
        float angle = (settings.directionDegrees + Random::Range(-0.5f, 0.5f) * settings.spreadDegrees) * DEG;
        float speed = Random::Range(settings.speedMin, settings.speedMax);
        Particle p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // Varied lives keep a burst from vanishing in a single frame.
        p.lifetime = settings.lifetime * Random::Range(0.7f, 1.f);
        p.rotation = Random::Range(0.f, 360.f);
        p.spin = Random::Range(-360.f, 360.f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (!playing_ && particles_.empty()) return;
    float dt = Time::DeltaTime();
    if (burstPending_) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        StartEmitting();
    }
    if (playing_ && settings.emissionRate > 0) {
        elapsed_ += dt;
        emitCarry_ += settings.emissionRate * dt;
        int count = int(emitCarry_);
        // The fraction is carried over: 10 per second at a step of 0.25 s makes 2.5, so 2 are
        // emitted now and 3 next time.
        emitCarry_ -= float(count);
        Emit(count);
        if (!settings.loop && elapsed_ >= settings.duration) playing_ = false;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += settings.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Whatever remains is younger than its lifetime, which keeps t in Draw below 1.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    GetScene()->MarkDirty();
}

void ParticleSystem::Draw(DrawList& out) const {
    if (particles_.empty()) return;
    const SceneObject* object = Object();
    Vec2 scale = object->WorldScale();
    Vec3 origin = object->WorldPosition();
    Color tint = GetColor();
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size = Lerp(settings.sizeStart, settings.sizeEnd, t);
        DrawQuad quad;
        quad.center = {origin.x + p.position.x * scale.x, origin.y + p.position.y * scale.y};
        // A mirrored object has a negative scale: it flips the offsets above, but a size must stay
        // positive.
        quad.size = {std::abs(size * scale.x), std::abs(size * scale.y)};
        quad.rotation = settings.spin ? p.rotation : 0;
        // Fades late: at half its life a particle still has 0.75 of the tint's alpha, at 0.9 only
        // 0.19.
        quad.tint = {tint.r, tint.g, tint.b, tint.a * (1 - t * t)};
        quad.picture = settings.sprite ? settings.sprite->Shown() : nullptr;
        out.Add(quad);
    }
}

}  // namespace engine
