/*
 * Drives a TaskQueueManager by hand and checks when its delays, loops and queues fire, in what
 * order, and how they are stopped. Time moves only through Frame, which steps the engine's clock
 * and then ticks the manager with the resulting delta, so a moment can be stated as a number of
 * frames. Actions made by Note append to a shared journal, which the tests compare for order or
 * search through Has and FramesUntil. The frame counts rest on one rule: a timer ends when its
 * summed deltas are more than its length, not when they equal it.
 */
#include "game/frame/time/TaskQueueManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

class TaskQueueManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        guids.Init();
        // Frames here last up to 0.5 s, so the cap on a delta has to lie above that; a lower cap
        // would shorten the deltas and shift the frame counts in the tests.
        engine::Time::SetMaximumDeltaTime(10);
    }
    // One frame of the engine's clock, then the manager's tick with that frame's delta.
    void Frame(float seconds = 0.5f) {
        Runtime().Step(seconds);
        m.Tick(engine::Time::DeltaTime());
    }
    // Frames until the journal holds `entry`; the count, or -1 after `limit` frames.
    int FramesUntil(const std::string& entry, float seconds, int limit = 100) {
        // Steps before it looks, so an entry that is already in the journal gives 1 and not 0.
        for (int i = 1; i <= limit; ++i) {
            Frame(seconds);
            if (Has(entry)) return i;
        }
        return -1;
    }
    bool Has(const std::string& entry) const {
        for (const auto& e : journal)
            if (e == entry) return true;
        return false;
    }
    // The entry is captured by value and the journal through this, so an action may outlive the
    // call that made it but not the fixture.
    TaskQueueManager::Action Note(std::string entry) {
        return [this, entry] { journal.push_back(entry); };
    }

    // Must stay declared before m: members are built in this order and destroyed in reverse, and m
    // is constructed with a reference to this generator.
    GuidGenerator guids;
    TaskQueueManager m{guids};
    std::vector<std::string> journal;
    using Lines = std::vector<std::string>;
};

TEST_F(TaskQueueManagerTest, DelaysOfZeroOrLessRunAtOnceAndCreateNothing) {
    m.DelayAction(Note("a"), 0.0f, "g");
    m.DelayAction(Note("b"), -1.0f);
    m.DelayAction(Note("s"), Note("e"), 0.0f);
    // No frame has run yet, so all four entries were written inside the calls themselves, start
    // before end.
    EXPECT_EQ(journal, (Lines{"a", "b", "s", "e"}));
    EXPECT_TRUE(m.GetAllAliveObjects().empty());
    // Nothing was filed under g: a later stop of g leaves a new delay of g alone.
    m.DelayAction(Note("later"), 1.0f, "h");
    m.StopGroup("g");
    // The sums are 0.5, 1.0 and 1.5; only the third is more than 1.0.
    EXPECT_EQ(FramesUntil("later", 0.5f), 3);
}

TEST_F(TaskQueueManagerTest, ATimedDelayFiresWhenTheSummedDeltasExceedIt) {
    // Start inside the call; end at the third tick of 0.5 s, since 1.0 is not more than 1.0.
    m.DelayAction(Note("start"), Note("end"), 1.0f);
    EXPECT_EQ(journal, (Lines{"start"}));
    EXPECT_EQ(FramesUntil("end", 0.5f), 3);
    // A frame delay is a fixed 0.02 s: the second tick at 60 frames a second.
    m.DelayActionAfterFrames(Note("frames"));
    // One tick gives about 0.0167 s, still under 0.02; two give about 0.0333 s.
    EXPECT_EQ(FramesUntil("frames", 1.0f / 60), 2);
}

TEST_F(TaskQueueManagerTest, PredicateDelaysAskAtOnceThenEveryTick) {
    // A condition that already holds runs start and end inside the call, so there is no queue to
    // return.
    EXPECT_EQ(m.DelayAction(Note("s0"), Note("e0"), [] { return true; }), nullptr);
    EXPECT_EQ(journal, (Lines{"s0", "e0"}));
    journal.clear();

    bool ready = false;
    int asked = 0;
    auto queue = m.DelayAction(Note("s"), Note("e"), [&] {
        ++asked;
        return ready;
    });
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(journal, (Lines{"s"}));
    // The call itself asks once; the two frames below bring the count to 3, one question per tick.
    EXPECT_EQ(asked, 1);
    Frame();
    Frame();
    EXPECT_EQ(asked, 3);
    ready = true;
    Frame();
    EXPECT_EQ(journal, (Lines{"s", "e"}));
}

