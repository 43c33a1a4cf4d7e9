/*
 * Starts shared routines on the singleton holder; stopping one or asking after it goes through the
 * current scene instead, so neither needs a holder.
 */
#include "fx/CoroutinesManager.h"

#include "engine/Scene.h"

void CoroutinesManager::Awake() { RegisterSingleton(); }

// Without a holder the routine is dropped and the caller gets an empty handle.
engine::RoutineHandle CoroutinesManager::Run(engine::Routine routine) {
    CoroutinesManager* holder = Instance();
    if (!holder) return {};
    return holder->StartRoutine(std::move(routine));
}

void CoroutinesManager::Stop(engine::RoutineHandle& handle) {
    if (engine::Scene* scene = engine::Scene::Current()) scene->GetRoutines().Stop(handle);
}

bool CoroutinesManager::IsRunning(engine::RoutineHandle handle) {
    engine::Scene* scene = engine::Scene::Current();
    return scene && scene->GetRoutines().IsRunning(handle);
}

void CoroutinesManager::StopEverything() { StopAllRoutines(); }
