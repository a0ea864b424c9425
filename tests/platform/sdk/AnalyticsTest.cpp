#include "platform/sdk/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using sdk::Analytics;

class AnalyticsStandInTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        Analytics::Start("app", "https://collector.invalid");
    }
    TempFolder folder;
};

TEST_F(AnalyticsStandInTest, ALongRunKeepsOnlyTheLatestEventsWhileTheJournalHasThemAll) {
    // Numbering starts at 0 and 44 events are too many, so e0 to e43 must drop out and e44 becomes
    // the oldest one kept.
    const std::size_t total = Analytics::KeptEvents + 44;
    for (std::size_t i = 0; i < total; ++i) {
        Analytics::Track("e" + std::to_string(i), {{"n", i}});
        Analytics::DebugLog("line " + std::to_string(i));
    }
    const auto sent = Analytics::Sent();
    ASSERT_EQ(sent.size(), Analytics::KeptEvents);
    EXPECT_EQ(sent.front().name, "e44");
    EXPECT_EQ(sent.back().name, "e" + std::to_string(total - 1));
    const auto lines = Analytics::DebugLines();
    ASSERT_EQ(lines.size(), Analytics::KeptEvents);
    EXPECT_EQ(lines.back(), "line " + std::to_string(total - 1));

    std::ifstream journal(folder / "data/sdk/analytics.jsonl");
    std::size_t journalled = 0;
    for (std::string line; std::getline(journal, line);) ++journalled;
    // One journal line for each tracked event: the debug lines, equal in number, must not be
    // written here.
    EXPECT_EQ(journalled, total);
}

}  // namespace
