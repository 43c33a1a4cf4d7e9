/*
 * One worker thread takes jobs from a single waiting slot, and tickets decide whose answer counts.
 * The mutex guards the slot, the cancel flag, the tickets and the answer, but the solve and the
 * callback run outside it. The first Start creates the thread, and the destructor joins it.
 */
#include "solver/AsyncSolver.h"

#include <exception>

namespace solver {

AsyncSolver::~AsyncSolver() {
    {
        std::lock_guard lock(_mutex);
        _quit = true;
        _pending.reset();
        if (_runningCancel) _runningCancel->store(true);
    }
    _changed.notify_all();
    if (_worker.joinable()) _worker.join();
}

std::uint64_t AsyncSolver::Start(Position position, Limits limits) {
    std::uint64_t ticket;
    {
        std::lock_guard lock(_mutex);
        ticket = ++_latestTicket;
        if (_runningCancel) _runningCancel->store(true);
        _pending = Job{std::move(position), limits, ticket};
        if (!_worker.joinable()) _worker = std::thread([this] { Work(); });
    }
    _changed.notify_all();
    return ticket;
}

void AsyncSolver::Cancel() {
    {
        std::lock_guard lock(_mutex);
        // A number with no job behind it: if the running solve has ticket 5, the latest becomes 6
        // and Work drops the result.
        ++_latestTicket;
        _pending.reset();
        if (_runningCancel) _runningCancel->store(true);
    }
    _changed.notify_all();
}

std::shared_ptr<const Result> AsyncSolver::Poll() const {
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (!lock.owns_lock() || _answerTicket != _latestTicket) return nullptr;
    return _answer;
}

std::shared_ptr<const Result> AsyncSolver::Wait() const {
    std::unique_lock lock(_mutex);
    // The second half ends the wait after Cancel, whose ticket gets no answer, once the worker has
    // nothing left to do.
    _changed.wait(lock, [&] { return _answerTicket == _latestTicket || (!_pending && !_running); });
    return _answerTicket == _latestTicket ? _answer : nullptr;
}

bool AsyncSolver::IsBusy() const {
    std::lock_guard lock(_mutex);
    return _answerTicket != _latestTicket && (_pending || _running);
}

void AsyncSolver::Work() {
    for (;;) {
        Job job;
        std::shared_ptr<std::atomic<bool>> cancel;
        {
            std::unique_lock lock(_mutex);
            _changed.wait(lock, [&] { return _quit || _pending; });
            if (_quit) return;
            job = std::move(*_pending);
            _pending.reset();
            // A new flag for each job, so that a cancel meant for the last one cannot stop the
            // next.
            cancel = std::make_shared<std::atomic<bool>>(false);
            _runningCancel = cancel;
            // Set under the same lock that empties the slot, or Wait could find neither and give
            // up on a job just taken.
            _running = true;
        }
        auto result = std::make_shared<Result>();
        try {
            *result = Solve(job.position, job.limits, cancel.get());
        } catch (const std::exception& e) {
            // A fault of the solver itself: no answer is better than a wrong one.
            result->verdict = Verdict::Undecided;
            result->error = e.what();
        }
        bool answered = false;
        {
            std::lock_guard lock(_mutex);
            _running = false;
            _runningCancel.reset();
            if (job.ticket == _latestTicket) {
                _answer = std::move(result);
                _answerTicket = job.ticket;
                answered = true;
            }
        }
        _changed.notify_all();
        // The lock has been released by now, so the callback may itself call Poll or Start.
        if (answered && _onAnswer) _onAnswer();
    }
}

}  // namespace solver
