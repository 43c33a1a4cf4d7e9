// A solve on a worker thread of its own, for a caller that must never wait: the game's
// frame starts a solve after a move and reads the answer on a later frame, when it is
// there. Starting again (after the next move) cancels the solve still running; only the
// latest start ever gets an answer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "solver/Solver.h"

namespace solver {

class AsyncSolver {
public:
    AsyncSolver() = default;
    // `onAnswer` is called on the worker each time the latest start gets its answer, just
    // after Poll can see it: a loop asleep while nothing moves can be woken to read it.
    explicit AsyncSolver(std::function<void()> onAnswer) : _onAnswer(std::move(onAnswer)) {}
    // Cancels the solve still running and waits for the worker to end (a few microseconds).
    ~AsyncSolver();
    AsyncSolver(const AsyncSolver&) = delete;
    AsyncSolver& operator=(const AsyncSolver&) = delete;

    // Hands the position to the worker and returns at once; a solve still running is
    // cancelled and its answer dropped. The number names this start.
    std::uint64_t Start(Position position, Limits limits = {});
    // Drops the running or waiting solve; no answer comes for it.
    void Cancel();

    // The answer to the latest start, once there is one; none before. Never waits: should
    // the worker be storing an answer at that very moment, it says none, and the next call
    // sees the answer.
    std::shared_ptr<const Result> Poll() const;
    // For tools and tests: waits until the latest start has its answer (none after Cancel).
    std::shared_ptr<const Result> Wait() const;
    // A start has no answer yet.
    bool IsBusy() const;

private:
    struct Job {
        Position position;
        Limits limits;
        std::uint64_t ticket = 0;
    };

    void Work();

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::optional<Job> _pending;
    std::shared_ptr<std::atomic<bool>> _runningCancel;
    bool _running = false;
    std::shared_ptr<const Result> _answer;
    std::uint64_t _answerTicket = 0;
    std::uint64_t _latestTicket = 0;
    bool _quit = false;
    std::function<void()> _onAnswer;
    std::thread _worker;
};

}  // namespace solver
