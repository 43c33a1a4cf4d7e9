// Components live on scene objects and get the lifecycle calls of the scene.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Graphic;
class SceneObject;
class Scene;

class Component : public Living {
public:
    Component() = default;
    ~Component() override = default;

    // Awake: when the component exists in an active object (at once, or when its object is
    // first activated). Start: before its first Update. OnDestroy: when it is destroyed.
    virtual void Awake() {}
    virtual void Start() {}
    // A component whose class has no Update of its own is left out of every frame after
    // its first: the scene's frame costs what the components that update cost.
    virtual void Update() { updates_ = false; }
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // The component as a graphic, or null: what the drawing layer asks of every component
    // of every frame, cheaper than a cast.
    virtual const Graphic* AsGraphic() const { return nullptr; }

    SceneObject* Object() const { return object_; }
    Scene* GetScene() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Routines owned by this component: stopped with it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool updates_ = true;
};

// Something that takes presses: the scene delivers a press to the topmost hit object and
// the nearest handler on it or above it, and the release to the same handler.
struct PointerEvent {
    float x = 0, y = 0;  // screen pixels
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
};

}  // namespace engine
