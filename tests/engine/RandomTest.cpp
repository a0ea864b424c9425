#include "engine/Random.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TestWorld.h"

namespace {

class RandomTest : public WorldTest {};

std::vector<std::int32_t> Draws() {
    std::vector<std::int32_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(engine::Random::Range(0, 1000));
    return out;
}

// A test that deals a board must see the deal it sees alone, whatever ran before it.
TEST_F(RandomTest, TheWorldsResetStartsTheSequenceOfANewProcessAgain) {
    const std::vector<std::int32_t> first = Draws();
    engine::Random::InitState(77);
    Draws();
    ResetWorld();
    EXPECT_EQ(Draws(), first);
}

}  // namespace
