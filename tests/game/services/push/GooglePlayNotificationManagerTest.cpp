#include "game/services/push/GooglePlayNotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "game/data/DataManager.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/PlayerModel.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using com::velmora::ChannelSDK::GooglePlayNotificationManager;
using namespace std::chrono_literals;

constexpr std::int64_t kHour = TimeSpan::TicksPerHour;
constexpr std::int64_t kMinute = TimeSpan::TicksPerMinute;

class GooglePlayNotificationManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        sdk::PushSettings settings;
        settings.initMs = 0;
        Push().SetSettings(settings);
        // The reminder texts, "title 651" ... "body 660" in English.
        LoadedTables& tables = TablesOf(HubData());
        // The texts must be in the shared tables before anything is planned, as the reminders take
        // their title and body from there. Ids 651 to 655 are titles and 656 to 660 bodies.
        tables.push_back({typeid(TableTemplateLanguage), "TableTemplateLanguage", {}});
        for (int id = 651; id <= 660; ++id) {
            auto row = std::make_shared<TableTemplateLanguage>(id - 651);
            row->SetTemplateId(id);
            // Each entry of Contents gets the same text, so the result does not depend on which
            // one the current language picks.
            for (std::string& text : row->Contents) text = (id <= 655 ? "title " : "body ") + std::to_string(id);
            tables.back().Rows[id] = row;
        }
        At(start);
    }
    static sdk::PushStandIn& Push() { return sdk::NativeStandIns::Push(); }
    // The device clock at that instant.
    static void At(std::chrono::system_clock::time_point when) { engine::WallClock::PinTo(when); }
    // A start of the push SDK and its answer handed to the main thread.
    void Start() {
        GooglePlayNotificationManager::Init();
        // Drain() lets the SDK answer and Frames() lets the game act on it; after the drain alone
        // nothing is planned yet.
        Push().Drain();
        Frames();
    }
    // The main-thread queue hands the answer over within a few frames.
    void Frames() {
        for (int i = 0; i < 3; ++i) Runtime().Step(0.02f);
    }
    // Takes a pointer to a member so that one helper serves both times, and reads through a new
    // GameRecord to see the saved value. 0 means not set.
    static std::int64_t Stored(std::int64_t RoleSetting::*field) {
        GameRecord fresh;
        return fresh.Role().get()->*field;
    }
    // Gives -1 when nothing is planned under the id, which cannot be mistaken for a real delay.
    static int DelayOf(int id) {
        auto pending = Push().Pending();
        auto it = pending.find(id);
        return it == pending.end() ? -1 : it->second.delaySeconds;
    }
    // For a line without a space, find() gives npos and npos + 1 wraps to 0, so such a line is
    // kept whole.
    std::vector<std::string> Journal() const {
        std::ifstream in(folder / "data/sdk/push.log");
        std::vector<std::string> lines;
        // Each line without its time stamp.
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }

    const std::chrono::system_clock::time_point start = std::chrono::system_clock::from_time_t(1772700000);
    TempFolder folder;
};

TEST_F(GooglePlayNotificationManagerTest, AFirstRunPlansTheGameReminderHalfAnHourAheadThroughThePushSdk) {
    GooglePlayNotificationManager::Init();
    // The planning waits for the SDK's answer on the main thread.
    Push().Drain();
    EXPECT_TRUE(Push().Pending().empty());
    // The clock may move on while the frames run, so the planning's own "now" is known only to lie
    // between two readings. That is why the anchor is checked as a range.
    const DateTime before = DateTime::Now();
    Frames();
    const DateTime after = DateTime::Now();
    // Planned within those frames: the anchor a day ahead, the short time half an hour.
    const DateTime anchor = PlayerModel::Instance()->NotificationTime();
    EXPECT_GE(anchor, before + TimeSpan(24, 0, 0));
    EXPECT_LE(anchor, after + TimeSpan(24, 0, 0));
    // The anchor is now + 24 h, and 24 h less 23 h 30 min leaves 30 min, the 1800 s of the planned
    // delay.
    EXPECT_EQ(PlayerModel::Instance()->NotificationShortTime(), anchor + TimeSpan(-23, -30, 0));
    EXPECT_NE(Stored(&RoleSetting::NotificationTime), 0);
    EXPECT_NE(Stored(&RoleSetting::NotificationShortTime), 0);
    ASSERT_EQ(Push().Pending().size(), 1u);
    const sdk::PushStandIn::Planned planned = Push().Pending().at(2);
    EXPECT_EQ(planned.delaySeconds, 1800);
    // A localised text followed by the emoji of its index.
    EXPECT_EQ(planned.title.rfind("title 65", 0), 0u) << planned.title;
    EXPECT_EQ(planned.body.rfind("body 6", 0), 0u) << planned.body;
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Init Android notification ShowNotification called : secondes = 1800"),
              1);
    const std::vector<std::string> journal = Journal();
    // The exact count and order matter: all plans are dropped, then id 2 by itself, and the new
    // reminder is registered last, so a later cancel cannot remove it.
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0], "Init");
    EXPECT_EQ(journal[1], "callback Invoke");
    EXPECT_EQ(journal[2], "UnregisterAll, 0 planned");
    EXPECT_EQ(journal[3], "Unregister 2 (none planned)");
    EXPECT_EQ(journal[4].rfind("Register 2 in 1800 s, due ", 0), 0u) << journal[4];
    EXPECT_NE(journal[4].find("\"" + planned.title + "\" \"" + planned.body + "\""), std::string::npos);
}

