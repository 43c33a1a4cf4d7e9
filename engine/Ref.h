// Weak references that never dangle. Every scene object and component carries a life
// token; a Ref reads as absent once its target is destroyed, even before the memory
// goes at the end of the frame.
#pragma once

#include <cassert>
#include <memory>

namespace engine {

struct Life {
    bool alive = true;
};

class Living {
public:
    Living() : life_(std::make_shared<Life>()) {}
    Living(const Living&) = delete;
    Living& operator=(const Living&) = delete;
    virtual ~Living() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) {
            life_ = target->LifeToken();
            token_ = target->LifeToken().get();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The scene lives on one thread: while the token has not expired it can be read as it
    // is, without taking a share of it (two atomic operations on every read, and every
    // frame reads thousands).
    T* Get() const { return (token_ && !life_.expired() && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "dereferencing an absent reference");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
        token_ = nullptr;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<Life> life_;
    const Life* token_ = nullptr;  // read only while life_ has not expired
};

}  // namespace engine
