/*
 * Connects awaits and routine handles to the World, which runs the routines and supplies the frame
 * count and clocks.
 */
#include "engine/Routine.h"

#include "engine/World.h"

namespace engine {

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // A true result from StartNested becomes false here, which lets the parent go on without
    // suspending.
    return !World::Get().StartNested(parent, Release());
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    // An expired state counts as ended.
    return s && !s->finished;
}

bool RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> waiter) const {
    return !World::Get().AwaitRoutine(waiter, _state.lock());
}

namespace detail {

void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait) { h.promise().wait = std::move(wait); }
std::uint64_t CurrentFrame() { return static_cast<std::uint64_t>(World::Get().time.frame); }
double CurrentTime() { return World::Get().time.time; }
double CurrentRealtime() { return World::Get().time.realtime; }

}  // namespace detail
}  // namespace engine
