/*
 * Checks the scene tree: the order of component callbacks, deferred destruction, weak references,
 * reparenting, sibling order and the routing of presses. Test components record the callbacks they
 * get, and the tests drive them through scene.Step and compare the record. Destroy takes effect
 * for lookups and references at once, while the object itself goes during a step, so several
 * checks are made on both sides of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"

using namespace engine;

namespace {

// Writes tag:callback into the test's trace. An active object's component awakes inside
// AddComponent, before the test can set trace, so the null check is needed and that Awake goes
// unrecorded.
struct Probe : Component {
    std::vector<std::string>* trace = nullptr;
    std::string tag;
    void Log(const char* what) {
        if (trace) trace->push_back(tag + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

TEST(SceneTest, LifecycleOrderAndInactiveObjectsAwakeWhenActivated) {
    std::vector<std::string> trace;  // outlives the scene, which logs OnDestroy into it
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    b->SetActive(false);
    Probe* pb = b->AddComponent<Probe>();
    pb->trace = &trace, pb->tag = "b";
    Probe* pa = a->AddComponent<Probe>();
    pa->trace = &trace, pa->tag = "a";
    scene.Step(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:Start", "a:Update"}));
    trace.clear();
    // Activation calls Awake at once, but Start waits for the next step, where it comes before the
    // updates of all objects, even of a, which was created earlier.
    b->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:Awake"}));
    scene.Step(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:Awake", "b:Start", "a:Update", "b:Update"}));
}

TEST(SceneTest, WeakReferencesReadAbsentRightAfterDestroy) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    Probe* p = o->AddComponent<Probe>();
    Ref<SceneObject> ro(o);
    Ref<Probe> rp(p);
    // Destroying the object must also empty the reference to its component, though only the object
    // was named.
    scene.Destroy(o);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_EQ(scene.Find("o"), nullptr);
    scene.Step(0.016f);  // memory goes here; the refs stay absent, never dangling
    EXPECT_EQ(ro.Get(), nullptr);
    EXPECT_EQ(rp.Get(), nullptr);
}

// Destroys its victims from inside the update walk. The pointers are raw, so Update must not run
// again once they are freed; the test sees to that by listing the component's own object.
struct Destroyer : Component {
    std::vector<SceneObject*> victims;
    void Update() override {
        for (SceneObject* v : victims) GetScene()->Destroy(v);
    }
};

TEST(SceneTest, DestroyingDuringTheWalkOfTheTreeIsDeferred) {
    std::vector<std::string> trace;  // outlives the scene, which logs OnDestroy into it
    Scene scene;
    SceneObject* first = scene.CreateObject("first");
    auto* d = first->AddComponent<Destroyer>();
    SceneObject* second = scene.CreateObject("second");
    Probe* p = second->AddComponent<Probe>();
    p->trace = &trace, p->tag = "second";
    d->victims = {first, second};
    scene.Step(0.016f);  // Start happened, and both die during this frame's walk
    // the second object was dead before its Update came: it never updates again
    EXPECT_EQ(trace, (std::vector<std::string>{"second:Start", "second:OnDestroy"}));
    EXPECT_EQ(scene.Root()->ChildCount(), 0u);
}

TEST(SceneTest, ReparentingKeepsTheWorldPosition) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    a->SetAnchoredPosition({100, 50});
    a->SetLocalScale({2, 2, 1});
    SceneObject* b = scene.CreateObject("b");
    b->SetAnchoredPosition({10, 10});
    b->SetParent(a, true);
    EXPECT_NEAR(b->WorldPosition().x, 10, 1e-4);
    EXPECT_NEAR(b->WorldPosition().y, 10, 1e-4);
    // The local position undoes the parent's offset and scale: (10 - 100) / 2 = -45. The local
    // scale must become 0.5 for the world scale to stay 1.
    EXPECT_NEAR(b->AnchoredPosition().x, -45, 1e-4);
    EXPECT_NEAR(b->WorldScale().x, 1, 1e-6);
    a->SetAnchoredPosition({200, 50});  // the child now rides along
    // 200 + 2 * -45 = 110: the local position is unchanged, and the world position follows the
    // parent.
    EXPECT_NEAR(b->WorldPosition().x, 110, 1e-4);
    b->SetParent(scene.Root(), true);
    EXPECT_NEAR(b->WorldPosition().x, 110, 1e-4);
    // Back under the root, b is added at the end, after a.
    EXPECT_EQ(b->SiblingIndex(), 1);
}

TEST(SceneTest, SiblingOrder) {
    Scene scene;
    SceneObject* p = scene.CreateObject("p");
    SceneObject* a = p->AddChild("a");
    SceneObject* b = p->AddChild("b");
    SceneObject* c = p->AddChild("c");
    // The children go from a, b, c to b, c, a here, and to c, b, a after the next move.
    a->SetAsLastSibling();
    EXPECT_EQ(p->Child(2), a);
    c->SetAsFirstSibling();
    EXPECT_EQ(p->Child(0), c);
    EXPECT_EQ(p->Child(1), b);
    EXPECT_EQ(p->Find("b"), b);
    EXPECT_EQ(scene.Find("c"), c);
}

struct Pressable : Component, PointerHandler {
    int downs = 0, ups = 0;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
};

// The label has no handler of its own, so the press must climb to the button. The release happens
// over another object with a handler, and must still reach the button.
TEST(SceneTest, PressGoesToTheNearestHandlerAndReleaseToTheSameOne) {
    Scene scene;
    SceneObject* button = scene.CreateObject("button");
    auto* handler = button->AddComponent<Pressable>();
    SceneObject* label = button->AddChild("label");
    SceneObject* other = scene.CreateObject("other");
    auto* otherHandler = other->AddComponent<Pressable>();
    SceneObject* hit = label;
    // Reads hit by reference, so that assigning hit later moves the target without setting a new
    // test.
    scene.GetInput().SetHitTest([&](Vec2) { return hit; });
    scene.GetInput().PushDown({5, 5});
    // Stepping before hit changes makes sure that the press is resolved against the label.
    scene.Step(0.016f);
    hit = other;
    scene.GetInput().PushUp({500, 5});
    scene.Step(0.016f);
    EXPECT_EQ(handler->downs, 1);
    EXPECT_EQ(handler->ups, 1);
    EXPECT_EQ(otherHandler->ups, 0);
}

}  // namespace
