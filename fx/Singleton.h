// The rule every singleton of the game follows: when its object is created, if its class's
// Instance already refers to a live object, the newcomer reports itself and is destroyed;
// otherwise it becomes Instance. Instance reads as absent once its object is destroyed
// (and so after a scene is torn down), so every new scene starts clean.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fx {

// Logs "Instansing of the second singleton: " + the object's name as an error and
// destroys the object that carries the component.
void SingletonCloneCreated(engine::Component* singletonSecond);
// The same removal without the log line (the interface root's own rule).
void DestroySingletonClone(engine::Component* singletonSecond);

template <class T>
class Singleton {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    // Call first thing in Awake. Returns false when this is a second copy, which is then
    // on its way out and must do nothing more.
    bool RegisterSingleton(bool reportClone = true) {
        T* self = static_cast<T*>(this);
        T* current = instance_.Get();
        if (current && current != self) {
            if (reportClone)
                SingletonCloneCreated(self);
            else
                DestroySingletonClone(self);
            return false;
        }
        instance_ = engine::Ref<T>(self);
        return true;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace fx