TEST_F(TaskQueueManagerTest, TickActionSeesEveryDeltaAndEndsInTheSameFrame) {
    std::vector<float> deltas;
    m.TickAction([&](float dt) { deltas.push_back(dt); }, Note("end"), 1.0f);
    Frame();
    Frame();
    EXPECT_FALSE(Has("end"));
    Frame();
    // The third delta is recorded although it is the one that takes the sum past 1.0: the tick
    // action also runs in the frame that ends the task.
    EXPECT_EQ(deltas, (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Has("end"));

    int ticks = 0;
    // The condition is asked after the tick action of the same frame. The second frame raises
    // ticks to 2 and ends the task at once; asked before the action, it would end one frame later.
    m.TickAction([&](float) { ++ticks; }, Note("until"), [&] { return ticks == 2; });
    Frame();
    EXPECT_FALSE(Has("until"));
    Frame();
    EXPECT_TRUE(Has("until"));
    EXPECT_EQ(ticks, 2);
}

TEST_F(TaskQueueManagerTest, FixedLoopRunsEveryIntervalUntilItsGroupStops) {
    // An interval of 0 is refused with an error, and the action does not run even though it was to
    // run first.
    m.LoopAction(Note("x"), 0.0f, true, "g");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error, "循环时间不能小于等于0"), 1);

    int runs = 0;
    m.LoopAction([&] { ++runs; }, 1.0f, true, "g");
    EXPECT_EQ(runs, 1);
    for (int i = 0; i < 9; ++i) Frame();  // each cycle: scheduled, then three ticks of 0.5 s
    // One run inside the call plus 9 / 3 = 3 runs from the frames.
    EXPECT_EQ(runs, 4);
    m.StopGroup("g");
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(runs, 4);
}

TEST_F(TaskQueueManagerTest, ALoopThatStopsItsOwnGroupEnds) {
    int runs = 0;
    // The group is stopped from inside the loop's own action. Each 0.5 s frame exceeds the 0.25 s
    // interval, so a loop that failed to notice the stop would go on running through the 20
    // frames.
    m.LoopAction(
        [&] {
            if (++runs == 2) m.StopGroup("g");
        },
        0.25f, false, "g");
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(runs, 2);
}

TEST_F(TaskQueueManagerTest, CountedLoopRunsItsCountAndLeavesTheRestOfItsGroup) {
    std::vector<std::int64_t> runFrames;
    float asked = 0;
    m.LoopAction([&] { runFrames.push_back(engine::Time::FrameCount()); },
                 [&] {
                     asked += 1;
                     return 1.0f;
                 },
                 true, "g", 3);
    // 20 s pass at the 41st tick (41 * 0.5 = 20.5), long after the loop's last run and still
    // within the 60 frames below.
    m.DelayAction(Note("other"), 20.0f, "g");
    for (int i = 0; i < 60; ++i) Frame();
    // At once, then after three ticks of the first cycle; the second cycle is created inside a
    // tick, so its queue is first ticked one frame later.
    EXPECT_EQ(runFrames, (std::vector<std::int64_t>{0, 3, 6}));
    // The interval is asked for once per cycle, and three runs have only two cycles between them;
    // nothing is asked after the last run.
    EXPECT_EQ(asked, 2);
    // The last run ends the loop only: the group's other timer still fires.
    EXPECT_TRUE(Has("other"));
}

