/*
 * Keeps tweens in pooled cores and advances them once per frame. A handle holds a slot and a
 * serial, which Resolve turns back into a core, or into null when the tween is gone. Step adds the
 * frame's delta to the playing top-level tweens and calls Goto, which leads to GotoTweener for
 * single values or to GotoSequence, which moves its children through Goto again. Callbacks may
 * kill or create tweens midway, so killing sets a flag and cores are released when the last Busy
 * scope ends. The state is one Library without locks, so calls must not come from several threads
 * at once.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace tween {
namespace detail {

enum class Kind { Value, Euler, Path, Jump, Sequence };

// A timeline entry: a tween when the pointer is set, otherwise a callback. The time counts from
// the start of one loop, without the sequence's own delay.
struct Item {
    float at = 0;
    Core* tween = nullptr;
    Callback callback;
};

// State of one tween or sequence. Cores sit behind unique_ptr, so a Core pointer stays valid when
// the slot vector grows, and until the core is released.
struct Core {
    std::uint32_t slot = 0;
    // Taken from a counter that only goes up, so an old handle doesn't resolve to a new tween in
    // the same slot.
    std::uint64_t serial = 0;
    Kind kind = Kind::Value;
    Core* parent = nullptr;  // the sequence that owns it
    bool killed = false, complete = false, started = false, playing = true, inSequence = false;

    // elapsed includes the delay: with a delay of 1 and an elapsed of 1.5, the tween is 0.5
    // seconds into its run.
    float delay = 0, duration = 0, elapsed = 0;
    int loops = 1, completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    float overshoot = DefaultOvershoot, period = DefaultPeriod;
    bool unscaled = false;
    Id id;
    // Tells a tween that never had a target from one whose target was destroyed; the reference is
    // empty in both cases.
    bool hasTarget = false;
    engine::Ref<engine::Object> target;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Tweeners.
    engine::Vector4 start, end, change;
    bool hasStart = false;
    Getter getter;
    Setter setter;
    RotateMode rotateMode = RotateMode::Fast;
    std::vector<engine::Vector3> path;  // waypoints; the start is put in front when it starts
    std::vector<float> pathLengths;     // cumulative, one per point
    float jumpPower = 0;
    int jumps = 1;

    // Sequences: the duration is the timeline's length.
    std::vector<Item> items;
    float lastStart = 0;  // where Join places a tween

    // Every loop (a sequence's duration is its timeline); negative when endless.
    float FullDuration() const { return duration * static_cast<float>(loops); }
    bool Endless() const { return loops < 0; }
};

namespace {

struct Library {
    bool initialized = false, recycle = true, safeMode = true;
    LogBehaviour log = LogBehaviour::Default;
    int tweenerCapacity = 200, sequenceCapacity = 50;
    int tweeners = 0, sequences = 0;
    std::vector<std::unique_ptr<Core>> slots{1};  // slot 0 is never used: a default handle
    std::vector<std::uint32_t> freeSlots;
    std::vector<Core*> active;  // top-level tweens, in creation order
    std::uint64_t nextSerial = 1;
    int hook = 0;
    bool stepping = false;
    int busy = 0;  // passes and kills under way: killed tweens stay in the list until the last ends
};

Library& Lib() {
    static Library lib;
    return lib;
}

void EnsureHook() {
    Library& l = Lib();
    if (l.hook) return;
    l.hook = engine::Runtime::Get().AddHook(engine::FramePhase::Update, [] {
        Tweens::Step(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
    });
}

// Doubles the capacity until the count fits, so tween 201 raises 200 to 400. Capacity isn't a
// limit: passing it costs a warning and a larger reservation.
void Grow(int& capacity, int count, const char* what) {
    if (count <= capacity) return;
    int old = capacity;
    while (capacity < count) capacity = std::max(1, capacity * 2);
    engine::Log::Warning("Tween capacity of " + std::to_string(old) + " " + what + " passed: raised to " +
                         std::to_string(capacity));
    Library& l = Lib();
    l.active.reserve(static_cast<std::size_t>(l.tweenerCapacity + l.sequenceCapacity));
}

Core* Acquire(Kind kind) {
    Library& l = Lib();
    EnsureHook();
    Core* c = nullptr;
    if (!l.freeSlots.empty()) {
        std::uint32_t slot = l.freeSlots.back();
        l.freeSlots.pop_back();
        // With recycling off, Release destroys the core but frees its slot, so the storage is made
        // again here.
        if (!l.slots[slot]) l.slots[slot] = std::make_unique<Core>();
        c = l.slots[slot].get();
        c->slot = slot;
    } else {
        l.slots.push_back(std::make_unique<Core>());
        c = l.slots.back().get();
        c->slot = static_cast<std::uint32_t>(l.slots.size() - 1);
    }
    c->serial = l.nextSerial++;
    c->kind = kind;
    if (kind == Kind::Sequence) Grow(l.sequenceCapacity, ++l.sequences, "sequences");
    else Grow(l.tweenerCapacity, ++l.tweeners, "tweens");
    l.active.push_back(c);
    return c;
}

// Puts a core back to new (keeping the storage of its vectors) and frees its slot.
void Release(Core* c) {
    Library& l = Lib();
    // Compact drops nested tweens without releasing them, so their sequence has to do it here.
    for (Item& item : c->items)
        if (item.tween) Release(item.tween);
    if (c->kind == Kind::Sequence) --l.sequences;
    else --l.tweeners;
    std::uint32_t slot = c->slot;
    // The vectors are moved out before the reset and put back empty, which keeps their capacity
    // for the next tween in this slot.
    std::vector<engine::Vector3> path = std::move(c->path);
    std::vector<float> lengths = std::move(c->pathLengths);
    std::vector<Item> items = std::move(c->items);
    *c = Core{};
    c->slot = slot;
    if (l.recycle) {
        path.clear();
        lengths.clear();
        items.clear();
        c->path = std::move(path);
        c->pathLengths = std::move(lengths);
        c->items = std::move(items);
    } else {
        l.slots[slot].reset();
    }
    l.freeSlots.push_back(slot);
}

void Compact() {
    Library& l = Lib();
    if (l.busy > 0) return;
    auto& a = l.active;
    std::size_t w = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i]->inSequence) continue;  // runs on its sequence's timeline now
        if (a[i]->killed) Release(a[i]);
        else a[w++] = a[i];
    }
    a.resize(w);
}

// While alive, no killed tween is released: callbacks may kill tweens others still hold.
struct Busy {
    Busy() { ++Lib().busy; }
    ~Busy() {
        if (--Lib().busy == 0) Compact();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

// Runs a callback; in safe mode a throwing one is logged and kills its tween.
bool Call(Core* c, const Callback& f) {
    // Even without a callback the result says whether the tween still lives. Callers stop on
    // false, because a callback may have killed the tween.
    if (!f) return !c->killed;
    if (!Lib().safeMode) {
        f();
        return !c->killed;
    }
    try {
        f();
    } catch (...) {
        engine::Log::Exception("Tween callback failed: " + engine::DescribeException(std::current_exception()));
        // A failure inside a nested tween stops the whole sequence: the outermost parent is
        // marked, and Dead finds it by walking up from the child.
        Core* top = c;
        while (top->parent) top = top->parent;
        top->killed = true;
    }
    return !c->killed && !(c->parent && c->parent->killed);
}

bool Dead(Core* c) {
    for (Core* p = c; p; p = p->parent)
        if (p->killed) return true;
    return false;
}

// Brings an angle difference into -180 to 180, so a turn takes the short way: -340 becomes 20, and
// 270 becomes -90.
float WrapAngle(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Must run once only, when the start position is known, since it inserts that position in front. A
// start of (0,0,0) with waypoints (3,0,0) and (3,4,0) gives the lengths 0, 3 and 7. With no
// waypoints the path is the start alone, and the object stays there.
void BuildPath(Core* c) {
    engine::Vector3 first{c->start.x, c->start.y, c->start.z};
    c->path.insert(c->path.begin(), first);
    c->pathLengths.assign(c->path.size(), 0.0f);
    for (std::size_t i = 1; i < c->path.size(); ++i)
        c->pathLengths[i] = c->pathLengths[i - 1] + engine::Vector3::Distance(c->path[i - 1], c->path[i]);
    const engine::Vector3& last = c->path.back();
    c->end = {last.x, last.y, last.z, 0};
}

// Finds a point by distance travelled, so the spacing of the waypoints doesn't change the speed.
// With lengths 0, 3 and 7, a part of 0.5 is a distance of 3.5: the second segment, at (3.5 - 3) /
// 4 = 0.125 of it.
engine::Vector3 PathPoint(const Core* c, float part) {
    if (c->path.size() < 2) return c->path.empty() ? engine::Vector3{} : c->path.front();
    float total = c->pathLengths.back();
    if (total <= 0) return c->path.back();
    float d = part * total;
    std::size_t i = 1;
    while (i + 1 < c->path.size() && c->pathLengths[i] < d) ++i;
    float segment = c->pathLengths[i] - c->pathLengths[i - 1];
    // Two equal waypoints make a segment of zero length; taking its end avoids a division by zero.
    // An eased part below 0 or above 1 puts f outside that range too, and the unclamped lerp then
    // overshoots the path's ends.
    float f = segment > 0 ? (d - c->pathLengths[i - 1]) / segment : 1.0f;
    return engine::Vector3::LerpUnclamped(c->path[i - 1], c->path[i], f);
}

// Reads the start value, unless SetStartValue gave one. BuildPath must come before the change is
// computed, because it sets the end. Fast rotation keeps the start and shortens the change: 350 to
// 10 degrees becomes +20, so the written angle runs up to 370, the same direction as 10.
void Startup(Core* c) {
    if (c->kind != Kind::Sequence) {
        if (!c->hasStart && c->getter) c->start = c->getter();
        if (c->kind == Kind::Path) BuildPath(c);
        c->change = c->end - c->start;
        if (c->kind == Kind::Euler && c->rotateMode == RotateMode::Fast)
            c->change = {WrapAngle(c->change.x), WrapAngle(c->change.y), WrapAngle(c->change.z), 0};
    }
}

// Writes the value of loop `loop` at the elapsed part `part` of it.
void Apply(Core* c, int loop, float part) {
    if (!c->setter) return;
    bool backwards = c->loopType == LoopType::Yoyo && loop % 2 == 1;
    // On a yoyo's odd loops the part is mirrored before easing, so the way back retraces the same
    // curve in reverse.
    float eased = Evaluate(c->ease, backwards ? 1 - part : part, c->overshoot, c->period);
    engine::Vector4 base = c->start;
    // Each incremental loop starts where the last one ended: from 0 to 10, half way through loop 2
    // with a linear ease, the value is 0 + 20 + 5 = 25. A path in this mode begins again at its
    // first point.
    if (c->loopType == LoopType::Incremental && c->kind != Kind::Path)
        base = base + c->change * static_cast<float>(loop);
    switch (c->kind) {
        case Kind::Path: {
            engine::Vector3 p = PathPoint(c, eased);
            c->setter({p.x, p.y, p.z, 0});
            return;
        }
        case Kind::Jump: {
            engine::Vector4 v = base + c->change * eased;
            float linear = backwards ? 1 - part : part;
            // The height follows plain time, not the ease, so the hops last equally long. With 2
            // jumps and a part of 0.25, hop is 0.5 and 4 * 0.5 * 0.5 = 1 adds the full jumpPower
            // to the eased height.
            float hop = linear * static_cast<float>(c->jumps);
            hop -= std::floor(hop);
            if (linear >= 1) hop = 0;
            v.y += c->jumpPower * 4 * hop * (1 - hop);
            c->setter(v);
            return;
        }
        default: c->setter(base + c->change * eased);
    }
}

void Goto(Core* c, float elapsed);

// Moves the children and crosses the callbacks of one stretch of one loop of a sequence. Going
// forward, children not reached yet are first put back to their start (latest first), then the
// others move in timeline order, so the latest write wins; going backward, the reverse.
bool RunSegment(Core* c, float from, float to, bool loopStart) {
    // A child's local time includes its delay and stops at its end, so a long step still lands it
    // on its final value. A child at 1 with a delay of 0.5 and one loop of 2 gets local 1 at
    // timeline time 2, and at most 2.5.
    auto moveChild = [&](Core* child, float at) {
        float local = std::min(std::max(0.0f, to - at), child->delay + child->FullDuration());
        if (to < at && !child->started) return true;
        // A child that is already where it should be isn't written again; otherwise a finished
        // tween would go on overwriting later changes to its property. A new child also has
        // elapsed 0, hence the check of started.
        if (child->started && child->elapsed == local) return true;
        Goto(child, local);
        // Asks about the sequence, not the child: a child whose target was destroyed dies alone
        // and the rest plays on.
        return !Dead(c);
    };
    auto crossCallback = [&](const Item& item, bool forward) {
        // The end of a stretch counts and its beginning doesn't, so a callback at 1 runs once when
        // the steps are 0.9 to 1 and 1 to 1.1. loopStart adds the beginning, for callbacks at time
        // 0.
        bool crossed = forward ? ((item.at > from || (loopStart && item.at == from)) && item.at <= to)
                               : (item.at >= to && item.at < from);
        return !crossed || Call(c, item.callback);
    };
    auto& items = c->items;
    if (to >= from) {
        for (std::size_t i = items.size(); i-- > 0;)
            if (items[i].tween && items[i].at > to && !moveChild(items[i].tween, items[i].at)) return false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (item.tween ? (item.at <= to && !moveChild(item.tween, item.at)) : !crossCallback(item, true))
                return false;
        }
    } else {
        for (std::size_t i = items.size(); i-- > 0;) {
            const Item& item = items[i];
            if (item.tween ? !moveChild(item.tween, item.at) : !crossCallback(item, false)) return false;
        }
    }
    return true;
}

void GotoSequence(Core* c, float elapsed) {
    // Taken before elapsed is overwritten: the stretch to play runs from the old time to the new
    // one.
    float previous = std::max(0.0f, c->elapsed - c->delay);
    c->elapsed = elapsed;
    float e = elapsed - c->delay;
    if (e < 0 && !c->started) return;
    e = std::max(0.0f, e);
    if (!c->started) {
        c->started = true;
        previous = 0;
        if (!Call(c, c->onStart)) return;
        // An empty stretch at 0 runs the callbacks and starts the children placed there; later
        // stretches leave out their beginning and would miss those callbacks.
        if (!RunSegment(c, 0, 0, true)) return;
    }
    const float length = c->duration;
    const float full = c->Endless() ? std::numeric_limits<float>::infinity() : length * static_cast<float>(c->loops);
    float target = std::min(e, full);
    // A timeline without length can't be divided into loops: an endless one counts one loop per
    // call, and others finish at once.
    if (length <= 0) {
        if (!RunSegment(c, 0, 0, false)) return;
        c->completedLoops = c->Endless() ? c->completedLoops + 1 : c->loops;
        c->complete = !c->Endless();
        if (!Call(c, c->onUpdate) || !Call(c, c->onStepComplete)) return;
        if (c->complete) Call(c, c->onComplete);
        return;
    }
    float from = previous;
    bool goingBack = target < from;
    if (goingBack) {
        // Only a parent sequence moves a child backwards: replay the stretch as one segment.
        int loop = std::min(static_cast<int>(from / length), c->Endless() ? INT32_MAX : c->loops - 1);
        float base = static_cast<float>(loop) * length;
        bool yoyoBack = c->loopType == LoopType::Yoyo && loop % 2 == 1;
        float l0 = from - base, l1 = std::max(0.0f, target - base);
        if (yoyoBack) { l0 = length - l0; l1 = length - l1; }
        c->complete = false;
        c->completedLoops = static_cast<int>(target / length);
        if (!RunSegment(c, l0, l1, false)) return;
        Call(c, c->onUpdate);
        return;
    }
    // Plays one loop per pass, so a long step still crosses the callbacks of the loops it passes.
    // With a length of 2 and enough loops, going from 1.5 to 4.5 without yoyo plays 1.5 to 2, then
    // 0 to 2, then 0 to 0.5.
    while (true) {
        int loop = static_cast<int>(std::floor(from / length));
        if (!c->Endless() && loop >= c->loops) loop = c->loops - 1;
        float base = static_cast<float>(loop) * length;
        float loopEnd = base + length;
        float segmentEnd = std::min(target, loopEnd);
        bool yoyoBack = c->loopType == LoopType::Yoyo && loop % 2 == 1;
        float l0 = from - base, l1 = segmentEnd - base;
        // A new forward loop begins at 0, so callbacks there must run again. A yoyo returns
        // through 0 and has already run them on the way back.
        bool loopStart = l0 == 0 && loop > 0 && c->loopType != LoopType::Yoyo;
        // On the way back time runs down from the length: with a length of 2, the stretch 0.5 to
        // 0.8 becomes 1.5 to 1.2, which makes RunSegment go backward.
        if (yoyoBack) { l0 = length - l0; l1 = length - l1; }
        if (!RunSegment(c, l0, l1, loopStart)) return;
        from = segmentEnd;
        if (segmentEnd >= loopEnd && c->completedLoops <= loop) {
            c->completedLoops = loop + 1;
            bool last = !c->Endless() && c->completedLoops >= c->loops;
            if (last) c->complete = true;
            if (!Call(c, c->onUpdate) || !Call(c, c->onStepComplete)) return;
            if (last) {
                Call(c, c->onComplete);
                return;
            }
            if (from >= target) return;
            continue;
        }
        break;
    }
    Call(c, c->onUpdate);
}

// Jumps straight to the new time with one write, then runs onStepComplete for each loop passed.
// With a duration of 2 and 3 loops, 5 seconds in gives loop 2, part 0.5 and completed 2, so a step
// that began in loop 0 reports two loops.
void GotoTweener(Core* c, float elapsed) {
    float previousElapsed = c->elapsed;
    c->elapsed = elapsed;
    float e = elapsed - c->delay;
    if (e < 0 && !c->started) return;
    if (!c->started) {
        c->started = true;
        Startup(c);
        if (!Call(c, c->onStart)) return;
    }
    e = std::max(0.0f, e);
    int loop;
    float part;
    bool done = false;
    int completed;
    if (c->duration <= 0) {
        if (c->Endless()) {
            loop = c->completedLoops;
            completed = elapsed > previousElapsed || c->completedLoops == 0 ? c->completedLoops + 1 : c->completedLoops;
        } else {
            loop = c->loops - 1;
            completed = c->loops;
            done = true;
        }
        part = 1;
    } else if (!c->Endless() && e >= c->duration * static_cast<float>(c->loops)) {
        loop = c->loops - 1;
        part = 1;
        completed = c->loops;
        done = true;
    } else {
        loop = static_cast<int>(std::floor(e / c->duration));
        part = (e - static_cast<float>(loop) * c->duration) / c->duration;
        completed = loop;
    }
    Apply(c, loop, part);
    if (!Call(c, c->onUpdate)) return;
    int crossed = completed - c->completedLoops;
    c->completedLoops = completed;
    // Fewer loops than before means the tween was moved back, as when its sequence begins a new
    // loop; it must be able to complete again.
    if (crossed < 0) c->complete = false;
    for (int i = 0; i < crossed; ++i)
        if (!Call(c, c->onStepComplete)) return;
    if (done && !c->complete) {
        c->complete = true;
        Call(c, c->onComplete);
    }
}

void Goto(Core* c, float elapsed) {
    // Checked before a getter or setter can run, because those made by the shortcuts hold a bare
    // pointer. The tween ends here without onComplete or onKill.
    if (c->hasTarget && !c->target) {
        c->killed = true;
        if (Lib().log == LogBehaviour::Verbose) engine::Log::Info("Tween killed: its target was destroyed");
        return;
    }
    if (c->kind == Kind::Sequence) GotoSequence(c, elapsed);
    else GotoTweener(c, elapsed);
}

// An endless tween completes at the end of the loop it is in.
void FinishEndless(Core* c) {
    if (!c->started) {
        c->started = true;
        Startup(c);
        if (!Call(c, c->onStart)) return;
    }
    int loop = c->completedLoops;
    bool backwards = c->loopType == LoopType::Yoyo && loop % 2 == 1;
    if (c->kind == Kind::Sequence) {
        float length = c->duration;
        // The time within the current loop: with a length of 2 and 5 seconds played, two loops are
        // done and now is 1, so the last second is played out.
        float now = std::max(0.0f, c->elapsed - c->delay) - static_cast<float>(loop) * length;
        if (backwards && !RunSegment(c, length - now, 0, false)) return;
        if (!backwards && !RunSegment(c, now, length, false)) return;
    } else {
        Apply(c, loop, 1);
    }
    c->completedLoops = loop + 1;
    c->complete = true;
    if (!Call(c, c->onUpdate) || !Call(c, c->onStepComplete)) return;
    Call(c, c->onComplete);
}

// Kills a top-level tween; with `complete` it first runs to its end.
void KillCore(Core* c, bool complete) {
    if (c->killed) return;
    // With its target destroyed a tween can't be run to its end, and its callbacks may use that
    // object, so neither onComplete nor onKill runs.
    if (complete && !(c->hasTarget && !c->target)) {
        if (c->Endless()) FinishEndless(c);
        else Goto(c, c->delay + c->FullDuration());
    }
    // Running to the end calls user code, which may have killed the tween already; going on would
    // run onKill twice.
    if (c->killed) return;
    c->killed = true;
    if (!(c->hasTarget && !c->target)) {
        Callback onKill = c->onKill;
        if (onKill) Call(c, onKill);
    }
}

template <class Match>
int ForEachTop(Match match, const std::function<void(Core*)>& action) {
    Library& l = Lib();
    Busy busy;
    int n = 0;
    // Matches are gathered first, because an action can run callbacks that create tweens and so
    // grow the active list under the loop. Busy keeps the gathered pointers valid. The count
    // includes a match that an earlier action has already killed.
    std::vector<Core*> hits;
    for (Core* c : l.active)
        if (!c->killed && !c->inSequence && match(c)) hits.push_back(c);
    for (Core* c : hits) {
        ++n;
        action(c);
    }
    return n;
}

}  // namespace
}  // namespace detail

using detail::Core;
using detail::Lib;

namespace detail {
struct Access {
    static Tween Make(Core* c) {
        Tween t;
        t._slot = c->slot;
        t._serial = c->serial;
        return t;
    }
    static Core* Get(const Tween& t) { return t.Resolve(); }
};
}  // namespace detail

// ---- Handles.

Core* Tween::Resolve() const {
    auto& slots = Lib().slots;
    // Null comes back for a default handle, a reused slot, a killed tween, and a nested tween
    // whose sequence was killed. A killed tween counts as gone even while its core waits to be
    // released.
    if (_slot == 0 || _slot >= slots.size()) return nullptr;
    Core* c = slots[_slot].get();
    if (!c || c->serial != _serial || detail::Dead(c)) return nullptr;
    return c;
}

namespace {
Tween HandleOf(Core* c) { return detail::Access::Make(c); }
}  // namespace

bool Tween::IsActive() const { return Resolve() != nullptr; }
bool Tween::IsPlaying() const {
    Core* c = Resolve();
    return c && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
    Core* c = Resolve();
    return c && c->complete;
}

namespace {
// Changes the tween behind the handle, when it is still active.
template <class F>
Tween& Change(Tween& t, F&& change) {
    if (Core* c = detail::Access::Get(t)) change(c);
    return t;
}
}  // namespace

Tween& Tween::SetDelay(float seconds) {
    return Change(*this, [&](Core* c) { c->delay = std::max(0.0f, seconds); });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    return Change(*this, [&](Core* c) {
        // A negative count becomes -1, endless; 0 becomes one loop.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    });
}
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    return Change(*this, [&](Core* c) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->period = period;
    });
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    return Change(*this, [&](Core* c) { c->unscaled = unscaledTime; });
}
Tween& Tween::SetId(Id id) {
    return Change(*this, [&](Core* c) { c->id = std::move(id); });
}
Tween& Tween::SetTarget(const engine::Object* target) {
    return Change(*this, [&](Core* c) {
        c->hasTarget = target != nullptr;
        c->target = const_cast<engine::Object*>(target);
    });
}
Tween& Tween::SetStartValue(engine::Vector4 start) {
    return Change(*this, [&](Core* c) {
        c->start = start;
        c->hasStart = true;
    });
}
Tween& Tween::OnStart(Callback f) {
    return Change(*this, [&](Core* c) { c->onStart = std::move(f); });
}
Tween& Tween::OnUpdate(Callback f) {
    return Change(*this, [&](Core* c) { c->onUpdate = std::move(f); });
}
Tween& Tween::OnStepComplete(Callback f) {
    return Change(*this, [&](Core* c) { c->onStepComplete = std::move(f); });
}
Tween& Tween::OnComplete(Callback f) {
    return Change(*this, [&](Core* c) { c->onComplete = std::move(f); });
}
Tween& Tween::OnKill(Callback f) {
    return Change(*this, [&](Core* c) { c->onKill = std::move(f); });
}

void Tween::Kill(bool complete) {
    Core* c = Resolve();
    // A nested tween belongs to its sequence and can't be killed alone through its handle.
    if (!c || c->inSequence) return;
    detail::Busy busy;
    detail::KillCore(c, complete);
}
void Tween::Complete() { Kill(true); }
void Tween::Pause() {
    if (Core* c = Resolve()) c->playing = false;
}
void Tween::Play() {
    if (Core* c = Resolve()) c->playing = true;
}
void Tween::Rewind() {
    Core* c = Resolve();
    if (!c || c->inSequence) return;
    detail::Busy busy;
    // For a single tween with a duration this writes the start value again; one that never started
    // has written nothing. onUpdate runs here and may kill the tween, hence the check that
    // follows. started stays set, so a replay keeps the first start value and doesn't run onStart
    // again.
    if (c->started) detail::Goto(c, c->delay);
    if (detail::Dead(c)) return;
    c->elapsed = 0;
    c->completedLoops = 0;
    c->complete = false;
    c->playing = false;
}
void Tween::Restart() {
    detail::Busy busy;
    Rewind();
    if (Core* c = Resolve()) c->playing = true;
}

// The delay isn't included. With loops counted an endless tween gives -1, and a dead handle gives
// 0 either way.
float Tween::Duration(bool includeLoops) const {
    Core* c = Resolve();
    if (!c) return 0;
    if (!includeLoops) return c->duration;
    return c->Endless() ? -1 : c->FullDuration();
}
float Tween::Delay() const {
    Core* c = Resolve();
    return c ? c->delay : 0;
}
int Tween::Loops() const {
    Core* c = Resolve();
    return c ? c->loops : 0;
}
int Tween::CompletedLoops() const {
    Core* c = Resolve();
    return c ? c->completedLoops : 0;
}
Id Tween::GetId() const {
    Core* c = Resolve();
    return c ? c->id : Id{};
}

// ---- Sequences.

namespace {
// A tween joins a sequence: it leaves the top-level list and runs on the sequence's timeline.
float Adopt(Core* seq, const Tween& t, float at) {
    Core* child = detail::Access::Get(t);
    // A started tween is refused because part of its time is already spent, and a nested one
    // because it already has an owner that will release it.
    if (!child || child == seq || child->inSequence || child->started) {
        engine::Log::Warning("Tween not added to the sequence: it is inactive, nested or already started");
        return -1;
    }
    child->inSequence = true;
    child->parent = seq;
    if (child->Endless()) {
        engine::Log::Warning("An endless tween in a sequence plays one loop");
        child->loops = 1;
    }
    // It leaves the top-level list at the next compaction.
    seq->items.push_back({at, child, {}});
    // The stable sort keeps entries with the same time in the order they were added, and going
    // forward RunSegment lets the later one write last.
    std::stable_sort(seq->items.begin(), seq->items.end(), [](const detail::Item& x, const detail::Item& y) {
        return x.at < y.at;
    });
    seq->lastStart = at;
    // The length is worked out now, so set a child's delay and loops before adding it. A child at
    // 1 with a delay of 0.5 and 2 loops of 2 seconds makes the timeline at least 5.5 long.
    seq->duration = std::max(seq->duration, at + child->delay + child->FullDuration());
    return at;
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
    if (Core* c = Resolve()) Adopt(c, t, c->duration);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    // Starts together with the tween added last: after appending A of 2 seconds and then B, the
    // joined tween also starts at 2. An interval appended in between doesn't move that point.
    if (Core* c = Resolve()) Adopt(c, t, c->lastStart);
    return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
    if (Core* c = Resolve()) Adopt(c, t, std::max(0.0f, at));
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (Core* c = Resolve()) c->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    Core* c = Resolve();
    // Refused once started: shifting the entries would change the time of children already under
    // way.
    if (!c || c->started) return *this;
    float d = std::max(0.0f, seconds);
    for (detail::Item& item : c->items) item.at += d;
    c->duration += d;
    c->lastStart += d;
    return *this;
}
Sequence& Sequence::AppendCallback(Callback callback) {
    Core* c = Resolve();
    return InsertCallback(c ? c->duration : 0, std::move(callback));
}
Sequence& Sequence::InsertCallback(float at, Callback callback) {
    Core* c = Resolve();
    if (!c) return *this;
    c->items.push_back({std::max(0.0f, at), nullptr, std::move(callback)});
    std::stable_sort(c->items.begin(), c->items.end(), [](const detail::Item& x, const detail::Item& y) {
        return x.at < y.at;
    });
    // A callback past the end lengthens the timeline, or it would not be reached.
    c->duration = std::max(c->duration, at);
    return *this;
}
float Sequence::TimelineDuration() const {
    Core* c = Resolve();
    return c ? c->duration : 0;
}

// ---- The library.

bool Tweens::Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour) {
    auto& l = Lib();
    // The first call wins; a later one leaves the settings as they are.
    if (l.initialized) return false;
    l.initialized = true;
    l.recycle = recycleAllByDefault;
    l.safeMode = useSafeMode;
    l.log = logBehaviour;
    if (logBehaviour == LogBehaviour::Verbose) engine::Log::Info("Tween library initialised");
    return true;
}
bool Tweens::IsInitialized() { return Lib().initialized; }

void Tweens::SetCapacity(int tweeners, int sequences) {
    auto& l = Lib();
    l.tweenerCapacity = std::max({1, tweeners, l.tweeners});
    l.sequenceCapacity = std::max({1, sequences, l.sequences});
    std::size_t room = static_cast<std::size_t>(l.tweenerCapacity + l.sequenceCapacity);
    l.active.reserve(room);
    // One more than the room, since slot 0 is never handed out.
    l.slots.reserve(room + 1);
    l.freeSlots.reserve(room);
    // Storage made up front, so a play within the room allocates no tween.
    if (l.recycle) {
        while (l.slots.size() < room + 1) {
            l.slots.push_back(std::make_unique<Core>());
            l.slots.back()->slot = static_cast<std::uint32_t>(l.slots.size() - 1);
            l.freeSlots.push_back(l.slots.back()->slot);
        }
    }
}
int Tweens::TweenerCapacity() { return Lib().tweenerCapacity; }
int Tweens::SequenceCapacity() { return Lib().sequenceCapacity; }
int Tweens::ActiveTweeners() { return Lib().tweeners; }
int Tweens::ActiveSequences() { return Lib().sequences; }

// Nothing is read yet: the getter waits for Startup. A negative duration becomes 0, which jumps to
// the end value as soon as the delay has passed.
Tween Tweens::ToValue(Getter getter, Setter setter, engine::Vector4 end, float duration) {
    Core* c = detail::Acquire(detail::Kind::Value);
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->end = end;
    c->duration = std::max(0.0f, duration);
    return HandleOf(c);
}

Tween Tweens::ToEuler(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                      engine::Vector3 end, float duration, RotateMode mode) {
    Tween t = To<engine::Vector3>(std::move(getter), std::move(setter), end, duration);
    Core* c = detail::Access::Get(t);
    // The kind can change after Acquire because the counters only tell sequences from everything
    // else.
    c->kind = detail::Kind::Euler;
    c->rotateMode = mode;
    return t;
}

Tween Tweens::ToPath(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                     std::vector<engine::Vector3> waypoints, float duration) {
    engine::Vector3 last = waypoints.empty() ? engine::Vector3{} : waypoints.back();
    Tween t = To<engine::Vector3>(std::move(getter), std::move(setter), last, duration);
    Core* c = detail::Access::Get(t);
    c->kind = detail::Kind::Path;
    c->path.assign(waypoints.begin(), waypoints.end());
    return t;
}

Tween Tweens::ToJump(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                     engine::Vector3 end, float power, int jumps, float duration) {
    Tween t = To<engine::Vector3>(std::move(getter), std::move(setter), end, duration);
    Core* c = detail::Access::Get(t);
    c->kind = detail::Kind::Jump;
    c->jumpPower = power;
    c->jumps = std::max(1, jumps);
    return t;
}

Sequence Tweens::NewSequence() {
    Core* c = detail::Acquire(detail::Kind::Sequence);
    c->duration = 0;
    Sequence s;
    static_cast<Tween&>(s) = HandleOf(c);
    return s;
}

namespace {
auto ById(const Id& id) {
    // An unset id matches nothing; otherwise it would hit the tweens that have none. The id is
    // held by reference, so the matcher must not outlive the argument it was made from.
    return [&id](Core* c) { return c->id == id && !std::holds_alternative<std::monostate>(id); };
}
auto ByTarget(const engine::Object* target) {
    return [target](Core* c) { return target && c->hasTarget && c->target.Get() == target; };
}
}  // namespace

int Tweens::Kill(const Id& id, bool complete) {
    return detail::ForEachTop(ById(id), [complete](Core* c) { detail::KillCore(c, complete); });
}
int Tweens::KillTarget(const engine::Object* target, bool complete) {
    return detail::ForEachTop(ByTarget(target), [complete](Core* c) { detail::KillCore(c, complete); });
}
int Tweens::KillAll(bool complete) {
    return detail::ForEachTop([](Core*) { return true; }, [complete](Core* c) { detail::KillCore(c, complete); });
}
int Tweens::Complete(const Id& id) { return Kill(id, true); }
int Tweens::CompleteTarget(const engine::Object* target) { return KillTarget(target, true); }
int Tweens::Pause(const Id& id) {
    return detail::ForEachTop(ById(id), [](Core* c) { c->playing = false; });
}
int Tweens::Play(const Id& id) {
    return detail::ForEachTop(ById(id), [](Core* c) { c->playing = true; });
}
bool Tweens::IsTweening(const Id& id) {
    auto match = ById(id);
    for (Core* c : Lib().active)
        if (!c->killed && !c->inSequence && match(c)) return true;
    return false;
}
bool Tweens::IsTweeningTarget(const engine::Object* target) {
    auto match = ByTarget(target);
    for (Core* c : Lib().active)
        if (!c->killed && !c->inSequence && match(c)) return true;
    return false;
}

void Tweens::Step(float scaledDelta, float unscaledDelta) {
    auto& l = Lib();
    // A callback that calls Step must not advance the tweens a second time within the same pass.
    if (l.stepping) return;
    struct Pass {
        detail::Library& l;
        detail::Busy busy;
        explicit Pass(detail::Library& lib) : l(lib) { l.stepping = true; }
        // Also runs when a callback throws, so stepping can't stay set. The Busy member is
        // destroyed after this body, and killed tweens are released then.
        ~Pass() { l.stepping = false; }
    } pass(l);
    // Tweens created by the callbacks of this pass wait for the next frame.
    const std::size_t count = l.active.size();
    // Indexed, because a callback can add tweens and move the list's storage; entries below count
    // stay in place, as Busy holds back compaction.
    for (std::size_t i = 0; i < count; ++i) {
        Core* c = l.active[i];
        if (c->killed || c->inSequence || !c->playing) continue;
        detail::Goto(c, c->elapsed + (c->unscaled ? unscaledDelta : scaledDelta));
        // A finished tween is killed at once, so onKill follows onComplete and its handle becomes
        // inactive.
        if (c->complete && !c->killed) detail::KillCore(c, false);
    }
}

void Tweens::ResetForTests() {
    auto& l = Lib();
    // The hook must go before the state that holds its number is replaced; otherwise the next
    // tween would add a second hook and time would advance twice per frame.
    if (l.hook) engine::Runtime::Get().RemoveHook(l.hook);
    l = detail::Library{};
}

}  // namespace tween