TEST_F(GooglePlayNotificationManagerTest, AReturnPlansAtTheDailyAnchorOrHalfAnHourAheadByTheTimes) {
    struct Case {
        const char* what;
        std::int64_t anchor, shortTime;  // stored, from now; 0 unset
        int delay;                       // of the game reminder
        // Here 0 means this very moment, unlike in the stored columns, where it means not set.
        std::int64_t anchorAfter, shortAfter;  // from now
    };
    const std::int64_t unset = 0;
    // A short time still ahead is replaced by a new one, 1800 s from now. Once it has passed and
    // the anchor is ahead, the anchor itself is used: 20 h are 72000 s. A passed anchor moves on
    // by whole days, -84 h + 4 * 24 h = 12 h, and the reminder is half an hour ahead again. In the
    // last row -24 h + 24 h lands on now, and no further day is added.
    const Case cases[] = {
        {"ten minutes after the first planning", 24 * kHour - 10 * kMinute, 20 * kMinute, 1800,
         24 * kHour - 10 * kMinute, 30 * kMinute},
        {"forty minutes after the last short planning", 20 * kHour, -10 * kMinute, 72000, 20 * kHour, -10 * kMinute},
        {"three and a half days after the anchor", -(84 * kHour), -(84 * kHour), 1800, 12 * kHour, 30 * kMinute},
        {"the anchor passed this very moment", -24 * kHour, -kHour, 1800, 0, 30 * kMinute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        // The whole set-up runs again after the reset, since the planning needs the reminder
        // texts, the data folders and the pinned clock.
        SetUp();
        const DateTime now = DateTime::Now();
        PlayerModel* player = PlayerModel::Instance();
        if (c.anchor != unset) player->SetNotificationTime(now + TimeSpan(c.anchor));
        if (c.shortTime != unset) player->SetNotificationShortTime(now + TimeSpan(c.shortTime));
        // The planning itself, without a frame between: "now" is the same at the planning.
        GooglePlayNotificationManager::ResetNotification();
        EXPECT_EQ(DelayOf(2), c.delay);
        EXPECT_EQ(Push().Pending().size(), 1u);
        EXPECT_EQ(player->NotificationTime(), now + TimeSpan(c.anchorAfter));
        EXPECT_EQ(player->NotificationShortTime(), now + TimeSpan(c.shortAfter));
    }
}

TEST_F(GooglePlayNotificationManagerTest, TheLanguageReminderIsPlannedFiveSecondsAheadAndCancelledByTheNextPlanning) {
    Start();
    // Called after Start(), whose planning cancels all reminders and would take this one along.
    GooglePlayNotificationManager::SetLangNotification();
    EXPECT_EQ(DelayOf(1), 5);
    EXPECT_EQ(DelayOf(2), 1800);
    // A return 10 minutes later: every planning cancels all first.
    At(start + 10min);
    Start();
    EXPECT_EQ(DelayOf(1), -1);
    EXPECT_EQ(DelayOf(2), 1800);
    const std::vector<std::string> journal = Journal();
    // Ids 1 and 2 were both pending when the second start cancelled them; the first start had 0 to
    // cancel.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "UnregisterAll, 2 planned"), journal.end());
}

TEST_F(GooglePlayNotificationManagerTest, AFailingPushSdkIsLoggedAndPlansNothing) {
    sdk::PushSettings settings;
    settings.fail = true;
    Push().SetSettings(settings);
    Start();
    EXPECT_TRUE(Push().Pending().empty());
    // The times are to be saved along with a plan only, or the next start would take them for an
    // earlier planning.
    EXPECT_EQ(Stored(&RoleSetting::NotificationTime), 0);
    // The failure may be logged as an exception or as an error; either will do, hence the sum.
    EXPECT_GE(log.Count(engine::LogType::Exception, "push service unavailable") +
                  log.Count(engine::LogType::Error, "push service unavailable"),
              1);
    // A start that never answers plans nothing either.
    settings = {};
    // With the failure switched off above, the absent answer alone has to keep the planning from
    // running.
    settings.never = true;
    Push().SetSettings(settings);
    Start();
    EXPECT_TRUE(Push().Pending().empty());
}

}  // namespace
