/*
 * Each routine is a coroutine handle in an entry of entries_, keyed by its id. Start registers one
 * and runs its first step; a co_await then lands in an await_suspend, which writes into the entry
 * what the routine waits for. The tick methods pick the entries that are due and pass them to
 * Resume, which runs one step and hands an ended, failed or stopped routine to Finish. Finish
 * erases the entry, destroys the coroutine and wakes or stops whoever waited for it. Any step may
 * start or stop other routines, so ids are looked up again after each one.
 */
#include "engine/Routines.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {

// Returning false makes the coroutine carry on without suspending: waiting for a routine that has
// ended or been stopped costs no frame.
bool Routine::Suspender::await_suspend(Handle h) {
    promise_type& p = h.promise();
    if (wait == Wait::Other && !p.routines->IsRunning(other)) return false;
    p.routines->Suspend(p.id, wait, seconds, other.id);
    return true;
}

// Runs the child's first step inside the parent's co_await, while the parent's entry is still
// flagged running. The parent suspends only if the child is unfinished or the parent was stopped
// meanwhile.
bool Routine::ChildAwaiter::await_suspend(Handle h) {
    promise_type& p = h.promise();
    Routines& routines = *p.routines;
    auto parent = routines.entries_.find(p.id);
    // Empties the awaiter's handle: from here the entry holds the coroutine and Finish destroys
    // it.
    Routine::Handle childHandle = std::exchange(child, {});
    // The child takes over the parent's owner, so StopAll on that component reaches both.
    std::uint64_t childId =
        routines.Register(parent->second.owner, parent->second.ownerLife, childHandle, p.id);
    // Mark the parent as waiting before the child's first step, so that a child that
    // finishes at once can tell the parent to go on without suspending.
    parent->second.wait = Wait::Child;
    parent->second.waitingOn = childId;
    routines.Resume(childId);
    auto again = routines.entries_.find(p.id);
    if (again == routines.entries_.end()) return true;  // cannot happen: parent is running
    // A child that throws in its first step ends here too: Finish flags the running parent as
    // stopped, and the parent's own Resume finishes it once it suspends.
    if (again->second.stopped) return true;               // stopped meanwhile: never run the rest
    if (again->second.wait != Wait::Child || again->second.waitingOn != childId ||
        !routines.entries_.count(childId)) {
        again->second.wait = Wait::None;
        return false;  // child already ended: carry on
    }
    return true;
}

Routines::~Routines() { StopEverything(); }

// Ids count up from 1, so a parent of 0 matches no entry and marks a routine started on its own.
std::uint64_t Routines::Register(const Component* owner, std::weak_ptr<Life> ownerLife,
                                 Routine::Handle h, std::uint64_t parent) {
    std::uint64_t id = nextId_++;
    h.promise().id = id;
    h.promise().routines = this;
    Entry e;
    e.handle = h;
    e.owner = owner;
    e.ownerLife = std::move(ownerLife);
    e.parent = parent;
    entries_.emplace(id, e);
    return id;
}

// The checks come before Release, so a refused routine stays with its Routine object. A null owner
// is allowed; such a routine is out of reach of StopAll for a component.
RoutineHandle Routines::Start(Component* owner, Routine routine) {
    if (!routine) return {};
    if (owner && !owner->IsAlive()) return {};  // a dead owner runs nothing
    Routine::Handle h = routine.Release();
    std::uint64_t id =
        Register(owner, owner ? std::weak_ptr<Life>(owner->LifeToken()) : std::weak_ptr<Life>(), h, 0);
    Resume(id);
    return entries_.count(id) ? RoutineHandle{id} : RoutineHandle{};
}

// Runs one step, up to the next suspension or the end. The running flag keeps a routine from being
// resumed inside its own step and makes Stop wait for that step to return.
void Routines::Resume(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.running) return;
    Entry& e = it->second;
    e.running = true;
    // Cleared before the step, because the step's next co_await writes the new wait into the same
    // field.
    e.wait = Routine::Wait::None;
    Routine::Handle h = e.handle;
    h.resume();
    // The map never moves entries, but this one may have been erased: look again.
    it = entries_.find(id);
    if (it == entries_.end()) return;
    it->second.running = false;
    // The exception is rethrown only to read its message. A failure counts as a stop, so a parent
    // waiting for this child is stopped as well.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Log::Error(std::string("A routine failed: ") + ex.what());
        } catch (...) {
            Log::Error("A routine failed with an unknown error");
        }
        Finish(id, true);
        return;
    }
    // Tested before done(): a routine stopped during its last step still ends as stopped.
    if (it->second.stopped) {
        Finish(id, true);
    } else if (h.done()) {
        Finish(id, false);
    }
}

void Routines::Suspend(std::uint64_t id, Routine::Wait wait, float seconds, std::uint64_t other) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    e.wait = wait;
    e.waitingOn = other;
    // The ticks resume only entries whose mark is below the current index. A routine that waits
    // for a frame during frame 7 gets mark 7 and is due in frame 8, not again in the same tick.
    e.mark = (wait == Routine::Wait::Fixed) ? fixedIndex_ : frameIndex_;
    e.wake = now_ + seconds;
}

