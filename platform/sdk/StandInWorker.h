#pragma once
// The thread a stand-in answers on, as the library it stands in for answers on a thread of
// its own. Tasks run one after another in posting order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Runtime.h"

namespace sdk {

// How a stand-in treats the next requests: answer, answer with a failure, or keep the
// request and never answer.
enum class StandInMode { Answer, Fail, NeverAnswer };

class StandInWorker {
public:
    StandInWorker();
    // Runs what is still queued, then joins.
    ~StandInWorker();
    StandInWorker(const StandInWorker&) = delete;
    StandInWorker& operator=(const StandInWorker&) = delete;

    void Post(std::function<void()> task);
    // Blocks until every task posted so far has run.
    void Drain();
    std::thread::id ThreadId() const { return _thread.get_id(); }

private:
    void Run();
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _tasks;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

// A stand-in's state holds its worker (and, where its answers reach the game on the frame, the
// runtime hook that hands them over) under the stand-in's lock.

// Blocks until the stand-in's worker has run every task posted so far.
template <class State>
void DrainStandIn(std::mutex& mutex, State& state) {
    StandInWorker* worker = nullptr;
    {
        std::lock_guard lock(mutex);
        worker = state.worker.get();
    }
    // The worker lives until a reset, which tests do not run while draining.
    if (worker) worker->Drain();
}

// Joins the worker outside the lock (its last tasks take it), removes the hook, clears the state.
template <class State>
void ResetStandIn(std::mutex& mutex, State& state) {
    std::unique_ptr<StandInWorker> worker;
    int hook = 0;
    {
        std::lock_guard lock(mutex);
        worker = std::move(state.worker);
        if constexpr (requires { state.hook; }) hook = state.hook;
    }
    worker.reset();  // its last answers land in the state cleared below
    if (hook) engine::Runtime::Get().RemoveHook(hook);
    std::lock_guard lock(mutex);
    state = State{};
}

}  // namespace sdk
