// Routines: C++20 coroutines resumed by the scene. A routine is started on an owner
// component; its first step runs inside the start call, then it waits with co_await for
//   NextFrame{}        the next rendered frame,
//   NextFixedStep{}    the next fixed simulation step (FIXED_STEP seconds),
//   WaitSeconds{s}     s seconds of frame time (always at least one frame),
//   RoutineHandle      a routine started elsewhere, until it ends or is stopped,
//   Routine            a nested routine, run on the same owner and stopped with this one.
// Stopping a routine (one, all of an owner, or the owner's destruction) destroys it
// without running its rest. Handles are weak: stopping an ended routine does nothing.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;
class Routines;

struct NextFrame {};
struct NextFixedStep {};
struct WaitSeconds {
    float seconds = 0;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What a routine waits for while it is suspended.
    enum class Wait { None, Frame, Fixed, Seconds, Other, Child };

    struct Suspender {
        Wait wait;
        float seconds = 0;
        RoutineHandle other{};
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::uint64_t id = 0;
        Routines* routines = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Suspender await_transform(NextFrame) { return {Wait::Frame}; }
        Suspender await_transform(NextFixedStep) { return {Wait::Fixed}; }
        Suspender await_transform(WaitSeconds w) { return {Wait::Seconds, w.seconds}; }
        Suspender await_transform(RoutineHandle h) { return {Wait::Other, 0, h}; }
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return bool(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {child.Release()};
}

}  // namespace engine
