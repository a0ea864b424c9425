/*
 * Drives the main-thread queue and the thread pool of Loom. Actions go in through
 * QueueOnMainThread from test or worker threads and run only when Runtime().Step advances a frame
 * or Runtime().Quit ends the game. The queue must first be made on the main thread, so tests that
 * queue from workers call Loom::Current() beforehand. The last test uses RunAsync, whose actions
 * run on pool threads without a frame step.
 */
#include "toolkit/Loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

using Halvex::Loom;

namespace {

class LoomTest : public WorldTest {
protected:
    // Main-thread record of what ran, in order.
    std::vector<std::string> ran;
    // The returned action holds a pointer to the fixture and appends without a lock, so it may
    // only run on the main thread and while the fixture lives.
    auto Record(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
};

TEST_F(LoomTest, CurrentLivesOnItsOwnObjectAcrossSceneLoads) {
    Loom* loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    EXPECT_EQ(loom->GetSceneObject()->Name(), "Loom");
    // This component goes with the move to the DontDestroyOnLoad scene, which keeps the queue
    // alive when other scenes are unloaded.
    EXPECT_NE(loom->GetComponent<Halvex::PersistAcrossScenes>(), nullptr);
    EXPECT_EQ(loom->GetSceneObject()->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(Loom::Current(), loom);
}

TEST_F(LoomTest, ActionsFromSeveralThreadsRunOnTheMainThreadInQueueOrder) {
    Loom::Current();  // created on the main thread; the others rely on it
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4, kEach = 50;
    // One list per producer, because the order between producers is up to the scheduler; only the
    // order within one thread can be checked. The lists need no lock, since the actions that fill
    // them run on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                Loom::QueueOnMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
                    seen[t].push_back(i);
                });
        });
    for (auto& p : producers) p.join();

    for (auto& s : seen) EXPECT_TRUE(s.empty()) << "ran inside the queueing call";
    // After the joins 4 * 50 = 200 actions are waiting, and this single frame has to run them all.
    Runtime().Step(0.05f);
    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(LoomTest, ImmediateBeforeDueDelayedAndDelayedInQueueingOrder) {
    // The later due time is queued first on purpose: at 0.35 both are due, and queueing order wins
    // over due order.
    Loom::QueueOnMainThread(Record("late due"), 0.2f);
    Loom::QueueOnMainThread(Record("early due"), 0.1f);
    Loom::QueueOnMainThread(Record("at once"));
    Runtime().Step(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"at once"}));
    Runtime().Step(0.3f);  // both fall due in this frame
    EXPECT_EQ(ran, (std::vector<std::string>{"at once", "late due", "early due"}));
}

