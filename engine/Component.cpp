/*
 * Links a component to the scene of the object it sits on; routines run in that scene with the
 * component as owner, so starting or stopping them needs a scene.
 */
#include "engine/Component.h"

#include "engine/Scene.h"

namespace engine {

Scene* Component::GetScene() const { return object_ ? object_->GetScene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not dirty the scene or count as activity.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Scene* s = GetScene()) {
        s->MarkDirty();
        s->NoteActivity();
    }
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && object_ && object_->IsAlive() && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene()->GetRoutines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetScene()->GetRoutines().Stop(handle); }

void Component::StopAllRoutines() { GetScene()->GetRoutines().StopAll(this); }

}  // namespace engine
