// The scheduler behind routines; one per scene.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Routines {
public:
    Routines() = default;
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    ~Routines();

    // Runs the routine's first step now; returns a handle (empty if it already ended).
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const { return entries_.size(); }
    std::size_t CountOwnedBy(const Component* owner) const;

    // Called by the scene: resume what waits for this fixed step / this frame.
    void TickFixed(std::uint64_t fixedIndex);
    void TickFrame(std::uint64_t frameIndex, double now);
    // Keeps the scheduler's idea of "now" in step with the scene between ticks.
    void SetClock(std::uint64_t frameIndex, std::uint64_t fixedIndex, double now);

    // Only the fixed-step waiters: simulation that must run at its own rate. Frame waiters
    // are left out on purpose, as a clock polling every frame would keep the loop busy.
    bool HasFixedWaiters() const;
    // Earliest time a WaitSeconds routine wants to wake, or a negative value.
    double NextWakeTime() const;

private:
    friend struct Routine::Suspender;
    friend struct Routine::ChildAwaiter;

    struct Entry {
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::weak_ptr<Life> ownerLife;
        Routine::Wait wait = Routine::Wait::None;
        std::uint64_t mark = 0;  // frame or fixed-step index at suspension
        double wake = 0;
        std::uint64_t waitingOn = 0;
        std::uint64_t parent = 0;
        bool running = false;
        bool stopped = false;
    };

    std::uint64_t Register(const Component* owner, std::weak_ptr<Life> ownerLife, Routine::Handle h,
                           std::uint64_t parent);
    void Resume(std::uint64_t id);
    void Finish(std::uint64_t id, bool stopped);
    void Suspend(std::uint64_t id, Routine::Wait wait, float seconds, std::uint64_t other);

    std::map<std::uint64_t, Entry> entries_;  // ordered by start, which is resume order
    std::uint64_t nextId_ = 1;
    std::uint64_t frameIndex_ = 0;
    std::uint64_t fixedIndex_ = 0;
    double now_ = 0;
};

}  // namespace engine
