/*
 * Step drives a frame: it moves the clock, runs the fixed steps that fit, takes input, starts and
 * updates components, resumes routines and last frees what was destroyed. Destroy only marks
 * things dead and queues them, so raw pointers hold until FlushDestroys at the end of the frame.
 * Two signals spare idle frames a walk of the tree: activityChanged_ has waiting components looked
 * at again, and treeVersion_ has the update list rebuilt. Callbacks may create or destroy at will,
 * so the loops that make them work on lists set apart beforehand or repeat until nothing is left.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

Scene* g_current = nullptr;

// A static inside the function exists from the first call on, so hooks can be added during static
// initialisation in any order. The list is not emptied: each scene's end runs all hooks again.
std::vector<std::function<void()>>& TearDownHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

// The root is built before the scene's other members, which works because the SceneObject
// constructor only stores the pointer.
Scene::Scene() : root_(std::make_unique<SceneObject>(this, "Root")) {
    g_current = this;
    root_->SetSize({0, 0});
}

Scene::~Scene() {
    routines_.StopEverything();
    // Every component hears OnDestroy, children before the tree goes.
    std::vector<Component*> all;
    // Gathered before the tree is marked, since CollectLive skips dead components. All are dead by
    // the first OnDestroy.
    CollectLive(root_.get(), all);
    root_->MarkDeadTree();
    for (Component* c : all)
        if (!c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
    // An OnDestroy may have started routines anew: Start refuses a dead owner but accepts a null
    // one.
    routines_.StopEverything();
    root_.reset();
    for (auto& reset : TearDownHooks()) reset();
    // A scene built later has already taken this place and must keep it.
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }

void Scene::OnTearDown(std::function<void()> reset) { TearDownHooks().push_back(std::move(reset)); }

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    if (!parent) parent = root_.get();
    auto owned = std::make_unique<SceneObject>(this, std::move(name));
    SceneObject* raw = owned.get();
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
    NoteTreeChange();
    // An object made under a dead parent is dead from the start and is freed with that parent.
    if (!parent->IsAlive()) raw->MarkDead();
    MarkDirty();
    return raw;
}

SceneObject* Scene::Find(std::string_view name) const { return root_->FindDeep(name); }

// Reached from Attach and AwakeTree once the object is active in the hierarchy. awoken_ is set
// before Awake, because an Awake that shows or moves objects can lead back here.
void Scene::RegisterComponent(Component* c) {
    if (c->awoken_ || !c->IsAlive()) return;
    c->awoken_ = true;
    pendingStart_.push_back(Ref<Component>(c));
    activityChanged_ = true;
    c->Awake();
}

void Scene::Destroy(SceneObject* object) {
    // Refusing dead objects keeps one from being queued twice. The root stays, as the rest of the
    // scene uses it without a test.
    if (!object || !object->IsAlive() || object == root_.get()) return;
    object->MarkDeadTree();
    destroyQueue_.push_back(object);
    MarkDirty();
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    routines_.StopAll(component);
    component->MarkDead();
    componentDestroyQueue_.push_back(component);
    MarkDirty();
}

// Components of the tree whose class updates: one that only has the empty Update of every
// component was called once and said so (most of them: pictures, texts, buttons).
void Scene::CollectUpdating(SceneObject* o) {
    // An object's own components come before its children's, and this walk sets the order of
    // Update.
    for (auto& c : o->components_)
        if (c->updates_ && c->IsAlive()) updating_.emplace_back(c.get());
    for (auto& k : o->children_) CollectUpdating(k.get());
}

void Scene::CollectLive(SceneObject* o, std::vector<Component*>& out) {
    for (auto& c : o->components_)
        if (c->IsAlive()) out.push_back(c.get());
    for (auto& k : o->children_) CollectLive(k.get(), out);
}

namespace {

// Children() includes dead objects, while Components() leaves dead components out. The caller
// therefore passes in a lambda, which as part of a Scene member can read components_ directly.
void CollectAllIncludingDead(SceneObject* o, std::vector<Component*>& out, auto&& comps) {
    comps(o, out);
    for (SceneObject* k : o->Children()) CollectAllIncludingDead(k, out, comps);
}

}  // namespace

// Loops until both queues are empty, because an OnDestroy may destroy more.
void Scene::FlushDestroys() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Moved out, so that a Destroy called from an OnDestroy fills the member queue for the
        // next round and leaves this list alone.
        std::vector<Component*> comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // Components go before objects: one may sit on an object in the other queue, and its
        // object_ must still exist here.
        for (Component* c : comps) {
            if (!c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            SceneObject* o = c->object_;
            // Looked up after OnDestroy, which may have changed the list. Erasing the entry frees
            // the component.
            auto it = std::find_if(o->components_.begin(), o->components_.end(),
                                   [c](auto& p) { return p.get() == c; });
            if (it != o->components_.end()) o->components_.erase(it);
            NoteTreeChange();
        }
        std::vector<SceneObject*> objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (SceneObject* o : objects) {
            // A parent destroyed in the same batch takes this one with it.
            bool covered = false;
            // If child B is destroyed and then its parent A, the batch is B, A. B is skipped and
            // freed with A; its components hear OnDestroy through A's walk.
            for (SceneObject* other : objects)
                if (other != o && o->IsChildOf(other)) covered = true;
            if (covered) continue;
            std::vector<Component*> dying;
            CollectAllIncludingDead(o, dying, [](SceneObject* so, std::vector<Component*>& out) {
                for (auto& c : so->components_) out.push_back(c.get());
            });
            for (Component* c : dying)
                if (!c->destroyed_) {
                    c->destroyed_ = true;
                    c->OnDestroy();
                }
            std::unique_ptr<SceneObject> gone = o->Detach();
            NoteTreeChange();
            gone.reset();
        }
    }
}

// Takes moves until an event that ends the frame. With Move, Move, Down, Up queued, this frame
// gets both moves and the Down, and the Up waits for the next.
void Scene::DispatchInput() {
    input_.backThisFrame_ = false;
    input_.keysThisFrame_.clear();
    while (!input_.queue_.empty()) {
        Input::Event e = input_.queue_.front();
        input_.queue_.pop_front();
        bool endsFrame = false;
        switch (e.type) {
            case Input::EventType::Move:
                input_.position_ = e.position;
                break;
            case Input::EventType::Back:
                input_.backThisFrame_ = true;
                endsFrame = true;
                break;
            case Input::EventType::Touches:
                input_.extraTouches_ = e.touches;
                endsFrame = true;
                break;
            case Input::EventType::Key:
                input_.keysThisFrame_.push_back(e.key);
                // A key acts on the table as it is after the keys before it.
                endsFrame = true;
                break;
            case Input::EventType::Down: {
                input_.position_ = e.position;
                input_.down_ = true;
                input_.pressed_.Reset();
                // Climbs from the object hit towards the root; the first active handler takes the
                // press, so a picture without one passes it to the button around it.
                for (SceneObject* o = input_.HitAt(e.position); o; o = o->Parent()) {
                    Component* handler = nullptr;
                    for (Component* c : o->Components())
                        if (dynamic_cast<PointerHandler*>(c) && c->IsActiveAndEnabled()) {
                            handler = c;
                            break;
                        }
                    if (handler) {
                        input_.pressed_ = Ref<Component>(handler);
                        dynamic_cast<PointerHandler*>(handler)->OnPointerDown({e.position.x, e.position.y});
                        break;
                    }
                }
                endsFrame = true;
                break;
            }
            case Input::EventType::Up: {
                input_.position_ = e.position;
                input_.down_ = false;
                // The release goes to whoever took the press, wherever the pointer is now. Get
                // gives null if that component has died.
                Ref<Component> pressed = input_.pressed_;
                input_.pressed_.Reset();
                if (Component* c = pressed.Get())
                    dynamic_cast<PointerHandler*>(c)->OnPointerUp({e.position.x, e.position.y});
                endsFrame = true;
                break;
            }
        }
        // One press, release or key per frame, so that routines see each of them.
        if (endsFrame) break;
    }
}

void Scene::Step(float dt) {
    ++frame_;
    deltaTime_ = dt;
    now_ += dt;
    wakeBy_ = -1;
    routines_.SetClock(frame_, fixed_, now_);

    // With steps of 0.02 and a first dt of 0.05, two steps run and about 0.01 is left for the next
    // frame. The small tolerance keeps rounding from putting off a step that is due.
    while (fixedTime_ + FIXED_STEP <= now_ + 1e-9) {
        fixedTime_ += FIXED_STEP;
        ++fixed_;
        // Makes DeltaTime() return the fixed step for the hooks and routines run here.
        inFixed_ = true;
        for (auto& hook : fixedHooks_) hook(FIXED_STEP);
        routines_.TickFixed(fixed_);
        inFixed_ = false;
    }

    DispatchInput();

    // Start what is new (a Start may create more), then Update everything live. Waiting
    // components (on panels hidden since the start) are looked at again only after
    // something was shown, moved or enabled: an idle frame does not walk them all.
    while (activityChanged_ && !pendingStart_.empty()) {
        // Lowered before any Start, so that a change made by one raises it and brings another
        // round. Without such a change the loop ends, even with hidden components still waiting.
        activityChanged_ = false;
        std::vector<Ref<Component>> starting = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : starting) {
            Component* c = ref.Get();
            if (!c || c->started_) continue;
            if (!c->IsActiveAndEnabled()) {
                pendingStart_.push_back(ref);  // starts once it is enabled
                continue;
            }
            c->started_ = true;
            c->Start();
        }
    }
    activityChanged_ = false;
    // The versions begin at 1 and 0, so the first frame collects.
    if (collectedVersion_ != treeVersion_) {
        updating_.clear();
        CollectUpdating(root_.get());
        collectedVersion_ = treeVersion_;
    }
    // By index: an Update that changes the tree leaves this frame's list as it is.
    for (std::size_t i = 0; i < updating_.size(); ++i) {
        // Tested at the moment of the call: an earlier Update may have destroyed or disabled this
        // component, or it may not have started yet.
        Component* c = updating_[i].Get();
        if (c && c->updates_ && c->started_ && c->IsActiveAndEnabled()) c->Update();
    }

    // After the updates, so routines see this frame's results.
    routines_.TickFrame(frame_, now_);
    FlushDestroys();
}

void Scene::NotifyQuit() {
    std::vector<Component*> live;
    CollectLive(root_.get(), live);
    // Refs rather than raw pointers, since one component's handler may destroy another.
    std::vector<Ref<Component>> refs(live.begin(), live.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
}

}  // namespace engine
