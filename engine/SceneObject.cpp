/*
 * An object owns its children and components and holds a transform relative to its parent. World
 * values are not stored but worked out by walking up the parents, so a moved parent needs no
 * update of its children. Changes are reported to the scene: NoteTreeChange for structure,
 * NoteActivity for what may now start, and Changed for a redraw. Dying has two stages:
 * MarkDeadTree marks a subtree and stops its routines, and later Detach hands over the ownership
 * so that the caller can free it.
 */
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

// Children go first, so a subtree is freed from the leaves up, each object's components after its
// children.
SceneObject::~SceneObject() {
    children_.clear();
    components_.clear();
}

// A snapshot of raw pointers, dead children included, so callers can change the tree while they
// walk it.
std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

SceneObject* SceneObject::AddChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

// Follows a path of names through live children: "Panel/Title" finds the child Panel, then Title
// in it. At each level the first match is taken, with no turning back if the rest fails there.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->IsAlive() && c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still at this object means the path was empty, which counts as not found.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject* SceneObject::FindDeep(std::string_view name) {
    if (IsAlive() && name_ == name) return this;
    for (auto& c : children_)
        if (SceneObject* found = c->FindDeep(name)) return found;
    return nullptr;
}

// An object is not a child of itself; SetParent tests that case separately.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Ownership passes to the caller, and dropping the result destroys the object with its whole
// subtree. Gives null for an object without a parent.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (!newParent) newParent = scene_->Root();
    // Moving an object under itself or a descendant would cut the subtree off in a ring.
    if (newParent == this || newParent->IsChildOf(this)) return;
    // These four are read before Detach, as they all depend on the old parent.
    bool wasActive = ActiveInHierarchy();
    Vec3 world = WorldPosition();
    Vec2 worldScale = WorldScale();
    float worldRotation = WorldRotation();
    std::unique_ptr<SceneObject> self = Detach();
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    scene_->NoteTreeChange();
    if (worldPositionStays) {
        Vec2 ps = newParent->WorldScale();
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 gives 0.5.
        // Where the parent's scale is 0 the local value stays, to avoid dividing by zero.
        scale_ = {ps.x != 0 ? worldScale.x / ps.x : scale_.x, ps.y != 0 ? worldScale.y / ps.y : scale_.y, scale_.z};
        rotation_ = worldRotation - newParent->WorldRotation();
        SetWorldPosition(world);
    }
    scene_->NoteActivity();
    // Only a move from a hidden place to a shown one can reveal components that were not awoken
    // yet.
    if (!wasActive && ActiveInHierarchy()) AwakeTree();
    Changed();
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return int(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = SiblingIndex();
    // With three siblings, an index of 10 becomes 2.
    index = std::clamp(index, 0, int(s.size()) - 1);
    if (from == index) return;
    std::unique_ptr<SceneObject> self = std::move(s[from]);
    s.erase(s.begin() + from);
    // The index counts without the moved object, so it is the final place: A moved to 2 in A, B, C
    // gives B, C, A. This order is also the order of drawing up the update list.
    s.insert(s.begin() + index, std::move(self));
    scene_->NoteTreeChange();
    Changed();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_->NoteActivity();
    // Under a hidden ancestor nothing awakes yet; showing that ancestor later reaches this object
    // through AwakeTree.
    if (active && ActiveInHierarchy()) AwakeTree();
    Changed();
}

void SceneObject::AwakeTree() {
    // Stops at a hidden object, whose subtree awakes when it is shown itself.
    if (!active_ || !IsAlive()) return;
    // Copy first: an Awake may add components or children.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    // Components already awoken or dead are ignored there, so showing an object again awakes
    // nothing twice.
    for (Component* c : comps) scene_->RegisterComponent(c);
    std::vector<SceneObject*> kids = Children();
    for (SceneObject* k : kids) k->AwakeTree();
}

// Frees nothing and calls no OnDestroy; the scene does both later.
void SceneObject::MarkDeadTree() {
    for (auto& c : components_)
        if (c->IsAlive()) {
            scene_->GetRoutines().StopAll(c.get());
            c->MarkDead();
        }
    MarkDead();
    for (auto& k : children_) k->MarkDeadTree();
}

