/*
 * Follows game events from the senders through the wrapper, which adds the common properties, to
 * the SDK's list of sent events and to a journal file with one JSON record per line. The tests
 * read both ends: names and properties from the list, whole records from the file. Nothing is
 * tracked until the start has run, and the start itself sends an event, so counts and positions
 * have to allow for it. Player, game model, log and SDK are shared state that a test sets before
 * it sends.
 */
#include "game/services/analytics/SpriteManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/analytics/AnalyticsTool.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/report/GameReportManager.h"
#include "platform/sdk/Analytics.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using Table = sdk::AnalyticsTable;

class AnalyticsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The journal path is built from the persistent data path, so the folders are redirected
        // before any test starts the SDK and writes.
        folder.UseAsDataFolders();
        GameReportManager::Instance()->usertoken = "token-7";
    }

    static void Start() { ThinkSDK::Instance()->Init(); }
    static SpriteManager* Events() { return SpriteManager::GetSingleton(); }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent()) names.push_back(e.name);
        return names;
    }
    // Later matches overwrite earlier ones, so the newest event of that name wins. A name that was
    // not sent gives a default-built table instead of a failure here; the caller's comparison has
    // to catch it.
    static Table Last(const std::string& name) {
        Table found;
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
            if (e.name == name) found = e.properties;
        return found;
    }
    // Keys come back in the table's own order, which lets the tests check the order of properties
    // as well as their presence.
    static std::vector<std::string> Keys(const Table& t) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : t.items()) keys.push_back(k);
        return keys;
    }
    static std::string Journal() { return engine::Application::PersistentDataPath() + "/sdk/analytics.jsonl"; }
    std::vector<Table> JournalLines() const {
        std::vector<Table> lines;
        std::ifstream in(Journal());
        // Each line is parsed by itself, so a record must be complete on its line.
        for (std::string line; std::getline(in, line);) lines.push_back(Table::parse(line));
        return lines;
    }

    TempFolder folder;
};

TEST_F(AnalyticsTest, EventsBeforeTheStartAreLostAndTheStartOpensWithAppOpen) {
    // Sent before the start, this event must be dropped and not held back: the list of names after
    // the start does not contain it.
    Events()->SendLevelSelectEvent();
    EXPECT_TRUE(sdk::Analytics::Sent().empty());
    Start();
    Events()->SendLevelUpButtonEvent("Next_Level");
    EXPECT_EQ(Names(), (std::vector<std::string>{"APP_Open", "Level_Button"}));
    Table button = Last("Level_Button");
    // The event's own properties come first; the token and app code are appended behind them.
    EXPECT_EQ(Keys(button), (std::vector<std::string>{"vl_level", "source", "user_token", "appcode"}));
    EXPECT_EQ(button["vl_level"], 1);
    EXPECT_EQ(button["source"], "Next_Level");
    EXPECT_EQ(button["user_token"], "token-7");
    // The open event set the app's user properties.
    EXPECT_EQ(sdk::Analytics::UserProperties()["version"], engine::Application::Version());
}

TEST_F(AnalyticsTest, LevelStartRaisesAndSavesThePlayCounterAndListsItsPropertiesInOrder) {
    Start();
    TableTemplateLevelIntegral row(1);
    row.Seconds = 180;
    row.PairCount = 12;
    // The model keeps a plain pointer to this local row, so the row has to outlive both sends.
    GameModel::Instance()->CurrentLevelData = &row;
    GameModel::Instance()->IsRestart = 1;
    PlayerModel* player = PlayerModel::Instance();
    player->ChangeItemCnt(GameItem::Coin, 50, false);
    // Read back after the change because the player may hold other coins besides the 50; the event
    // must report the whole balance.
    const int coins = player->GetItemCnt(GameItem::Coin);
    const int before = player->PlayLevelTimes();

    Events()->SendLevelStartEvent();
    Events()->SendLevelStartEvent();  // a restart of the same level counts again

    Table start = Last("Level_Start");
    EXPECT_EQ(Keys(start), (std::vector<std::string>{"vl_level", "vl_coin", "vl_star", "vl_toolHint", "vl_toolFreeze",
                                                     "vl_toolUndo", "vl_toolShuffle", "vl_toolHeart", "vl_piggyBank",
                                                     "is_restart", "vl_time", "level_time", "vl_item", "level_item",
                                                     "play_times", "user_token", "appcode"}));
    EXPECT_EQ(start["vl_coin"], coins);
    EXPECT_EQ(start["is_restart"], 1);
    EXPECT_EQ(start["level_time"], 180);
    EXPECT_EQ(start["vl_item"], 12);
    EXPECT_EQ(start["play_times"], before + 2);
    // A newly built record shows what was stored, not what the player object holds in memory, so
    // this proves the counter was saved.
    GameRecord fresh;
    EXPECT_EQ(fresh.Role()->PlayLevelTimes, before + 2);
    // The row dies with this test; a pointer left behind would dangle for whoever reads the level
    // data next.
    GameModel::Instance()->CurrentLevelData = nullptr;
}

