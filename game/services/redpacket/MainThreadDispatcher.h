#pragma once
// Runs actions handed over from request callbacks on the main thread, in the per-frame update,
// oldest first, under the queue's lock. It is made by NetworkManager::Init on the main thread;
// an action handed over while it is missing (or after it was destroyed) is dropped with one
// logged error, never a scene object made from elsewhere.
#include <deque>
#include <functional>
#include <mutex>

#include "engine/Routine.h"
#include "game/core/Singleton.h"

namespace RedPacket {

class MainThreadDispatcher : public PersistentSingleton<MainThreadDispatcher> {
public:
    using Action = std::function<void()>;

    // Makes the dispatcher (main thread only).
    static MainThreadDispatcher* Create();
    // Queues the action to start as a routine on the dispatcher.
    static void Enqueue(Action action);
    static engine::Routine ActionWrapper(Action action);

    static void ResetForTests();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Add(Action action);

    std::mutex _lock;
    std::deque<Action> _executionQueue;
};

}  // namespace RedPacket
