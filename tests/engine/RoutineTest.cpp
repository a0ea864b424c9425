/*
 * Runs coroutines on a script host and checks in which frame each step happens. StartRoutine runs
 * a body up to its first wait; from then on the runtime's frames resume it when its wait is over,
 * until it ends, is stopped, throws or loses its host. Mark writes what ran into steps, stamped
 * with the frame number, and comparing the whole list checks order and timing together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

class Host : public engine::Script {};

class RoutineTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        host = engine::SceneObject::Create("host")->AddComponent<Host>();
    }
    // Records the frame in which each step of a routine runs.
    void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(engine::Time::FrameCount())); }

    Host* host = nullptr;
    std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    // A lambda coroutine reads its captures from the closure object, not from its own frame, so
    // the closure must outlive the routine. A named local does; a closure written inside the
    // StartRoutine call would be gone before the second step.
    auto body = [this]() -> engine::Routine {
        Mark("a");
        co_await engine::NextFrame{};
        Mark("b");
        co_await engine::NextFrame{};
        Mark("c");
    };
    auto handle = host->StartRoutine(body());
    EXPECT_EQ(steps, (Steps{"a@0"}));
    EXPECT_TRUE(handle.IsRunning());
    Runtime().StepFrames(3, 0.1f);
    EXPECT_EQ(steps, (Steps{"a@0", "b@1", "c@2"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, WaitsForScaledAndRealSeconds) {
    auto scaled = [this]() -> engine::Routine {
        co_await engine::WaitForSeconds{1.0f};
        Mark("scaled");
    };
    auto real = [this]() -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{1.0f};
        Mark("real");
    };
    // Each step is 0.25 s real and 0.125 s scaled, so the waits of one second end after 4 and 8
    // steps. Both are powers of two, so the sums reach 1.0 exactly.
    engine::Time::SetTimeScale(0.5f);
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    Runtime().StepFrames(5, 0.25f);  // real 1.25 s, scaled 0.625 s
    EXPECT_EQ(steps, (Steps{"real@4"}));
    Runtime().StepFrames(3, 0.25f);  // scaled reaches 1.0 at frame 8
    EXPECT_EQ(steps, (Steps{"real@4", "scaled@8"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameAndEndOfFrameRunsAfterLate) {
    bool flag = false;
    auto until = [&]() -> engine::Routine {
        co_await engine::WaitUntil{[&] { return flag; }};
        Mark("until");
    };
    auto eof = [this]() -> engine::Routine {
        co_await engine::EndOfFrame{};
        Mark("eof");
    };
    host->StartRoutine(until());
    host->StartRoutine(eof());
    Runtime().Step(0.1f);
    EXPECT_EQ(steps, (Steps{"eof@1"}));
    flag = true;
    Runtime().Step(0.1f);
    EXPECT_EQ(steps, (Steps{"eof@1", "until@2"}));
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
    auto child = [this]() -> engine::Routine {
        Mark("child-start");
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        Mark("child-end");
    };
    auto instant = [this]() -> engine::Routine {
        Mark("instant");
        co_return;
    };
    auto parent = [&, this]() -> engine::Routine {
        Mark("parent-start");
        // The child's first step runs inside the parent's, in frame 0. Its two waits take it to
        // frame 2, and the parent goes on in that same frame, not one later.
        co_await child();
        Mark("parent-after-child");
        co_await instant();  // ends in its first step: the parent goes straight on
        Mark("parent-end");
    };
    host->StartRoutine(parent());
    EXPECT_EQ(steps, (Steps{"parent-start@0", "child-start@0"}));
    Runtime().StepFrames(3, 0.1f);
    EXPECT_EQ(steps, (Steps{"parent-start@0", "child-start@0", "child-end@2", "parent-after-child@2", "instant@2",
                            "parent-end@2"}));
}

TEST_F(RoutineTest, WaitingOnAnotherHostsRoutineGoesOnWhenThatHostDies) {
    auto* other = engine::SceneObject::Create("other")->AddComponent<Host>();
    auto forever = []() -> engine::Routine {
        for (;;) co_await engine::NextFrame{};
    };
    auto target = other->StartRoutine(forever());
    auto waiter = [&, this]() -> engine::Routine {
        co_await target;
        Mark("released");
    };
    host->StartRoutine(waiter());
    Runtime().StepFrames(2, 0.1f);
    EXPECT_TRUE(steps.empty());
    // Destroying takes effect at the end of frame 3, and the waiter is released in that same frame
    // instead of hanging on a routine that will never finish.
    engine::Object::Destroy(other->GetSceneObject());
    Runtime().Step(0.1f);
    EXPECT_FALSE(target.IsRunning());
    EXPECT_EQ(steps, (Steps{"released@3"}));
}

TEST_F(RoutineTest, RoutineDiesWithItsHostAndWithDeactivation) {
    int ticks = 0;
    auto counter = [&]() -> engine::Routine {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    auto h1 = host->StartRoutine(counter());
    Runtime().Step(0.1f);
    EXPECT_EQ(ticks, 2);
    host->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(h1.IsRunning());
    host->GetSceneObject()->SetActive(true);
    auto h2 = host->StartRoutine(counter());
    engine::Object::Destroy(host->GetSceneObject());
    Runtime().Step(0.1f);  // destroyed at the end of this frame
    EXPECT_FALSE(h2.IsRunning());
    Runtime().Step(0.1f);
    // One tick from each start and one from the step after it, the second pair because the
    // destroyed host still runs that frame: 2 + 2. A first routine revived by the reactivation
    // would make it more.
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
    int a = 0, b = 0, c = 0;
    // The coroutine's frame keeps only a reference to the counter, so the counter must outlive the
    // routine.
    auto loop = [](int& n) -> engine::Routine {
        for (;;) {
            co_await engine::NextFrame{};
            ++n;
        }
    };
    auto ha = host->StartRoutine(loop(a), "a");
    host->StartRoutine(loop(b), "b");
    host->StartRoutine(loop(c), "c");
    Runtime().Step(0.1f);
    host->StopRoutine(ha);
    host->StopRoutine("b");
    Runtime().Step(0.1f);
    host->StopAllRoutines();
    Runtime().Step(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
}

TEST_F(RoutineTest, StoppingItselfAndThrowingEndOnlyThatRoutine) {
    engine::RoutineHandle self;
    auto selfStop = [&, this]() -> engine::Routine {
        // This wait is needed: self is assigned only when StartRoutine returns, and the first step
        // runs inside that call. Without it the handle to stop would still be an empty one.
        co_await engine::NextFrame{};
        host->StopRoutine(self);
        Mark("after-stop");  // the step runs to its next suspension point
        co_await engine::NextFrame{};
        Mark("never");
    };
    auto thrower = []() -> engine::Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("routine failed");
    };
    self = host->StartRoutine(selfStop());
    auto t = host->StartRoutine(thrower());
    Runtime().StepFrames(3, 0.1f);
    EXPECT_EQ(steps, (Steps{"after-stop@1"}));
    EXPECT_FALSE(t.IsRunning());
    // The exception ends up in the log, once, and does not come out of the frame step.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "routine failed"), 1);
}

TEST_F(RoutineTest, InactiveHostCannotStartRoutines) {
    host->GetSceneObject()->SetActive(false);
    auto body = [this]() -> engine::Routine {
        Mark("ran");
        co_return;
    };
    // Even the first step, which otherwise runs inside the call, must not happen.
    EXPECT_FALSE(host->StartRoutine(body()).IsRunning());
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error, "inactive"), 1);
}

}  // namespace