TEST_F(AnalyticsTest, SourcesLevelsAndTimesFollowTheirRules) {
    Start();
    PlayerModel* player = PlayerModel::Instance();
    // An immediate repeat of a buy click is dropped; a change of source is not.
    for (const char* source : {"shop", "shop", "piggyBankBtn", "shop"}) Events()->SendBuyClickEvent(source);
    int clicks = 0;
    for (const std::string& name : Names()) clicks += name == "Buy_Click";
    EXPECT_EQ(clicks, 3);

    // Stars from a level-up are booked on the level before the player's current one.
    Events()->SendGetStarEvent(3, 10, 1, "levelUp");
    EXPECT_EQ(Last("Get_Star")["vl_level"], player->Level() - 1);

    // The times passed here are negative, -20 and -1, and both must be reported as 0.
    Events()->SendGameOverEvent(4, "timeOut", -20, 100, 5, 12);
    Events()->SendLevelFinishEvent(4, -1, 100, 0, 12);
    EXPECT_EQ(Last("Game_Over")["vl_time"], 0);
    EXPECT_EQ(Last("Game_Over")["source"], "timeOut");
    EXPECT_EQ(Last("Level_Finish")["vl_time"], 0);

    Events()->SendGuideEvent("Guide_Show", GuideID::ClickLevelChest);
    EXPECT_EQ(Last("Guide_Show")["guide"], "ClickLevelChest");
    // An id without a name goes out as its number in text form.
    Events()->SendGuideEvent("Guide_Show", static_cast<GuideID>(5));
    EXPECT_EQ(Last("Guide_Show")["guide"], "5");

    Events()->SendGuideFinishEvent();
    EXPECT_EQ(Keys(Last("GuideFinish")), (std::vector<std::string>{"user_token", "appcode"}));
}

TEST_F(AnalyticsTest, TheWrapperRenamesAdEventsReplacesTheTokenAndDropsOddPairLists) {
    Start();
    // Taken after the start, whose own event is already in the list. Three strings cannot be split
    // into names and values, so the count must stay the same.
    const std::size_t opened = sdk::Analytics::Sent().size();
    AnalyticsTool::EventBuild("Odd", std::vector<std::string>{"a", "b", "c"});
    EXPECT_EQ(sdk::Analytics::Sent().size(), opened);

    // An ad event with an ad type keeps its name; the next one has none and gets the suffix.
    AnalyticsTool::EventBuild("AD_Show", Table{{"adtype", "Reward"}});
    AnalyticsTool::EventBuild("AD_Show", Table{{"adunit", "u1"}});
    AnalyticsTool::EventBuild("Level_Select", Table{{"user_token", "caller"}});
    std::vector<std::string> names = Names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(names.end() - 3, names.end())),
              (std::vector<std::string>{"AD_Show", "AD_Show_NONE", "Level_Select"}));
    EXPECT_EQ(Last("Level_Select")["user_token"], "token-7");

    // A revenue record: members join unless present, the revenue counted in cents.
    AnalyticsTool::EventBuild("AD_Revenue", Table{{"id", "mine"},
                                                  {"adInfoStr", R"({"id":"theirs","publisher_revenue":0.0123})"}});
    Table revenue = Last("AD_Revenue");
    EXPECT_EQ(revenue["id"], "mine");
    // 0.0123 times 100 is 1.23, compared with a tolerance because the product need not be exact in
    // floating point.
    EXPECT_NEAR(revenue["publisher_revenue"].get<double>(), 1.23, 1e-9);
    EXPECT_FALSE(revenue.contains("adInfoStr"));
    // Text that cannot be read as a record drops the whole event, not just the one property.
    const std::size_t before = sdk::Analytics::Sent().size();
    AnalyticsTool::EventBuild("AD_Revenue", Table{{"adInfoStr", "not a record"}});
    EXPECT_EQ(sdk::Analytics::Sent().size(), before);
}

