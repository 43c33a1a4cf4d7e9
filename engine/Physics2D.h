// Two-dimensional physics for the scene, on Box2D, stepped on the fixed steps. Bodies follow
// their objects until the simulation moves them; after every step the objects follow the
// bodies. Units are table units; the world has no ground: the table is not a box.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

class b2World;
class b2Body;

namespace engine {

class Scene;

class PhysicsWorld {
public:
    // Gravity in table units per second squared; gravity scales multiply it per body.
    static constexpr float GRAVITY = -9.81f;
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current scene, made on first use and stepped on its fixed steps.
    static PhysicsWorld& Of(Scene& scene);
    b2World& World() { return *world_; }
    void Step(float dt);
    int BodyCount() const;

private:
    std::unique_ptr<b2World> world_;
};

class Rigidbody2D : public Component {
public:
    // Mass and rotational inertia: tuned so that the game's impulses throw a card across
    // the screen in about a second and spin it a few turns.
    float mass = 1.9f;
    float inertia = 3.0f;
    float GravityScale() const;
    void SetGravityScale(float scale);
    // Impulses change the velocity at once (impulse / mass).
    void AddForceImpulse(Vec2 impulse);
    void AddTorqueImpulse(float impulse);
    Vec2 Velocity() const;
    float AngularVelocity() const;

    void Awake() override;
    void OnDestroy() override;
    // Called by the world around each step.
    void PushTransform();
    void PullTransform();

private:
    b2Body* body_ = nullptr;
    Vec2 syncedPosition_{};
    float syncedRotation_ = 0;
};

}  // namespace engine
