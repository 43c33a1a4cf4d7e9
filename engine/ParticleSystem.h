// A small particle effect: a burst (or a stream) of sprites flying out from the object's
// centre, fading and shrinking. Play, stop, rewind, a material tint (the graphic's colour)
// and a scale (the object's scale).
#pragma once

#include <vector>

#include "engine/Graphics.h"

namespace engine {

class ParticleSystem : public Graphic {
public:
    struct Settings {
        int burstCount = 24;        // particles at Play
        float emissionRate = 0;     // particles per second while playing (0: burst only)
        float duration = 0.6f;      // seconds of emission for a stream
        float lifetime = 0.7f;      // seconds a particle lives
        float speedMin = 150, speedMax = 420;  // table units per second
        float sizeStart = 26, sizeEnd = 4;
        float gravity = -300;       // table units per second squared (negative: down)
        float spreadDegrees = 360;  // around directionDegrees
        float directionDegrees = 90;
        bool loop = false;
        float startDelay = 0;       // seconds from Play to the first particle
        // Round sparks look the same turned; a turned sprite costs a software renderer a
        // rotated copy per particle and frame, so only shapes that show it spin.
        bool spin = false;
        SpritePtr sprite;
    };
    Settings settings;

    ParticleSystem() { raycastTarget = false; }
    void Play();
    void Stop();          // stops emitting; particles alive fade out
    void Clear();         // removes every particle at once
    void Rewind() { Clear(); }
    bool IsPlaying() const { return playing_; }
    bool IsBusy() const { return playing_ || !particles_.empty(); }
    std::size_t ParticleCount() const { return particles_.size(); }

    void Update() override;
    void Draw(DrawList& out) const override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, rotation = 0, spin = 0;
    };
    void Emit(int count);
    void StartEmitting();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0, emitCarry_ = 0;
    float delayLeft_ = 0;
    bool burstPending_ = false;
};

}  // namespace engine
