/*
 * Covers joining values into text, where null and empty lists both give an empty string, and a few
 * of the small dictionary, parsing and index helpers. Text that is no number parses as 0 and logs
 * one error.
 */
#include "game/core/CoreExtension.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/TestWorld.h"

namespace {

using GameCoreExtensionTest = WorldTest;

TEST_F(GameCoreExtensionTest, JoinPutsTheSeparatorBetweenTextForms) {
    const struct {
        std::string joined, expected;
    } cases[] = {
        {CoreExtension::Join(std::vector<int>{1, 2, 3}, ","), "1,2,3"},
        {CoreExtension::Join(std::vector<int>{}, ","), ""},
        {CoreExtension::Join(std::vector<double>{0.5, 2}, "|"), "0.5|2"},
        {CoreExtension::Join(static_cast<const std::vector<int>*>(nullptr), ","), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.joined, c.expected);
}

TEST_F(GameCoreExtensionTest, SharesTheToolkitBehaviour) {
    std::map<int, int> d;
    CoreExtension::TrySet(d, 1, 2);
    CoreExtension::TrySet(d, 1, 3);
    EXPECT_EQ(CoreExtension::TryGet(d, 1), 3);
    EXPECT_EQ(CoreExtension::ToInt32("abc"), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "toInt32 error:abc"), 1);
    // Walks from index 3 up to but not including 1, wrapping at the size of 5: 3, 4, 0.
    EXPECT_EQ(CoreExtension::GetCursores(std::vector<int>(5), 3, 1), (std::vector<int>{3, 4, 0}));
}

}  // namespace
