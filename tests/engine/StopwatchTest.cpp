/*
 * Checks that a stopwatch adds up engine time only while it runs, by stepping the test runtime
 * between its calls.
 */
#include "engine/Stopwatch.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {

class StopwatchTest : public WorldTest {};

TEST_F(StopwatchTest, SumsOnlyTheRunningSpans) {
    engine::Stopwatch watch;
    // The step lengths are binary fractions, so they carry no rounding error into the exact
    // millisecond comparisons.
    Runtime().Step(0.5f);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
    watch.Start();
    Runtime().Step(0.25f);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
    watch.Stop();
    Runtime().Step(1.0f);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
    // A second Start goes on from the time already gathered: 250 + 125 = 375.
    watch.Start();
    Runtime().Step(0.125f);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 375);
    watch.Restart();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
    EXPECT_TRUE(watch.IsRunning());
    watch.Reset();
    Runtime().Step(0.5f);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
}

}  // namespace
