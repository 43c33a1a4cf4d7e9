/*
 * Removes a second singleton copy by destroying its whole object, not just the component; the
 * logging path ends in the same call.
 */
#include "fx/Singleton.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace fx {

void SingletonCloneCreated(engine::Component* singletonSecond) {
    engine::Log::Error("Instansing of the second singleton: " + singletonSecond->Object()->Name());
    DestroySingletonClone(singletonSecond);
}

void DestroySingletonClone(engine::Component* singletonSecond) {
    singletonSecond->GetScene()->Destroy(singletonSecond->Object());
}

}  // namespace fx
