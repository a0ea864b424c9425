/*
 * Runs posted tasks one at a time on a thread started by the constructor. Post queues under the
 * mutex, Run takes from the front, and Drain waits for an empty queue with no task running.
 */
#include "platform/sdk/StandInWorker.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace sdk {

// The thread is the last member declared, so the mutex, queue and flags exist before Run uses
// them.
StandInWorker::StandInWorker() : _thread([this] { Run(); }) {}

StandInWorker::~StandInWorker() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void StandInWorker::Post(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
    }
    _wake.notify_all();
}

void StandInWorker::Drain() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _tasks.empty() && !_busy; });
}

void StandInWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_tasks.empty(); });
        if (_tasks.empty()) break;  // stopping and nothing left
        auto task = std::move(_tasks.front());
        _tasks.pop_front();
        _busy = true;
        // Unlocked while it runs, so a task may itself Post; _busy keeps Drain waiting although
        // the queue may already be empty.
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("stand-in worker: ") + e.what());
        } catch (...) {
            engine::Log::Exception("stand-in worker: unknown exception");
        }
        lock.lock();
        _busy = false;
        if (_tasks.empty()) _idle.notify_all();
    }
    _idle.notify_all();
}

}  // namespace sdk
