#pragma once
// The tweening library. A tween moves a value from a start to an end over a duration, eased,
// after a delay, for a number of loops; a sequence places tweens, intervals and callbacks on one
// timeline. Tweens are stepped once a frame by the runtime's update hook, on scaled or unscaled
// frame time, never by the wall clock.
//
// Rules kept in one place (Tween.cpp):
//  - A tween with a target dies with it: once the target is destroyed the tween is killed before
//    its next step, and none of its setters or callbacks runs again.
//  - Killing inside a callback (the tween's own included) takes effect at once: no further
//    setter or callback of the killed tween runs. Killed tweens leave the list after the pass.
//  - Tweens created during a pass are first stepped in the next frame.
//  - A loop count of 0 plays one loop; any negative count loops forever.
//  - Handles are cheap values; a handle of a finished or killed tween is inert, also after its
//    storage was recycled for a new tween.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "platform/tween/Ease.h"

namespace tween {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
// Euler tweens: Fast turns each angle the short way (at most 180 degrees), FastBeyond360 moves
// each angle by the plain difference.
enum class RotateMode { Fast, FastBeyond360 };
enum class LogBehaviour { ErrorsOnly, Default, Verbose };

// A tween's id: none, a number or a text.
using Id = std::variant<std::monostate, long long, std::string>;
using Callback = std::function<void()>;

namespace detail {
struct Core;
struct Access;
}

class Tween {
public:
    Tween() = default;

    // Not killed, not finished (a tween inside a sequence stays active with its sequence).
    bool IsActive() const;
    bool IsPlaying() const;
    // The play reached its end (only observable from the completion callbacks).
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease, float overshoot = DefaultOvershoot, float period = DefaultPeriod);
    // True: unscaled (real) frame time, ignoring the time scale.
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetId(Id id);
    // Binds the tween to the life of the object.
    Tween& SetTarget(const engine::Object* target);
    // The start value instead of the value read when the tween starts (value tweens only).
    Tween& SetStartValue(engine::Vector4 start);
    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);

    // Kills the tween; with `complete` it first jumps to its end, with its completion.
    void Kill(bool complete = false);
    // Jumps to the end (the end of the current loop for an endless tween) and finishes.
    void Complete();
    void Pause();
    void Play();
    // Back to the start value (after the delay) and paused.
    void Rewind();
    // From the beginning, delay included.
    void Restart();

    // One loop, or every loop with includeLoops (-1 when endless); delays excluded.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    Id GetId() const;

protected:
    friend struct detail::Access;
    detail::Core* Resolve() const;
    std::uint32_t _slot = 0;
    std::uint64_t _serial = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    // At the end of the timeline.
    Sequence& Append(Tween t);
    // At the start of the last appended or inserted tween.
    Sequence& Join(Tween t);
    Sequence& Insert(float at, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float at, Callback callback);
    // The length of the timeline (one loop).
    float TimelineDuration() const;
};

// Vector values of every kind travel as four floats.
template <class T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
    static engine::Vector4 To(float v) { return {v, 0, 0, 0}; }
    static float From(engine::Vector4 v) { return v.x; }
};
template <>
struct ValueTraits<engine::Vector2> {
    static engine::Vector4 To(engine::Vector2 v) { return {v.x, v.y, 0, 0}; }
    static engine::Vector2 From(engine::Vector4 v) { return {v.x, v.y}; }
};
template <>
struct ValueTraits<engine::Vector3> {
    static engine::Vector4 To(engine::Vector3 v) { return {v.x, v.y, v.z, 0}; }
    static engine::Vector3 From(engine::Vector4 v) { return {v.x, v.y, v.z}; }
};
template <>
struct ValueTraits<engine::Vector4> {
    static engine::Vector4 To(engine::Vector4 v) { return v; }
    static engine::Vector4 From(engine::Vector4 v) { return v; }
};
template <>
struct ValueTraits<engine::Color> {
    static engine::Vector4 To(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
    static engine::Color From(engine::Vector4 v) { return {v.x, v.y, v.z, v.w}; }
};

using Getter = std::function<engine::Vector4()>;
using Setter = std::function<void(const engine::Vector4&)>;

// The library: creation, control by id or target, capacity and the frame step.
class Tweens {
public:
    // Once per run; later calls are ignored (true when this call initialised).
    static bool Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour);
    static bool IsInitialized();
    // Room for this many simultaneous tweens and sequences; passing it grows the room and warns.
    static void SetCapacity(int tweeners, int sequences);
    static int TweenerCapacity();
    static int SequenceCapacity();
    static int ActiveTweeners();
    static int ActiveSequences();

    // A tween of a value read through the getter when it starts and written through the setter.
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        using V = ValueTraits<T>;
        return ToValue([g = std::move(getter)] { return V::To(g()); },
                       [s = std::move(setter)](const engine::Vector4& v) { s(V::From(v)); }, V::To(end), duration);
    }
    // A tween of Euler angles (degrees), angle by angle.
    static Tween ToEuler(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                         engine::Vector3 end, float duration, RotateMode mode);
    // Along straight segments from the start through every waypoint, at an even speed.
    static Tween ToPath(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                        std::vector<engine::Vector3> waypoints, float duration);
    // To `end` with `jumps` hops of `power` height along y (at least one hop).
    static Tween ToJump(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                        engine::Vector3 end, float power, int jumps, float duration);
    static Tween ToValue(Getter getter, Setter setter, engine::Vector4 end, float duration);
    static Sequence NewSequence();

    // Each returns how many top-level tweens it reached.
    static int Kill(const Id& id, bool complete = false);
    static int KillTarget(const engine::Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Id& id);
    static int CompleteTarget(const engine::Object* target);
    static int Pause(const Id& id);
    static int Play(const Id& id);
    static bool IsTweening(const Id& id);
    static bool IsTweeningTarget(const engine::Object* target);

    // One frame of every playing tween; the runtime's update hook calls it with the frame times.
    static void Step(float scaledDelta, float unscaledDelta);

    // Drops every tween without a call and forgets the initialisation and the frame hook.
    static void ResetForTests();
};

}  // namespace tween
