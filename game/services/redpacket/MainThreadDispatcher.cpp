/*
 * Carries actions from other threads to the thread that runs Update. Create must come before the
 * first Enqueue, which makes no dispatcher itself. One lock guards the shared pointer, the other
 * the queue; Enqueue takes them in that order.
 */
#include "game/services/redpacket/MainThreadDispatcher.h"

#include <atomic>

#include "engine/Log.h"

namespace RedPacket {
namespace {

std::mutex g_instanceLock;
MainThreadDispatcher* g_instance = nullptr;
std::atomic<bool> g_dropSaid{false};

}  // namespace

MainThreadDispatcher* MainThreadDispatcher::Create() {
    MainThreadDispatcher* made = Instance();
    std::lock_guard lock(g_instanceLock);
    g_instance = made;
    return made;
}

void MainThreadDispatcher::Enqueue(Action action) {
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) {
        // exchange returns the previous value, so only the first dropped action is logged.
        if (!g_dropSaid.exchange(true)) engine::Log::Error("[MainThreadDispatcher] no dispatcher: a reply was dropped");
        return;
    }
    // The instance lock is still held, so OnDestroy cannot clear the pointer between the test and
    // this use.
    g_instance->Add([dispatcher = g_instance, action = std::move(action)] {
        dispatcher->StartRoutine(ActionWrapper(action));
    });
}

// Taken by value so that the coroutine owns its action.
engine::Routine MainThreadDispatcher::ActionWrapper(Action action) {
    if (action) action();
    co_await engine::NextFrame{};
}

void MainThreadDispatcher::Add(Action action) {
    std::lock_guard lock(_lock);
    _executionQueue.push_back(std::move(action));
}

void MainThreadDispatcher::Update() {
    std::deque<Action> due;
    {
        std::lock_guard lock(_lock);
        // Swapped out so that actions run without the lock: one may call Enqueue, and what it adds
        // waits for the next Update.
        due.swap(_executionQueue);
    }
    for (Action& action : due) action();
}

void MainThreadDispatcher::OnDestroy() {
    {
        std::lock_guard lock(g_instanceLock);
        // A dispatcher that is no longer the current one leaves the pointer alone.
        if (g_instance == this) g_instance = nullptr;
    }
    PersistentSingleton<MainThreadDispatcher>::OnDestroy();
}

void MainThreadDispatcher::ResetForTests() {
    std::lock_guard lock(g_instanceLock);
    g_instance = nullptr;
    g_dropSaid = false;
}

}  // namespace RedPacket