TEST_F(TaskQueueManagerTest, CountedLoopCounts) {
    struct Case {
        int times;
        bool doActionFirst;
        int runs;
    };
    // A count of 0 runs nothing even with the action first. A count of -5 still gives one run,
    // whichever way doActionFirst is set; it does not mean endless, as -1 does below.
    for (Case c : {Case{0, true, 0}, Case{-5, true, 1}, Case{-5, false, 1}, Case{1, true, 1}, Case{2, false, 2}}) {
        int runs = 0;
        m.LoopAction([&] { ++runs; }, [] { return 0.25f; }, c.doActionFirst, "", c.times);
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_EQ(runs, c.runs) << "times " << c.times << " first " << c.doActionFirst;
    }
    // Without end, and a null action keeps counting.
    int runs = 0;
    m.LoopAction([&] { ++runs; }, [] { return 0.0f; }, false, "loop", -1);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(runs, 10);  // an interval of 0 fires at each cycle's first tick
    m.StopGroup("loop");
    // A counted loop has to get through its cycles without an action to call; calling the null one
    // would show up as a logged exception.
    m.LoopAction(
        nullptr, [] { return 0.0f; }, true, "", 2);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(TaskQueueManagerTest, StopGroupInTheMiddleCancelsOnlyThatGroup) {
    m.DelayAction(Note("s1"), Note("e1"), 1.0f, "g");
    m.DelayAction(
        Note("e2"), [] { return false; }, "g");
    m.DelayAction(Note("e3"), 1.0f, "h");
    Frame();
    m.StopGroup("g");
    // Neither an empty nor an unknown group name may touch other timers: e3 of group h still has
    // to fire.
    m.StopGroup("");
    m.StopGroup("nothing here");
    m.DelayAction(Note("after"), 0.25f, "g");  // filed after the stop: not affected
    for (int i = 0; i < 5; ++i) Frame();
    // The first frame after the stop exceeds 0.25 s and writes "after"; the next brings h to 1.5 s
    // and writes "e3". The end of g's timed delay, due in that same frame, stays out.
    EXPECT_EQ(journal, (Lines{"s1", "after", "e3"}));
    // The cancelled queues leave the registry at the following ticks.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(m.GetAllAliveObjects().empty());
}

TEST_F(TaskQueueManagerTest, AThrowingActionIsLoggedAndTheRestGoesOn) {
    auto queue = m.Create();
    queue->AddTaskQueue([] { throw std::runtime_error("start broke"); },
                        [](float) { throw std::runtime_error("tick broke"); }, Note("end"), nullptr, 0.25f);
    queue->AddTaskQueue(Note("second start"), nullptr, nullptr, []() -> bool { throw std::runtime_error("asked"); });
    queue->Start([] { throw std::runtime_error("signal broke"); });
    m.DelayAction(Note("neighbour"), 0.25f);
    // Two ticks pass the 0.25 s task (0.25, then 0.5). The many further frames are there because
    // the signal waits until the queue's progress has climbed to 1.
    for (int i = 0; i < 40; ++i) Frame(0.25f);
    EXPECT_EQ(journal, (Lines{"end", "second start", "neighbour"}));
    // The tick action throws in both ticks of its task, so it is logged twice. The throwing
    // condition is logged once, which shows that it is not asked again and does not block the
    // queue.
    for (const char* what : {"start broke", "tick broke", "asked", "signal broke"})
        EXPECT_EQ(log.Count(engine::LogType::Exception, what), what == std::string("tick broke") ? 2 : 1) << what;
    EXPECT_TRUE(queue->IsNeedDestroy());
}

TEST_F(TaskQueueManagerTest, ProgressClimbsAFixedStepAndTheSignalWaitsForIt) {
    auto queue = m.Create();
    queue->AddTaskQueue(nullptr, 0.1f);
    int signals = 0;
    queue->Start([&] { ++signals; });
    // The total reads 0.5 s although the task was given 0.1 s.
    EXPECT_FLOAT_EQ(queue->TotalTimeInSeconds(), 0.5f);
    EXPECT_FLOAT_EQ(queue->ProcessedPercent(), 0);
    Frame();  // first tick: the task is over, the progress only moves one step
    EXPECT_FLOAT_EQ(queue->ProcessedPercent(), 0.034f);
    EXPECT_EQ(signals, 0);
    // Brings the ticks to 29: 29 * 0.034 = 0.986, still below 1. The 30th would give 1.02 and is
    // capped at 1, which releases the signal.
    for (int i = 2; i < 30; ++i) Frame();
    EXPECT_LT(queue->ProcessedPercent(), 1);
    EXPECT_EQ(signals, 0);
    Frame();  // the 30th tick
    EXPECT_FLOAT_EQ(queue->ProcessedPercent(), 1);
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(queue->IsNeedDestroy());
    Frame();
    EXPECT_EQ(signals, 1);
}

TEST_F(TaskQueueManagerTest, ProgressOfTwoTasksJumpsAtTheChange) {
    auto queue = m.Create();
    queue->AddTaskQueue(Note("one"), 0.6f);
    queue->AddTaskQueue(Note("two"), 10.0f);
    queue->Start();
    // With two tasks each owns half of the range: the first runs from 0 to 0.5, the second from
    // 0.5 to 1, whatever their lengths.
    EXPECT_FLOAT_EQ(queue->QueueProcessPercent(), 0);
    EXPECT_FLOAT_EQ(queue->QueueProcessPercentEnd(), 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(queue->ProcessedPercent(), 0.034f);
    // The sum reaches 1.0 s, more than 0.6, so the progress jumps from 0.034 to the second task's
    // start at 0.5.
    Frame();  // the first task ends: the second starts in the same frame
    EXPECT_FLOAT_EQ(queue->ProcessedPercent(), 0.5f);
    EXPECT_FLOAT_EQ(queue->QueueProcessPercentEnd(), 1);
    EXPECT_EQ(journal, (Lines{"one", "two"}));
    // The second task has now run 19 * 0.5 = 9.5 s. Its progress would be 0.5 + 19 * 0.034 = 1.146
    // and is held at 1, while the task itself needs two more ticks to pass 10 s.
    for (int i = 0; i < 19; ++i) Frame();
    EXPECT_FLOAT_EQ(queue->ProcessedPercent(), 1);  // capped at the end of the running task
    EXPECT_FALSE(queue->IsEnd());
    Frame();
    Frame();
    EXPECT_TRUE(queue->IsEnd());
}

TEST_F(TaskQueueManagerTest, PausedQueueKeepsItsTimeAndProgress) {
    auto queue = m.Create();
    queue->AddTaskQueue(nullptr, nullptr, Note("end"), nullptr, 1.0f);
    queue->Start();
    Frame();
    queue->PauseOrRestart(true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(queue->ProcessedPercent(), 0.034f);
    queue->PauseOrRestart(false);
    // Brings the sum to 1.0 s, which is not yet more than 1.0. Had the five paused frames counted,
    // the task would end here.
    Frame();
    EXPECT_FALSE(Has("end"));
    Frame();
    EXPECT_TRUE(Has("end"));
}

TEST_F(TaskQueueManagerTest, EmptyAndEndedQueues) {
    auto empty = m.Create();
    int signals = 0;
    // An empty queue does not signal inside Start but at its first tick.
    empty->Start([&] { ++signals; });
    EXPECT_EQ(signals, 0);
    Frame();
    EXPECT_EQ(signals, 1);

    auto ended = m.Create("g");
    ended->AddTaskQueue(nullptr, nullptr, Note("never"), nullptr, 0.25f);
    ended->Start([&] { ++signals; });
    // Ending by hand signals at once and only the first time, and it drops the running task
    // without calling its end action.
    ended->End();
    EXPECT_EQ(signals, 2);
    ended->End();
    EXPECT_EQ(signals, 2);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(ended->AddTaskQueue(std::shared_ptr<TaskQueue::Task>()), nullptr);

    auto idle = m.Create();  // never started: ticks do nothing
    idle->AddTaskQueue(Note("idle"), 0.1f);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(journal.empty());
    // Only the idle queue is left; the empty and the ended one have gone from the registry.
    EXPECT_EQ(m.GetAllAliveObjects().size(), 1u);
}

TEST_F(TaskQueueManagerTest, AWrappedIdPassesOverALiveQueue) {
    auto forever = m.DelayAction(nullptr, Note("never"), [] { return false; });
    // The live queue took one id and this uses up 65535 more, a full round of 65536. The manager
    // must skip the repeated id, or the new delay would collide with the live queue.
    for (int i = 0; i < 65535; ++i) guids.GenerateGUID(ObjectType::TaskQueue, 0);  // the next id repeats it
    m.DelayAction(Note("fired"), 0.25f);
    EXPECT_EQ(FramesUntil("fired", 0.5f), 1);
    EXPECT_EQ(m.GetObjectByGUID(forever->Guid()), forever);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(TaskQueueManagerTest, DestroyEndsEveryQueueAndForgetsTheGroups) {
    auto live = m.Create("g");
    Frame();
    // Created after the last tick, unlike live, so Destroy is checked both on a queue that has
    // seen a tick and on one that has not.
    auto pending = m.Create("g");
    m.Destroy();
    EXPECT_TRUE(live->IsNeedDestroy());
    EXPECT_TRUE(pending->IsNeedDestroy());
    EXPECT_TRUE(m.GetAllAliveObjects().empty());
    // The manager stays usable after Destroy, and a group name used before it can be used again.
    m.DelayAction(Note("fired"), 0.25f, "g");
    EXPECT_EQ(FramesUntil("fired", 0.5f), 1);
}

}  // namespace
