/*
 * Runs tweens on a stepped clock and checks the values they write, the callbacks they fire and the
 * number still active. A tween is built by chaining settings on a handle and moves only when
 * Runtime() steps a frame; it then reads its start through a getter and writes through a setter.
 * The static Tweens functions reach the same tweens by id or target. Most callbacks capture locals
 * of the test by reference, so those locals must outlive the frames that can still call them.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "platform/tween/Shortcuts.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Vector3;
using tween::Ease;
using tween::LoopType;
using tween::Tween;
using tween::Tweens;

namespace {

class TweenTest : public WorldTest {
protected:
    // Long frames stay whole, so a test can jump a second at once.
    void SetUp() override {
        WorldTest::SetUp();
        engine::Time::SetMaximumDeltaTime(10);
    }
    float value = 0;
    // A linear tween of the shared field, so expected values are plain proportions of the time.
    // The field is set to `from` at once, but the tween holds only a getter and reads its start
    // later. Two of these alive together would write the same field.
    Tween FloatTween(float from, float to, float duration) {
        value = from;
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, StepsWithTheFrameAndCompletesOnce) {
    int completed = 0, killed = 0;
    Tween t = FloatTween(0, 10, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    EXPECT_EQ(value, 0);  // nothing moves until a frame runs
    Runtime().Step(0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    // 1.25 s in all for a tween of 1 s: the overshoot is cut off and the end value is written
    // exactly, which is why the next check asks for equality.
    Runtime().Step(1.0f);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
    // Further frames must not touch a finished tween or repeat its callbacks.
    Runtime().StepFrames(3, 0.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveTweeners(), 0);
}

TEST_F(TweenTest, DelayHoldsAndTheStartIsReadWhenItEnds) {
    FloatTween(0, 10, 1).SetDelay(0.5f);
    Runtime().Step(0.3f);
    EXPECT_EQ(value, 0);
    value = 4;  // changed during the delay: the tween starts from here
    Runtime().Step(0.2f);
    EXPECT_NEAR(value, 4, 1e-4f);
    // Half of the tween's second has passed since the delay ended, so the value is 4 + (10 - 4) *
    // 0.5 = 7. A start read at creation would give 5.
    Runtime().Step(0.5f);
    EXPECT_NEAR(value, 7, 1e-4f);
}

TEST_F(TweenTest, LoopKindsAndCounts) {
    struct Case {
        LoopType type;
        int loops;
        // Seconds to step first, then the value expected there and the value left when all loops
        // are done.
        float at;
        float expected;
        float end;
    } cases[] = {
        {LoopType::Restart, 3, 1.25f, 0.25f, 1},  {LoopType::Yoyo, 3, 1.25f, 0.75f, 1},
        {LoopType::Yoyo, 2, 1.25f, 0.75f, 0},     {LoopType::Incremental, 3, 1.25f, 1.25f, 3},
        {LoopType::Restart, 0, 0.5f, 0.5f, 1},  // a count of 0 plays one loop
    };
    for (const Case& c : cases) {
        int steps = 0, completes = 0;
        FloatTween(0, 1, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        // 1.25 s is one whole loop and a quarter of the next: Restart stands at 0.25, Yoyo on its
        // way back at 1 - 0.25 = 0.75, Incremental at 1 + 0.25. An odd number of Yoyo loops ends
        // at 1 and an even number at 0.
        Runtime().Step(c.at);
        EXPECT_NEAR(value, c.expected, 1e-4f) << static_cast<int>(c.type) << " x" << c.loops;
        Runtime().Step(5);
        EXPECT_NEAR(value, c.end, 1e-4f) << static_cast<int>(c.type) << " x" << c.loops;
        // One long frame finishes several loops, yet each reports its own step.
        EXPECT_EQ(steps, std::max(1, c.loops));
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    int completes = 0;
    Tween t = FloatTween(0, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Runtime().StepFrames(5, 0.5f);  // five loops done, the sixth (backwards) just begun
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 5);
    EXPECT_EQ(completes, 0);
    // An endless tween has no total length and reports -1.
    EXPECT_EQ(t.Duration(), -1);
    t.Complete();  // ends at the end of the loop it is in
    EXPECT_EQ(completes, 1);
    // The sixth loop runs from 1 back to 0, so its end is 0.
    EXPECT_NEAR(value, 0, 1e-4f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    float scaled = 0, unscaled = 0;
    Tweens::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
    Tweens::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    engine::Time::SetTimeScale(0.5f);
    // The time scale was changed after both tweens were made, so it is applied as frames run: 0.2
    // * 0.5 = 0.1 for the first, while SetUpdate(true) lets the second ignore it.
    Runtime().Step(0.2f);
    EXPECT_NEAR(scaled, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.2f, 1e-4f);
}

TEST_F(TweenTest, SequenceWithIntervalAndCallback) {
    float a = 0, b = 0;
    std::vector<std::string> events;
    auto s = Tweens::NewSequence();
    s.Append(Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("callback b=" + std::to_string(static_cast<int>(b))); })
        .Append(Tweens::To<float>([&] { return b; }, [&](float v) { b = v; }, 4, 1).SetEase(Ease::Linear));
    s.OnComplete([&] { events.push_back("done"); });
    // 1 + 0.5 + 1 seconds; the callback takes no time on the timeline.
    EXPECT_EQ(s.TimelineDuration(), 2.5f);
    // Tweens placed in a sequence still count as active tweeners.
    EXPECT_EQ(Tweens::ActiveTweeners(), 2);
    EXPECT_EQ(Tweens::ActiveSequences(), 1);
    Runtime().Step(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Runtime().Step(0.9f);  // 1.4 s: inside the interval
    // The frame jumped over the end of the first tween at 1 s, and its end value must still be
    // written.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(events.empty());
    Runtime().Step(0.6f);  // 2.0 s: past the callback, half of b
    // The callback sits at 1.5 s and the frame ends at 2.0 s. It must run before the second tween
    // moves, so it still sees b at 0 although b is 2 when the frame is over.
    EXPECT_EQ(events, std::vector<std::string>{"callback b=0"});
    EXPECT_NEAR(b, 2, 1e-4f);
    Runtime().Step(1);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"callback b=0", "done"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveTweeners(), 0);
}

TEST_F(TweenTest, KilledByIdInsideItsOwnCallback) {
    int updates = 0, completes = 0;
    float other = 0;
    // The kill comes from inside the tween's own update, while the tween is still being processed.
    FloatTween(0, 1, 1).SetId(std::string("blink")).OnUpdate([&] {
        ++updates;
        Tweens::Kill(std::string("blink"));
    }).OnComplete([&] { ++completes; });
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear).SetId(7LL);
    Runtime().Step(0.25f);
    float frozen = value;
    Runtime().StepFrames(10, 0.25f);
    // The first frame wrote the value and called back once; after that the tween neither moves nor
    // completes.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(other, 1);  // a tween of another id goes on
    EXPECT_FALSE(Tweens::IsTweening(std::string("blink")));
}

TEST_F(TweenTest, DiesWithItsTarget) {
    auto* go = engine::SceneObject::Create("mover");
    int completes = 0, updates = 0;
    tween::DoLocalMove(go->GetTransform(), {10, 0, 0}, 1)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    Runtime().Step(0.5f);
    EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), {5, 0, 0}));
    // The tween has no completion to report once its transform is gone: it is dropped silently.
    engine::Object::DestroyImmediate(go);
    Runtime().StepFrames(4, 0.5f);  // the setter would write into a freed transform
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveTweeners(), 0);
}

TEST_F(TweenTest, CompleteAndKillByTarget) {
    auto* go = engine::SceneObject::Create("tile");
    auto* t = go->GetTransform();
    int completes = 0;
    tween::DoLocalMove(t, {0, 0, 3}, 1).OnComplete([&] { ++completes; });
    tween::DoScale(t, 2.0f, 1);
    Runtime().Step(0.1f);
    EXPECT_TRUE(Tweens::IsTweeningTarget(t));
    // The result counts the tweens, not the callbacks: both the move and the scale ended, but only
    // the move had a callback.
    EXPECT_EQ(Tweens::CompleteTarget(t), 2);
    EXPECT_TRUE(Near(t->LocalPosition(), {0, 0, 3}));
    EXPECT_TRUE(Near(t->LocalScale(), {2, 2, 2}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tweens::IsTweeningTarget(t));
    EXPECT_EQ(Tweens::KillTarget(t), 0);

    // A completion that kills the next tween of the same call: that one ends untouched, and the
    // storage it leaves serves a later tween whole.
    int secondCompletes = 0;
    tween::DoLocalMove(t, {1, 0, 0}, 1).OnComplete([t] { Tweens::KillTarget(t); });
    tween::DoScale(t, 3.0f, 1).OnComplete([&] { ++secondCompletes; });
    // The count is still 2, although the first completion killed the scale tween before its turn.
    // That tween writes no end value and calls nothing, so the scale stays at 2 and never becomes
    // 3.
    EXPECT_EQ(Tweens::CompleteTarget(t), 2);
    EXPECT_EQ(secondCompletes, 0);
    EXPECT_TRUE(Near(t->LocalScale(), {2, 2, 2}));
    Tween later = FloatTween(0, 1, 1);
    Runtime().Step(0.5f);
    EXPECT_TRUE(later.IsPlaying());
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RotationTakesTheShortWayOnlyInFastMode) {
    auto* go = engine::SceneObject::Create("dial");
    auto* t = go->GetTransform();
    t->SetLocalEulerAngles({0, 0, 170});
    tween::DoLocalRotate(t, {0, 0, -170}, 1).SetEase(Ease::Linear);
    Runtime().Step(0.5f);
    EXPECT_NEAR(t->LocalEulerAngles().z, 180, 0.05f);  // through 180, 20 degrees in all

    // The first turn is only half done; left alive, it would go on writing the same rotation as
    // the second.
    Tweens::KillTarget(t);
    t->SetLocalEulerAngles({0, 0, 170});
    tween::DoLocalRotate(t, {0, 0, -170}, 1, tween::RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Runtime().Step(0.5f);
    float z = t->LocalEulerAngles().z;
    // Angles are read back within one turn, so a value close to zero may appear at either end of
    // the range.
    EXPECT_TRUE(z < 0.05f || z > 359.95f) << z;  // through 0, 340 degrees in all
}

TEST_F(TweenTest, PathMovesAtEvenSpeedAlongItsSegments) {
    auto* go = engine::SceneObject::Create("star");
    auto* t = go->GetTransform();
    tween::DoPath(t, {{1, 0, 0}, {1, 3, 0}}, 2).SetEase(Ease::Linear);
    Runtime().Step(1);  // half of the 4 units
    // The path starts at the object's own position: 1 unit along x and 3 up. Two units in, it is
    // past the corner by 1. Time shared equally between segments would leave it at the corner.
    EXPECT_TRUE(Near(t->Position(), {1, 1, 0}));
    Runtime().Step(1);
    EXPECT_TRUE(Near(t->Position(), {1, 3, 0}));
}

TEST_F(TweenTest, JumpHopsOnTheWayAndLandsOnTheEnd) {
    auto* go = engine::SceneObject::Create("coin");
    auto* t = go->GetTransform();
    tween::DoJump(t, {2, 0, 0}, 0.7f, 0, 0.8f).SetEase(Ease::Linear);  // no hop asked: one all the same
    Runtime().Step(0.4f);
    // Halfway through the single hop the object is at its peak of 0.7 and has covered half of the
    // distance.
    EXPECT_TRUE(Near(t->Position(), {1, 0.7f, 0}));
    Runtime().Step(0.4f);
    EXPECT_TRUE(Near(t->Position(), {2, 0, 0}));
}

TEST_F(TweenTest, ASequenceKilledFromItsOwnCallbackStops) {
    auto s = Tweens::NewSequence();
    int after = 0;
    // The first callback captures the handle by reference, so `s` must stay in scope while frames
    // run. Both callbacks stand at 1 s, and the second frame, ending at 1.2 s, would reach both as
    // well as the last tween. The kill must stop the rest within that same frame.
    s.Append(FloatTween(0, 1, 1))
        .AppendCallback([&s] { s.Kill(); })
        .AppendCallback([&] { ++after; })
        .Append(Tweens::To<float>([] { return 0.0f; }, [&](float) { ++after; }, 1, 1));
    Runtime().StepFrames(3, 0.6f);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveTweeners(), 0);
}

TEST_F(TweenTest, CapacityGrowsWithAWarning) {
    // Room for 2 tweens and 1 sequence. The third tween doubles the first limit to 4 with a single
    // warning, and the second sequence raises the other from 1 to 2.
    Tweens::SetCapacity(2, 1);
    for (int i = 0; i < 3; ++i) FloatTween(0, 1, 1);
    EXPECT_EQ(Tweens::TweenerCapacity(), 4);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Tween capacity of 2 tweens passed: raised to 4"), 1);
    Tweens::NewSequence();
    Tweens::NewSequence();
    EXPECT_EQ(Tweens::SequenceCapacity(), 2);
}

TEST_F(TweenTest, InitOnceAndStaleHandlesStayInert) {
    EXPECT_TRUE(Tweens::Init(true, true, tween::LogBehaviour::Default));
    // Only the first Init takes effect; a later one reports false.
    EXPECT_FALSE(Tweens::Init(false, false, tween::LogBehaviour::Verbose));
    Tween first = FloatTween(0, 1, 0.1f);
    Runtime().Step(0.2f);
    EXPECT_FALSE(first.IsActive());
    float other = 0;
    Tween second = Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1);
    // A handle to a finished tween must not act on whatever now lives in its storage, so neither
    // the kill nor the delay may reach `second`.
    first.Kill();  // may share the recycled storage of `second`
    first.SetDelay(5);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Delay(), 0);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
    FloatTween(0, 1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    float other = 0;
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1);
    Runtime().StepFrames(3, 0.5f);
    // One entry for three frames shows that the tween died at its first throw, while the other
    // tween ran on to its end.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "boom"), 1);
    EXPECT_EQ(other, 1);
}

}  // namespace
