/*
 * Couples scene objects to Box2D bodies, with one world for each scene. Every fixed step runs in
 * three passes: objects moved by code are pushed into their bodies, the world advances, and bodies
 * that are awake are pulled back into their objects. Each component remembers the last transform
 * both sides agreed on, which is how a push tells a move made by code from the simulation's own.
 * Lengths are converted on the way in and out, and angles change between degrees and radians.
 */
#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <map>

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

constexpr float DEG = 3.14159265358979f / 180.f;
// Box2D is tuned for bodies of a tenth of a metre to ten metres and caps a body's travel
// at two metres a step: the table's units (a card is 138 wide) go in as centimetres.
constexpr float UNITS_PER_METRE = 100;

// 250 table units become 2.5 metres; FromWorld is the inverse.
b2Vec2 ToWorld(Vec2 v) { return b2Vec2(v.x / UNITS_PER_METRE, v.y / UNITS_PER_METRE); }
Vec2 FromWorld(b2Vec2 v) { return {v.x * UNITS_PER_METRE, v.y * UNITS_PER_METRE}; }

// One world per live scene; it goes with its scene.
std::map<Scene*, std::unique_ptr<PhysicsWorld>>& Worlds() {
    static std::map<Scene*, std::unique_ptr<PhysicsWorld>> worlds;
    return worlds;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : world_(std::make_unique<b2World>(ToWorld({0, GRAVITY}))) {
    // The hook holds this object's address, so the world must stay in place for as long as the
    // scene runs its hooks.
    scene.AddFixedHook([this](float dt) { Step(dt); });
}

// Defined here because the header only declares b2World, and unique_ptr needs the full type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    auto& worlds = Worlds();
    auto it = worlds.find(&scene);
    if (it == worlds.end()) {
        it = worlds.emplace(&scene, std::make_unique<PhysicsWorld>(scene)).first;
        Scene* key = &scene;
        // The map is keyed by address: a later scene allocated at the same address would otherwise
        // find the old world.
        Scene::OnTearDown([key] { Worlds().erase(key); });
    }
    return *it->second;
}

int PhysicsWorld::BodyCount() const { return world_->GetBodyCount(); }

void PhysicsWorld::Step(float dt) {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) rb->PushTransform();
    // 4 velocity iterations and 2 position iterations.
    world_->Step(dt, 4, 2);
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) rb->PullTransform();
}

void Rigidbody2D::Awake() {
    PhysicsWorld& world = PhysicsWorld::Of(*GetScene());
    b2BodyDef def;
    def.type = b2_dynamicBody;
    Vec3 p = Object()->WorldPosition();
    def.position = ToWorld({p.x, p.y});
    def.angle = Object()->WorldRotation() * DEG;
    def.gravityScale = 0;  // still until something throws it
    // The way back from a body to its component, used by Step.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.World().CreateBody(&def);
    b2MassData massData;
    massData.mass = mass;
    massData.center.SetZero();
    massData.I = inertia;
    // The body has no fixtures from which Box2D could work out a mass, so it is set by hand. The
    // fields are read only here: changing mass or inertia later does not reach the body.
    body_->SetMassData(&massData);
    // Records the starting pose, so the first push sees no move.
    syncedPosition_ = {p.x, p.y};
    syncedRotation_ = Object()->WorldRotation();
}

void Rigidbody2D::OnDestroy() {
    if (body_) body_->GetWorld()->DestroyBody(body_);
    // With the pointer null, later impulses do nothing and the getters return zero.
    body_ = nullptr;
}

float Rigidbody2D::GravityScale() const { return body_ ? body_->GetGravityScale() : 0; }

void Rigidbody2D::SetGravityScale(float scale) {
    if (!body_) return;
    body_->SetGravityScale(scale);
    // Box2D skips sleeping bodies, so without this the new gravity would not act on one at rest.
    body_->SetAwake(true);
}

void Rigidbody2D::AddForceImpulse(Vec2 impulse) {
    // The unit scale cancels out: an impulse of 190 on a mass of 1.9 adds 100 table units per
    // second.
    if (body_) body_->ApplyLinearImpulseToCenter(ToWorld(impulse), true);
}

void Rigidbody2D::AddTorqueImpulse(float impulse) {
    // Not scaled, and in radians: an impulse of 6 on an inertia of 3 adds 2 radians per second.
    if (body_) body_->ApplyAngularImpulse(impulse, true);
}

Vec2 Rigidbody2D::Velocity() const {
    if (!body_) return {};
    return FromWorld(body_->GetLinearVelocity());
}

float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() : 0; }

void Rigidbody2D::PushTransform() {
    // Code moved the object since the last step (a fly-in, a spin): the body follows.
    Vec3 p = Object()->WorldPosition();
    float r = Object()->WorldRotation();
    if (Vec2{p.x, p.y} != syncedPosition_ || r != syncedRotation_) {
        body_->SetTransform(ToWorld({p.x, p.y}), r * DEG);
        syncedPosition_ = {p.x, p.y};
        syncedRotation_ = r;
    }
}

void Rigidbody2D::PullTransform() {
    // A sleeping body has not moved, so its object is left alone.
    if (!body_->IsAwake() || body_->GetType() != b2_dynamicBody) return;
    Vec2 p = FromWorld(body_->GetPosition());
    SceneObject* o = Object();
    Vec3 world = o->WorldPosition();
    o->SetWorldPosition({p.x, p.y, world.z});
    float parentRotation = o->Parent() ? o->Parent()->WorldRotation() : 0;
    // The body's angle is a world angle: 50 degrees under a parent turned by 20 gives a local 30.
    o->SetLocalRotation(body_->GetAngle() / DEG - parentRotation);
    syncedPosition_ = {p.x, p.y};
    // Read back from the object, since the conversion can round: storing the body's angle could
    // look like a move at the next push.
    syncedRotation_ = o->WorldRotation();
}

}  // namespace engine
