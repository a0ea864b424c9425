#pragma once
// The thread a stand-in answers on, as the library it stands in for answers on a thread of
// its own. Tasks run one after another in posting order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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

}  // namespace sdk
