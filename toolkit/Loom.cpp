/*
 * Hands work from any thread to the main thread and runs other work on detached threads. Queueing
 * finds the live queue through s_live, under s_liveLock, and appends to the immediate or the
 * delayed list, which have a lock each; Update then empties the immediate list and takes out the
 * delayed items that are due. Awake publishes the queue in s_live and OnDestroy withdraws it.
 * Where two locks are held, s_liveLock is taken first.
 */
#include "toolkit/Loom.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace Halvex {
namespace {

// Statics are initialised on the thread that runs main, which is the engine's main thread.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

}  // namespace

bool Loom::OnMainThread() { return g_mainThread.load() == std::this_thread::get_id(); }

Loom* Loom::Current() {
    // Only the main thread may create the component; others find it or nothing.
    if (!OnMainThread()) return ExistingInstance();
    return Instance();
}

void Loom::QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0.0f); }

void Loom::QueueOnMainThread(Action action, float time) {
    // Creation must come before the lock: a new component's Awake takes s_liveLock, which is not
    // recursive, so the thread would block on itself.
    if (OnMainThread()) Current();
    std::lock_guard live(s_liveLock);
    Loom* loom = s_live;
    if (!loom) return;  // none yet for this thread, or gone after quit: dropped
    if (time != 0.0f) {
        // A worker uses the time stored by the last frame: with 10.0 stored, a delay of 2 falls
        // due at 12.0.
        float now = OnMainThread() ? engine::Time::Seconds() : loom->_gameTime.load();
        std::lock_guard lock(loom->_delayedLock);
        loom->_delayed.push_back({now + time, std::move(action)});
    } else {
        std::lock_guard lock(loom->_actionsLock);
        loom->_actions.push_back(std::move(action));
    }
}

void Loom::RunAsync(Action action) {
    Current();
    while (numThreads.load() >= maxThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    numThreads.fetch_add(1);
    std::thread([action = std::move(action)] {
        // An exception that left the thread function would end the process; swallowing it here
        // also lets the slot be given back below.
        try {
            if (action) action();
        } catch (...) {
        }
        numThreads.fetch_sub(1);
    }).detach();
}

void Loom::StartUp() {
    if (Loom* loom = Current()) loom->Initialize();
}

void Loom::Awake() {
    g_mainThread.store(std::this_thread::get_id());  // components are created on the main thread
    _gameTime.store(engine::Time::Seconds());
    ComponentSingleton<Loom>::Awake();
    // A duplicate stops here, so it neither replaces the kept queue nor adds a quit hook.
    if (ExistingInstance() != this) return;
    std::lock_guard live(s_liveLock);
    if (!s_live) SingletonSupport::RegisterReset([] {
        std::lock_guard again(s_liveLock);
        s_live = nullptr;
    });
    s_live = this;
    _quitHook = engine::Runtime::Get().AddHook(engine::FramePhase::Quit, [self = engine::Ref<Loom>(this)] {
        if (self) self->RunImmediate();
    });
}

void Loom::OnDestroy() {
    if (_quitHook >= 0) engine::Runtime::Get().RemoveHook(_quitHook);
    _quitHook = -1;
    std::lock_guard live(s_liveLock);
    if (s_live == this) s_live = nullptr;
}

void Loom::RunAll(std::vector<Action>& actions) {
    // One failing action is logged; the rest of the pass still runs.
    for (auto& action : actions) {
        try {
            if (action) action();
        } catch (...) {
            engine::Log::Exception(engine::DescribeException(std::current_exception()));
        }
    }
}

// Swapping the list out lets the actions run without the lock, so an action may queue another;
// that one waits for the next pass.
void Loom::RunImmediate() {
    {
        std::lock_guard lock(_actionsLock);
        _currentActions.clear();
        _currentActions.swap(_actions);
    }
    RunAll(_currentActions);
    _currentActions.clear();
}

void Loom::Update() {
    _gameTime.store(engine::Time::Seconds());
    RunImmediate();

    std::vector<Action> due;
    {
        std::lock_guard lock(_delayedLock);
        _currentDelayed.clear();
        std::vector<DelayedQueueItem> waiting;
        const float now = engine::Time::Seconds();
        for (auto& item : _delayed) {
            if (item.time <= now) _currentDelayed.push_back(std::move(item));
            else waiting.push_back(std::move(item));
        }
        _delayed.swap(waiting);
    }
    due.reserve(_currentDelayed.size());
    for (auto& item : _currentDelayed) due.push_back(std::move(item.action));
    _currentDelayed.clear();
    RunAll(due);
}

}  // namespace Halvex
