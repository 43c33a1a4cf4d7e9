// The scene: the object tree, the clock, the routines, pointer input and the deferred
// destroys. One scene is current at a time (Scene::Current()); the game's registries and
// singletons are reset when a scene is torn down.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Routines.h"
#include "engine/SceneObject.h"

namespace engine {

class Scene {
public:
    static constexpr float FIXED_STEP = 0.02f;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();

    SceneObject* Root() const { return root_.get(); }
    // A new object under parent (the root when absent).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // First object of that name in the tree, depth first.
    SceneObject* Find(std::string_view name) const;

    // Destroying is deferred to the end of the frame; the object (or component) is no
    // longer live at once and its routines stop at once.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    // One frame of dt seconds: fixed steps due, input, Start, Update, routines, destroys.
    void Step(float dt);
    // The application quits: every live component hears OnApplicationQuit.
    void NotifyQuit();
    // Tear-down hooks: the game's static registries register a reset here.
    static void OnTearDown(std::function<void()> reset);

    // Clock.
    double Now() const { return now_; }
    float DeltaTime() const { return inFixed_ ? FIXED_STEP : deltaTime_; }
    std::uint64_t FrameCount() const { return frame_; }
    std::uint64_t FixedCount() const { return fixed_; }

    Routines& GetRoutines() { return routines_; }
    Input& GetInput() { return input_; }

    // An object was shown, hidden or moved, or a component enabled: components waiting to
    // start may be ready now.
    void NoteActivity() { activityChanged_ = true; }
    // Objects or components came, went or changed places: the order of the frame's updates
    // is to be worked out again.
    void NoteTreeChange() { ++treeVersion_; }

    // Something visible changed since the last draw.
    void MarkDirty() { dirty_ = true; }
    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }

    // A countdown that polls every frame asks for a frame no later than `seconds` from now,
    // so that an idle loop, which otherwise sleeps its full wait, wakes when the countdown
    // ends (a clock's next second, a hint's time). Asked anew each frame; the earliest wins.
    void WakeWithin(double seconds) {
        const double at = now_ + std::max(seconds, 0.0);
        if (wakeBy_ < 0 || at < wakeBy_) wakeBy_ = at;
    }
    // The earliest time asked for during the last frame, or a negative value.
    double WakeBy() const { return wakeBy_; }

    // Hooks for the layers above: a fixed-step hook (physics) and a per-frame hook.
    void AddFixedHook(std::function<void(float)> hook) { fixedHooks_.push_back(std::move(hook)); }

private:
    friend class SceneObject;
    void RegisterComponent(Component* c);
    void FlushDestroys();
    void CollectLive(SceneObject* o, std::vector<Component*>& out);
    void CollectUpdating(SceneObject* o);
    void DispatchInput();

    std::unique_ptr<SceneObject> root_;
    Routines routines_;
    Input input_;
    std::vector<Ref<Component>> pendingStart_;
    bool activityChanged_ = true;
    // The components that update, in tree order, as of treeVersion_ collectedVersion_: an
    // idle frame does not walk the whole tree (every panel's every control) to find them.
    std::vector<Ref<Component>> updating_;
    std::uint64_t treeVersion_ = 1, collectedVersion_ = 0;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::function<void(float)>> fixedHooks_;
    double now_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t fixed_ = 0;
    bool inFixed_ = false;
    bool dirty_ = true;
    double wakeBy_ = -1;
};

// The frame time as routines and components read it.
struct Time {
    static float DeltaTime() { return Scene::Current()->DeltaTime(); }
    static double Now() { return Scene::Current()->Now(); }
    static void WakeWithin(double seconds) { Scene::Current()->WakeWithin(seconds); }
    static constexpr float FixedDeltaTime() { return Scene::FIXED_STEP; }
};

// Start a routine on a component (shorthand used everywhere in the game).
inline RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return Scene::Current()->GetRoutines().Start(owner, std::move(routine));
}

}  // namespace engine
