#pragma once
// The main-thread queue. Any thread hands it an action, at once or after a delay in scaled
// game time; the actions run on the main thread in a later frame, in queueing order. The
// immediate actions of a frame run before its due delayed ones, and due delayed actions
// run in the order they were queued, whatever their due times. Immediate actions still queued
// when the runtime quits run then, before any script hears of the quit: an answer that arrived
// in the last frame is not lost.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/Singleton.h"

namespace Halvex {

class Loom : public ComponentSingleton<Loom> {
public:
    using Action = std::function<void()>;

    struct DelayedQueueItem {
        float time = 0;  // scaled game time at which the action falls due
        Action action;
    };

    static inline int maxThreads = 8;
    static inline std::atomic<int> numThreads{0};

    // The queue's component, created on first use (on the main thread); null after quit.
    static Loom* Current();
    static void QueueOnMainThread(Action action);
    // `time` is a delay in seconds of scaled game time; any value other than 0 waits.
    static void QueueOnMainThread(Action action, float time);
    // Runs the action on a worker thread, at most maxThreads at once; the caller waits for a
    // free slot. What the action throws is swallowed.
    static void RunAsync(Action action);
    static void StartUp();

protected:
    void Awake() override;
    void OnDestroy() override;
    // The per-frame pass.
    void Update() override;

private:
    static bool OnMainThread();
    void RunAll(std::vector<Action>& actions);
    // The immediate actions queued so far.
    void RunImmediate();

    std::mutex _actionsLock;
    std::vector<Action> _actions;
    std::mutex _delayedLock;
    std::vector<DelayedQueueItem> _delayed;
    std::vector<Action> _currentActions;
    std::vector<DelayedQueueItem> _currentDelayed;
    // The game time of the running frame, for delayed queueing from other threads, which
    // must not read the engine's clock.
    std::atomic<float> _gameTime{0};
    int _quitHook = -1;

    // The kept queue as other threads may see it: set when it wakes, cleared under the same
    // lock when it is destroyed, so a worker never queues into a freed queue.
    static inline std::mutex s_liveLock;
    static inline Loom* s_live = nullptr;
};

}  // namespace Halvex