void SceneObject::Changed() const { scene_->MarkDirty(); }

void SceneObject::SetAnchoredPosition(Vec2 p) {
    if (anchored_ == p) return;
    anchored_ = p;
    Changed();
}
void SceneObject::SetAnchor(Vec2 anchor) {
    anchor_ = anchor;
    Changed();
}
// Children are placed from their parent's pivot and size, so a change here moves them, though not
// this object's own position.
void SceneObject::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    Changed();
}
void SceneObject::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    Changed();
}
void SceneObject::SetLocalScale(Vec3 scale) {
    if (scale_ == scale) return;
    scale_ = scale;
    Changed();
}
void SceneObject::SetLocalRotation(float degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    Changed();
}

// The offset runs from the parent's pivot to the anchor. With a parent of 200 by 100, pivot (0.5,
// 0.5) and anchor (1, 0) it is (100, -50); an anchored position of (-10, 5) then gives (90, -45).
Vec3 SceneObject::LocalPosition() const {
    Vec2 offset{};
    if (parent_) {
        offset = {(anchor_.x - parent_->pivot_.x) * parent_->size_.x, (anchor_.y - parent_->pivot_.y) * parent_->size_.y};
    }
    return {offset.x + anchored_.x, offset.y + anchored_.y, z_};
}

void SceneObject::SetLocalPosition(Vec3 p) {
    Vec3 current = LocalPosition();
    z_ = p.z;
    // Shifts by the difference, which leaves the anchor alone: going from x 90 to 70 turns an
    // anchored x of -10 into -30.
    SetAnchoredPosition(anchored_ + Vec2{p.x - current.x, p.y - current.y});
}

// A product per axis up the chain; rotations are left out.
Vec2 SceneObject::WorldScale() const {
    Vec2 s{scale_.x, scale_.y};
    for (const SceneObject* o = parent_; o; o = o->parent_) s = {s.x * o->scale_.x, s.y * o->scale_.y};
    return s;
}

float SceneObject::WorldRotation() const {
    float r = 0;
    for (const SceneObject* o = this; o; o = o->parent_) r += o->rotation_;
    return r;
}

// Scales, rotates, then moves, and repeats this in each parent. Unrotated, with scale 2 and
// position (5, 5), the point (10, 0) becomes (20, 0) and then (25, 5).
Vec2 SceneObject::TransformPoint(Vec2 local) const {
    Vec2 s{scale_.x, scale_.y};
    Vec3 here = LocalPosition();
    Vec2 p = Vec2{here.x, here.y} + Rotated({local.x * s.x, local.y * s.y}, rotation_);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down, with the steps reversed: (25, 5) goes back to (20, 0)
// and (10, 0). An axis scaled to 0 can't be undone and gives 0.
Vec2 SceneObject::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 here = LocalPosition();
    Vec2 d = Rotated(p - Vec2{here.x, here.y}, -rotation_);
    return {scale_.x != 0 ? d.x / scale_.x : 0, scale_.y != 0 ? d.y / scale_.y : 0};
}

Vec3 SceneObject::WorldPosition() const {
    Vec3 here = LocalPosition();
    if (!parent_) return here;
    Vec2 w = parent_->TransformPoint({here.x, here.y});
    // Depth only adds up along the parents, untouched by scale and rotation.
    return {w.x, w.y, parent_->WorldPosition().z + here.z};
}

void SceneObject::SetWorldPosition(Vec3 p) {
    Vec2 local = parent_ ? parent_->InverseTransformPoint({p.x, p.y}) : Vec2{p.x, p.y};
    float z = parent_ ? p.z - parent_->WorldPosition().z : p.z;
    SetLocalPosition({local.x, local.y, z});
}

std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

// Takes ownership even when the object is dead, so the component is freed with it but gets no
// Awake. On a hidden object it waits for AwakeTree.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before RegisterComponent, whose Awake call may already need the object.
    raw->object_ = this;
    components_.push_back(std::move(component));
    scene_->NoteTreeChange();
    if (!IsAlive()) {
        raw->MarkDead();
        return;
    }
    if (ActiveInHierarchy()) scene_->RegisterComponent(raw);
    Changed();
}

}  // namespace engine