// The entry leaves the map first, so calls that come back with this id find nothing, and stopping
// a child can't resume or stop this routine again.
void Routines::Finish(std::uint64_t id, bool stopped) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    // A copy, since the erase destroys the entry while its handle is still needed.
    Entry e = it->second;
    entries_.erase(it);
    // Nested children are part of this routine: they go with it.
    std::vector<std::uint64_t> children, waiters;
    for (auto& [otherId, other] : entries_) {
        if (other.parent == id) children.push_back(otherId);
        // The kind of wait is tested too, because waitingOn keeps its old id after a wait has
        // ended.
        if (other.waitingOn == id &&
            (other.wait == Routine::Wait::Other || other.wait == Routine::Wait::Child))
            waiters.push_back(otherId);
    }
    for (std::uint64_t child : children) Stop({child});
    e.handle.destroy();
    for (std::uint64_t w : waiters) {
        // An earlier waiter's step may have ended this one.
        auto wit = entries_.find(w);
        if (wit == entries_.end()) continue;
        // Only a waiting parent is stopped; routines that wait from outside go on however the
        // awaited one ended.
        if (wit->second.wait == Routine::Wait::Child && stopped) {
            Stop({w});  // a stopped child takes its parent with it
            continue;
        }
        if (wit->second.running) {
            wit->second.wait = Routine::Wait::None;  // parent is inside its co_await: it carries on
            continue;
        }
        Resume(w);
    }
}

void Routines::Stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    if (it->second.running) {
        it->second.stopped = true;  // destroyed as soon as it suspends
        return;
    }
    Finish(handle.id, true);
}

void Routines::StopAll(const Component* owner) {
    // Ids are gathered first because Stop erases entries; one already gone with another is
    // ignored.
    std::vector<std::uint64_t> ids;
    for (auto& [id, e] : entries_)
        if (e.owner == owner) ids.push_back(id);
    for (std::uint64_t id : ids) Stop({id});
}

void Routines::StopEverything() {
    // Repeats because stopping a routine resumes those waiting for it, and their steps may start
    // new ones.
    while (!entries_.empty()) {
        std::vector<std::uint64_t> ids;
        for (auto& [id, e] : entries_)
            if (!e.running) ids.push_back(id);
        // What is left is inside its own step further up the call stack; Resume finishes each when
        // that step returns.
        if (ids.empty()) {
            for (auto& [id, e] : entries_) e.stopped = true;
            return;
        }
        for (std::uint64_t id : ids) Stop({id});
    }
}

bool Routines::IsRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.id);
    return it != entries_.end() && !it->second.stopped;
}

std::size_t Routines::CountOwnedBy(const Component* owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [owner](const auto& kv) { return kv.second.owner == owner && !kv.second.stopped; });
}

void Routines::TickFixed(std::uint64_t fixedIndex) {
    // Set before anything resumes, so a routine that waits for a fixed step again is marked with
    // this step and runs in the next.
    fixedIndex_ = fixedIndex;
    std::vector<std::uint64_t> due;
    for (auto& [id, e] : entries_)
        if (e.wait == Routine::Wait::Fixed && e.mark < fixedIndex) due.push_back(id);
    for (std::uint64_t id : due) {
        auto it = entries_.find(id);
        // Checked again: an earlier routine in this batch may have stopped this one or moved it on
        // to another wait.
        if (it != entries_.end() && it->second.wait == Routine::Wait::Fixed && it->second.mark < fixedIndex)
            Resume(id);
    }
}

void Routines::TickFrame(std::uint64_t frameIndex, double now) {
    frameIndex_ = frameIndex;
    now_ = now;
    auto isDue = [&](const Entry& e) {
        if (e.mark >= frameIndex) return false;
        if (e.wait == Routine::Wait::Frame) return true;
        // A tiny tolerance so that waits of whole multiples of the frame time end on time.
        return e.wait == Routine::Wait::Seconds && now + 1e-7 >= e.wake;
    };
    std::vector<std::uint64_t> due;
    for (auto& [id, e] : entries_)
        if (isDue(e)) due.push_back(id);
    for (std::uint64_t id : due) {
        auto it = entries_.find(id);
        if (it != entries_.end() && isDue(it->second)) Resume(id);
    }
}

// Called before a frame's other work, so a routine started in an Update of frame 8 is marked 8 and
// the TickFrame that ends that frame leaves it alone.
void Routines::SetClock(std::uint64_t frameIndex, std::uint64_t fixedIndex, double now) {
    frameIndex_ = frameIndex;
    fixedIndex_ = fixedIndex;
    now_ = now;
}

bool Routines::HasFixedWaiters() const {
    for (auto& [id, e] : entries_)
        if (e.wait == Routine::Wait::Fixed) return true;
    return false;
}

double Routines::NextWakeTime() const {
    double best = -1;
    for (auto& [id, e] : entries_)
        if (e.wait == Routine::Wait::Seconds && (best < 0 || e.wake < best)) best = e.wake;
    return best;
}

}  // namespace engine