TEST_F(LoomTest, DelayedActionsWaitForScaledGameTime) {
    // With steps of 0.05 the first action is due between 0.10 and 0.15, the second between 0.30
    // and 0.35. Due times lie between frames so that float rounding can't shift them to another
    // step.
    Loom::QueueOnMainThread(Record("a"), 0.12f);
    Loom::QueueOnMainThread(Record("b"), 0.32f);
    Runtime().Step(0.05f);
    Runtime().Step(0.05f);
    EXPECT_TRUE(ran.empty());
    Runtime().Step(0.05f);  // 0.15
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    // Ten frames at scale 0 would add 0.5 if real time counted, more than enough to release "b".
    engine::Time::SetTimeScale(0);
    Runtime().StepFrames(10, 0.05f);
    EXPECT_EQ(ran.size(), 1u) << "game time stands still at time scale 0";
    engine::Time::SetTimeScale(1);
    Runtime().StepFrames(4, 0.05f);  // 0.35
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST_F(LoomTest, ActionQueuedByAnActionWaitsForTheNextFrame) {
    Loom::QueueOnMainThread([this] {
        ran.push_back("first");
        Loom::QueueOnMainThread(Record("queued at once"));
        // A negative delay puts the due time in the past, so the item is ready as soon as the
        // delayed items are looked at. The undelayed one has to wait, because the batch of
        // immediate actions was already taken.
        Loom::QueueOnMainThread(Record("queued overdue"), -1.0f);
    });
    Runtime().Step(0.05f);
    // An overdue item queued during the pass runs in the same pass's delayed step.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued overdue"}));
    Runtime().Step(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued overdue", "queued at once"}));
}

TEST_F(LoomTest, ThrowingActionIsLoggedAndTheRestOfThePassRuns) {
    Loom::QueueOnMainThread(Record("before"));
    Loom::QueueOnMainThread([] { throw std::runtime_error("action broke"); });
    Loom::QueueOnMainThread(Record("after"));
    // A throwing action is tried in both groups, since immediate and delayed actions run in
    // separate steps of the pass; in each group a later action must still run.
    Loom::QueueOnMainThread([] { throw std::runtime_error("delayed broke"); }, -0.5f);
    Loom::QueueOnMainThread(Record("delayed after"), -0.5f);
    Runtime().Step(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after", "delayed after"}));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "action broke"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "delayed broke"), 1);
}

TEST_F(LoomTest, DelayFromAnotherThreadCountsFromTheRunningFrame) {
    Loom::Current();
    Runtime().StepFrames(4, 0.05f);  // game time 0.2
    // Due at 0.2 + 0.1 = 0.3, so it is still waiting at 0.25. A delay counted from time zero would
    // have been due at 0.1 and would run in the next step.
    std::thread worker([this] { Loom::QueueOnMainThread(Record("from worker"), 0.1f); });
    worker.join();
    Runtime().Step(0.05f);  // 0.25
    EXPECT_TRUE(ran.empty());
    Runtime().Step(0.1f);  // 0.35
    EXPECT_EQ(ran, (std::vector<std::string>{"from worker"}));
}

TEST_F(LoomTest, WorkerThreadNeverCreatesTheQueue) {
    // Queueing before the queue exists drops the action for good: "lost" doesn't turn up later,
    // even after the main thread has made the queue.
    std::thread worker([this] { Loom::QueueOnMainThread(Record("lost")); });
    worker.join();
    // Until the main thread has made it, the queue does not exist for other threads.
    Loom::Current();
    std::thread second([this] { Loom::QueueOnMainThread(Record("kept")); });
    second.join();
    Runtime().Step(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(engine::FindObjectsOfType<Loom>().size(), 1u);
}

// An answer that came from another thread in the last frame still reaches the game, before the
// scripts hear of the quit; a delayed action that is not due is dropped.
struct QuitListener : engine::Script {
    // Borrowed from the fixture; it must be set before the quit, as OnApplicationQuit uses it
    // without a check.
    std::vector<std::string>* ran = nullptr;
    void OnApplicationQuit() override { ran->push_back("quit heard"); }
};

TEST_F(LoomTest, TheQuitRunsWhatWasQueuedAtOnceBeforeTheScriptsHearOfIt) {
    engine::SceneObject::Create("listener")->AddComponent<QuitListener>()->ran = &ran;
    Loom::Current();
    Runtime().Step(0.05f);
    std::thread([this] {
        Loom::QueueOnMainThread(Record("answer"));
        Loom::QueueOnMainThread(Record("not due"), 1.0f);
    }).join();
    // No frame step lies between queueing and quitting, so "answer" can only have been run by the
    // quit itself.
    Runtime().Quit();
    EXPECT_EQ(ran, (std::vector<std::string>{"answer", "quit heard"}));
}

TEST_F(LoomTest, AfterQuitActionsAreDropped) {
    Loom::Current();
    Runtime().Quit();
    // Current gives null after the quit instead of building a new queue, and the call below must
    // cope with that.
    EXPECT_EQ(Loom::Current(), nullptr);
    Loom::QueueOnMainThread(Record("dropped"));
    Runtime().Step(0.05f);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(engine::FindObjectsOfType<Loom>().empty());
}

// The workers hold the counters by reference, so they are joined before the test returns.
TEST_F(LoomTest, WorkersQueueingWhileTheGameQuitsNeverReachAFreedQueue) {
    Loom::Current();
    std::atomic<bool> stop{false};
    std::atomic<int> queued{0};
    std::atomic<int> ranCount{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            while (!stop.load()) {
                Loom::QueueOnMainThread([&] { ranCount.fetch_add(1); });
                // Counted after the queueing call has returned, so a reading of 200 means at least
                // that many actions were queued before the step.
                queued.fetch_add(1);
            }
        });
    while (queued.load() < 200) std::this_thread::yield();
    Runtime().Step(0.05f);
    Runtime().Quit();  // the queue's object is destroyed while the workers go on
    // Waiting for 200 further calls makes sure the workers really do queue against the ended game.
    const int before = queued.load();
    while (queued.load() < before + 200) std::this_thread::yield();
    stop.store(true);
    for (auto& w : workers) w.join();
    EXPECT_GT(ranCount.load(), 0);
    // Read after the joins, when no worker can add anything, so that a change in the next step
    // could only come from a leftover action.
    const int afterQuit = ranCount.load();
    Runtime().Step(0.05f);
    EXPECT_EQ(ranCount.load(), afterQuit) << "nothing queued after quit runs";
}

TEST_F(LoomTest, RunAsyncKeepsAtMostMaxThreadsRunning) {
    // Must be at least Loom::maxThreads, or the wait for a full pool below would not end.
    constexpr int kActions = 12;
    std::atomic<int> running{0}, peak{0}, done{0};
    std::atomic<bool> open{false};
    Loom::Current();
    // RunAsync blocks its caller while the pool is full, so it is called from a thread of its own;
    // the main thread must stay free to open the gate.
    std::thread submitter([&] {
        for (int i = 0; i < kActions; ++i)
            Loom::RunAsync([&] {
                int now = running.fetch_add(1) + 1;
                int seen = peak.load();
                // Raises the peak without a lock: a failed exchange reloads seen, and the loop
                // ends once another thread has stored a value at least as high.
                while (now > seen && !peak.compare_exchange_weak(seen, now)) {
                }
                while (!open.load()) std::this_thread::yield();
                running.fetch_sub(1);
                done.fetch_add(1);
                // Thrown after both counters are updated, so the waits at the end still finish.
                // The log must stay empty, as pool exceptions are not reported.
                if (done.load() == 1) throw std::runtime_error("swallowed");
            });
    });
    // The gate opens once the pool is full; the submitter waits for a free slot meanwhile.
    while (running.load() < Loom::maxThreads) std::this_thread::yield();
    open.store(true);
    // With the submissions done, the actions must finish and the thread count fall to zero before
    // the captured locals go out of scope.
    submitter.join();
    while (done.load() < kActions || Loom::numThreads.load() > 0) std::this_thread::yield();
    EXPECT_EQ(peak.load(), Loom::maxThreads);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