TEST_F(AnalyticsTest, EachEventIsOneJournalLineWithItsPropertiesUserPropertiesAndTime) {
    Start();
    Events()->SendSpendCoinEvent(100, 20, "continue");
    std::vector<Table> lines = JournalLines();
    // One line for the opening event and one for the spending; the indexing below needs both,
    // hence the assert.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "APP_Open");
    const Table& spend = lines[1];
    EXPECT_EQ(Keys(spend), (std::vector<std::string>{"event", "properties", "user_properties", "time"}));
    EXPECT_EQ(spend["event"], "Spend_Coin");
    EXPECT_EQ(Keys(spend["properties"]), (std::vector<std::string>{"vl_cash", "vl_total", "source", "user_token", "appcode"}));
    EXPECT_EQ(spend["properties"]["vl_cash"], 100);
    EXPECT_EQ(spend["user_properties"]["language"], engine::SystemInfo::Facts().systemLanguage);
    // Read as 64 bits because the lower bound alone is beyond the range of a 32-bit integer.
    EXPECT_GT(spend["time"].get<std::int64_t>(), 1700000000000);
}

TEST_F(AnalyticsTest, AJournalThatCannotBeWrittenIsOneLoggedErrorAndTheGameGoesOn) {
    struct Case {
        const char* name;
        // Gets the journal's path and must put something there that makes writing fail.
        void (*spoil)(const std::string& path);
    };
    // The two cases fail at different points: /dev/full can be opened but refuses the data, while
    // a folder cannot be opened for writing at all.
    const Case cases[] = {
        {"full disk", [](const std::string& path) { std::filesystem::create_symlink("/dev/full", path); }},
        {"a folder in the way", [](const std::string& path) { std::filesystem::create_directories(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins in a fresh world, and the data folders are redirected again after the
        // reset. The old journal goes first and its parent folder is made, since neither obstacle
        // could take the place of an existing file.
        ResetWorld();
        folder.UseAsDataFolders();
        std::filesystem::remove_all(Journal());
        std::filesystem::create_directories(engine::Application::PersistentDataPath() + "/sdk");
        c.spoil(Journal());
        log.Clear();
        Start();
        Events()->SendLevelSelectEvent();
        Events()->SendLevelSelectEvent();
        EXPECT_EQ(Names().size(), 3u);  // still tracked
        int errors = 0;
        for (const engine::LogEntry& e : log.Entries())
            errors += e.type == engine::LogType::Error && e.message.find("analytics journal") != std::string::npos;
        // Three events met the broken journal, yet the error is logged once and not per event.
        EXPECT_EQ(errors, 1);
        // Removing a symbolic link deletes the link and leaves its target alone.
        std::filesystem::remove_all(Journal());
    }
}

TEST_F(AnalyticsTest, TheStartLineNamesTheDeviceIdsOnlyWhereTheLogMayCarryIdentifiers) {
    engine::DeviceFacts facts = engine::SystemInfo::Facts();
    facts.deviceUniqueIdentifier = "phone-123";
    engine::SystemInfo::SetFacts(facts);
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        engine::Application::SetDebugBuild(debug);
        // With this switch off, the debug flag alone decides whether identifiers may be logged.
        LogManager::Instance()->DebugLogInReleaseBuild = false;
        // Leaves only this pass's lines, so an id logged earlier cannot count here.
        log.Clear();
        Start();
        bool named = false, started = false;
        for (const engine::LogEntry& e : log.Entries()) {
            named |= e.message.find("phone-123") != std::string::npos;
            started |= e.message.find("ThinkSDK Inited") != std::string::npos;
        }
        EXPECT_TRUE(started);
        EXPECT_EQ(named, debug);
    }
    // The account id carries the device id after the "@" whatever the log may show. Only that tail
    // is compared; without an "@" the substr call would throw.
    EXPECT_EQ(ThinkSDK::ThinkAccountID.substr(ThinkSDK::ThinkAccountID.find('@')), "@phone-123");
}

}  // namespace
