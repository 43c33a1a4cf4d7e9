// A scene object: a name, an active flag, a parent, ordered children (sibling order is
// drawing order), components, and a rectangle. The rectangle's anchored position is
// measured from an anchor point of the parent's rectangle (its centre unless set) to this
// object's pivot; world positions follow the parents' positions, scales and rotations.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Scene;

class SceneObject : public Living {
public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene* GetScene() const { return scene_; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t i) const { return children_[i].get(); }
    std::vector<SceneObject*> Children() const;
    SceneObject* AddChild(std::string name);
    // Direct child by name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    // First object of that name in this subtree, depth first (this object included).
    SceneObject* FindDeep(std::string_view name);
    // Moves the object under newParent, last among its siblings. With worldPositionStays
    // the world position is kept (the local position absorbs the difference).
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject* ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(parent_ ? parent_->children_.size() : 1) - 1); }

    // Activity.
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Rectangle.
    Vec2 AnchoredPosition() const { return anchored_; }
    void SetAnchoredPosition(Vec2 p);
    Vec2 Anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 scale);
    float LocalRotation() const { return rotation_; }  // degrees, counter-clockwise
    void SetLocalRotation(float degrees);
    float Z() const { return z_; }
    // Local position = anchor offset in the parent's rectangle + anchored position.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec2 WorldScale() const;
    float WorldRotation() const;
    // World point of a local point of this object's frame.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (child->IsAlive())
                if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::vector<Component*> Components() const;

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void Changed() const;
    void AwakeTree();
    void MarkDeadTree();
    std::unique_ptr<SceneObject> Detach();

    Scene* scene_;
    std::string name_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    Vec2 anchored_{};
    Vec2 anchor_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_{100, 100};
    Vec3 scale_{1, 1, 1};
    float rotation_ = 0;
    float z_ = 0;
};

}  // namespace engine
