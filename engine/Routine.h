#pragma once
// Resumable routines on C++20 coroutines. A function returning Routine is started on a host
// behaviour (Behaviour::StartRoutine); its first step runs inside that call, up to its first
// co_await. It can wait for:
//   co_await NextFrame{};                 the next frame's routine phase
//   co_await EndOfFrame{};                the end of the current frame
//   co_await WaitForSeconds{s};           scaled game time
//   co_await WaitForSecondsRealtime{s};   real time
//   co_await WaitUntil{pred}; co_await WaitWhile{pred};
//   co_await OtherRoutine();              a nested routine, run on the same host
//   co_await handle;                      a routine already running anywhere
//   co_await operation;                   anything with `bool IsDone() const`
// A routine stops when its host is destroyed or deactivated, or when stopped by handle, by
// name or all at once. An exception inside a routine is logged and ends that routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Behaviour;
struct RoutineState;

struct RoutineWait {
    enum class Kind { None, Frame, EndOfFrame, Seconds, Realtime, Condition, Routine };
    Kind kind = Kind::None;
    std::uint64_t frame = 0;   // Frame: resume in a routine phase of a frame after this one
    double until = 0;          // Seconds, Realtime
    std::function<bool()> ready;  // Condition
    std::shared_ptr<RoutineState> child;  // Routine
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); _handle = o._handle; o._handle = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    // Hands the coroutine over to the scheduler.
    Handle Release() { Handle h = _handle; _handle = {}; return h; }

    // Awaiting a Routine runs it nested, on the awaiting routine's host.
    bool await_ready() const noexcept { return !_handle; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void Reset() { if (_handle) { _handle.destroy(); _handle = {}; } }
    Handle _handle;
};

// A handle to a started routine; turns false once the routine ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const { return !_state.owner_before(o._state) && !o._state.owner_before(_state); }
    std::shared_ptr<RoutineState> State() const { return _state.lock(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> waiter) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> _state;
};

namespace detail {
// Records what the suspended routine waits for.
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait);
std::uint64_t CurrentFrame();
double CurrentTime();
double CurrentRealtime();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, {RoutineWait::Kind::Frame, detail::CurrentFrame(), 0, {}, {}});
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, {RoutineWait::Kind::EndOfFrame, detail::CurrentFrame(), 0, {}, {}});
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, {RoutineWait::Kind::Seconds, detail::CurrentFrame(), detail::CurrentTime() + seconds, {}, {}});
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, {RoutineWait::Kind::Realtime, detail::CurrentFrame(), detail::CurrentRealtime() + seconds, {}, {}});
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, {RoutineWait::Kind::Condition, detail::CurrentFrame(), 0, predicate, {}});
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        auto p = predicate;
        detail::SetWait(h, {RoutineWait::Kind::Condition, detail::CurrentFrame(), 0, [p] { return !p(); }, {}});
    }
    void await_resume() const noexcept {}
};

// Any operation that reports completion (asset loads, web requests).
template <class Op>
concept AsyncOperation = requires(const Op& op) { { op.IsDone() } -> std::convertible_to<bool>; };

template <AsyncOperation Op>
struct OperationAwaiter {
    std::shared_ptr<Op> op;
    bool await_ready() const { return op->IsDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        auto o = op;
        detail::SetWait(h, {RoutineWait::Kind::Condition, detail::CurrentFrame(), 0, [o] { return o->IsDone(); }, {}});
    }
    void await_resume() const noexcept {}
};

template <AsyncOperation Op>
OperationAwaiter<Op> operator co_await(std::shared_ptr<Op> op) { return {std::move(op)}; }

}  // namespace engine
