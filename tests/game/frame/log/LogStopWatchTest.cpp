/*
 * Tests the timing side of LogManager (shared, typed and single-step stopwatches), the per-screen
 * reports, frame-rate samples and atlas lists built beside them, and the data-point lines. Time
 * moves by Runtime().Step, so a step of 0.25 must be reported as exactly 250 milliseconds. Reports
 * go out as warnings; with the UI or scene switch on, some are also kept in the watch log and in a
 * record per screen, which are later written to files. The second fixture adds the device,
 * channel, account and time values that a data-point line is put together from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/PlatformDevice.h"
#include "game/frame/log/LogManager.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using Type = LogManager::StopWatchType;

namespace {

// Points the data folders at a temporary folder, since some tests write log files, and keeps the
// shared LogManager at hand.
class LogStopWatchTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        logs = LogManager::Instance();
    }
    // Stopwatch results are logged at warning level, so this is the list of printed times in
    // order, without prefix and stamp.
    std::vector<std::string> Warnings() const { return ClientLines(log, engine::LogType::Warning); }
    TempFolder folder;
    LogManager* logs = nullptr;
};

// The switches stay as the fixture leaves them. A typed PrintWatch answers -1 when it has nothing
// to report, which differs from 0, a real measurement of no elapsed time.
TEST_F(LogStopWatchTest, WithBothSwitchesOffNothingIsMeasuredOrLogged) {
    logs->StartWatch();
    logs->StartWatch(Type::UI);
    logs->StartSingleStepWatch(Type::PreloadScene, "a");
    Runtime().Step(0.1f);
    logs->PrintWatch("GameRoot:Init");
    for (Type type : {Type::UI, Type::PreloadScene, Type::PreloadSceneSingleDetail, Type::Monitoring})
        EXPECT_EQ(logs->PrintWatch(type, "CreateUIView:Home"), -1);
    logs->PrintSingleStepWatch(Type::PreloadScene, "a");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(logs->WatchLogList().empty());
}

// Printing restarts the shared watch. The second line therefore says 125, the span since the first
// print, and not 375, the span since StartWatch.
TEST_F(LogStopWatchTest, SharedWatchPrintsItsMillisecondsAndRestarts) {
    logs->IsPrintScneStopWatch = true;
    logs->StartWatch();
    Runtime().Step(0.25f);
    logs->PrintWatch("LoadTables");
    Runtime().Step(0.125f);
    logs->PrintWatch("ConfigManager.ReInit");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"LoadTables运行时间：250毫秒", "ConfigManager.ReInit运行时间：125毫秒"}));
}

// The UI switch opens UI and Monitoring, the scene switch opens PreloadScene and
// PreloadSceneSingleDetail, and neither opens the other's types. Both switches are set in each
// row, so no row depends on the one before it.
TEST_F(LogStopWatchTest, TypedWatchesFollowTheirOwnSwitch) {
    // (switch on, type, printed)
    const std::vector<std::tuple<bool, bool, Type, bool>> cases = {
        {true, false, Type::UI, true},
        {true, false, Type::Monitoring, true},
        {true, false, Type::PreloadScene, false},
        {false, true, Type::PreloadScene, true},
        {false, true, Type::PreloadSceneSingleDetail, true},
        {false, true, Type::UI, false},
        {false, false, Type::AssetBuildPipeLine, false},  // no typed watch of its own
    };
    for (const auto& [ui, scene, type, printed] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        logs->IsPrintUIStopWatch = ui;
        logs->IsPrintScneStopWatch = scene;
        logs->StartWatch(type);
        Runtime().Step(0.05f);
        // A printed watch returns its milliseconds, a closed one -1, so the sign is enough to tell
        // them apart.
        EXPECT_EQ(logs->PrintWatch(type, "step") >= 0, printed);
    }
}

// The text passed to PrintWatch carries both the step and the screen: "CreateUIView:Home" and
// "HomeInitAfterShow:" name the same screen, once after the step and once before it. Each time
// lands in its own field of Home's record, which counts as full once both are in.
TEST_F(LogStopWatchTest, UIReportGoesToTheLogTheWatchLogAndTheScreensRecord) {
    logs->IsPrintUIStopWatch = true;
    // The installed check decides which screen names count as defined; here that is Home alone.
    LogManager::SetScreenDefinitionCheck([](const std::string& screen) { return screen == "Home"; });
    logs->StartWatch(Type::UI);
    Runtime().Step(0.5f);
    EXPECT_EQ(logs->PrintWatch(Type::UI, "CreateUIView:Home"), 500);
    Runtime().Step(0.25f);
    EXPECT_EQ(logs->PrintWatch(Type::UI, "HomeInitAfterShow:"), 250);  // restarted after the first report

    EXPECT_EQ(Warnings(), (std::vector<std::string>{"UI_类型,CreateUIView:Home运行时间：500毫秒",
                                                    "UI_类型,HomeInitAfterShow:运行时间：250毫秒"}));
    ASSERT_EQ(logs->WatchLogList().size(), 2u);
    // Watch log lines have a stamp between prefix and text, so the start and the end are compared
    // separately.
    EXPECT_EQ(logs->WatchLogList()[0].rfind("D/[StopWatchLog]:", 0), 0u);
    EXPECT_TRUE(logs->WatchLogList()[0].ends_with(":UI_类型,CreateUIView:Home运行时间：500毫秒"));
    const StopWatchPrefabPerReport* report = logs->GetReport("Home");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->CreateUIviewTime, 500);
    EXPECT_EQ(report->InitAfterShowTime, 250);
    EXPECT_TRUE(report->IsFull);
    EXPECT_EQ(logs->LastUInameStr(), "Home");

    // A name the check rejects yields an error line and no record.
    logs->PrintWatch(Type::UI, "instantiate:Nowhere");
    EXPECT_EQ(ClientLines(log, engine::LogType::Error), (std::vector<std::string>{"Nowhere没有定义类型"}));
    EXPECT_EQ(logs->GetReport("Nowhere"), nullptr);
}

// No check is installed here, so the answer comes from the game's own screens: Home gets a record,
// while EditorBuilder is refused like an undefined name.
TEST_F(LogStopWatchTest, WithoutACheckTheScreenTableDecidesWhichScreensAreReported) {
    logs->IsPrintUIStopWatch = true;
    logs->StartWatch(Type::UI);
    logs->PrintWatch(Type::UI, "CreateUIView:Home");
    logs->PrintWatch(Type::UI, "CreateUIView:EditorBuilder");  // a screen without a view
    EXPECT_NE(logs->GetReport("Home"), nullptr);
    EXPECT_EQ(logs->GetReport("EditorBuilder"), nullptr);
    EXPECT_EQ(ClientLines(log, engine::LogType::Error), (std::vector<std::string>{"EditorBuilder没有定义类型"}));
}

TEST_F(LogStopWatchTest, MonitoringAddsUpOverItsStartsAndOthersBeginAgain) {
    logs->IsPrintUIStopWatch = true;
    // Monitoring has both spans, UI only the one since its last start.
    for (auto [type, expected] : {std::pair{Type::Monitoring, 200}, std::pair{Type::UI, 100}}) {
        // Two spans of 100 ms with a stop and a new start between them. For Monitoring the second
        // start carries on from the first span (200); for UI it begins at zero (100).
        logs->StartWatch(type);
        Runtime().Step(0.1f);
        logs->StopWatch(type);
        logs->StartWatch(type);
        Runtime().Step(0.1f);
        EXPECT_EQ(logs->PrintWatch(type, "w"), expected);
    }
    // After StopAllWatch a print returns -1 although the switch is still on.
    logs->StopAllWatch();
    EXPECT_EQ(logs->PrintWatch(Type::UI, "u"), -1);
}

// This type needs neither switch. The first print also removes the watch, so repeating it, or
// naming a step that was not started, writes nothing: three prints, one line.
TEST_F(LogStopWatchTest, SingleStepWatchPrintsOnceAndIsForgotten) {
    logs->StartSingleStepWatch(Type::AssetBuildPipeLine, "pack");
    Runtime().Step(0.75f);
    logs->PrintSingleStepWatch(Type::AssetBuildPipeLine, "pack");
    logs->PrintSingleStepWatch(Type::AssetBuildPipeLine, "pack");
    logs->PrintSingleStepWatch(Type::AssetBuildPipeLine, "other");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"pack运行时间：750毫秒"}));
}

TEST_F(LogStopWatchTest, WatchFilesAndFrameRateSamples) {
    const std::string dir = PathUtils::PersistentDataPath() + "/log/";
    // Without samples no file is made.
    logs->SaveFpsData();
    EXPECT_FALSE(fs::exists(dir + "playCombatFpsData.csv"));

    logs->AddFPSData(30);  // recording off: dropped
    Runtime().Step(0.25f);
    // Sample times count from this call, not from the start of the test. The quarter second before
    // it is left out, so the samples read 0.25 and 0.5.
    logs->SetPlayCombatStatus(true);
    Runtime().Step(0.25f);
    logs->AddFPSData(59.5f);
    Runtime().Step(0.25f);
    logs->AddFPSData(60);
    logs->IsPrintUIStopWatch = true;
    LogManager::SetScreenDefinitionCheck([](const std::string&) { return true; });
    logs->StartWatch(Type::UI);
    logs->PrintWatch(Type::UI, "instantiate:Shop");
    // Writes the collected data to disk; the files are read back below.
    logs->outPutStopWatchLog();

    // The newest sample comes first, under a heading row, with tabs between the columns despite
    // the file's extension.
    EXPECT_EQ(FileUtils::ReadAllText(dir + "playCombatFpsData.csv"), "本帧时间\t帧率\n0.5\t60\n0.25\t59.5\n");
    auto txt = FileUtils::ReadAllLines(dir + "watchLog.txt");
    ASSERT_TRUE(txt.has_value());
    EXPECT_EQ(*txt, logs->WatchLogList());
    auto csv = FileUtils::ReadAllLines(dir + "watchLog.csv");
    ASSERT_TRUE(csv.has_value());
    // No time passed between start and print, so the row for Shop holds zeros. Each value, the
    // last one included, is followed by a tab.
    EXPECT_EQ(*csv, (std::vector<std::string>{StopWatchPrefabPerReport::GetFileHead(), "Shop\t0\t0\t0\t0\t0\t0\t0\t"}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "watchLogPath == "), 1);
}

// A screen template: images whose sprites are on two atlas folders (one inactive), one without a
// sprite-table row, one that is no sprite id and one without a sprite.
engine::SceneObject* AtlasTemplate() {
    // The report takes its name from this object, with the "(Clone)" ending kept.
    auto* root = engine::SceneObject::Create("PopupView(Clone)");
    auto image = [root](const char* sprite, bool active = true) {
        auto* child = engine::SceneObject::Create(std::string("img_") + sprite);
        child->GetTransform()->SetParent(root->GetTransform());
        auto* img = child->AddComponent<engine::Image>();
        // An empty name leaves the image without a sprite, a case the collector has to get past.
        if (*sprite) img->SetSprite(std::make_shared<engine::Sprite>(sprite, nullptr, engine::Rect(), engine::Vector2{}));
        child->SetActive(active);
    };
    for (const char* sprite : {"Icon_140_Gold", "Shop_image_NoVideo", "Icon_140_Heart", "Home_event", "NotASpriteId", ""})
        image(sprite);
    // Comes last and is switched off. Since it is the sole image from the Event folder, Event in
    // the result proves that inactive children are searched too.
    image("Event_WSimage_BG", false);
    return root;
}

// The atlas name is the folder part of the table's path: "Icon/Icon_1" gives Icon. Four sprites
// have rows, but the two Icon ones share a folder, so 3 atlases are counted, in the order in which
// the images first use them. The sprite that has an id but no row causes the one error; a name
// that is no id and a missing sprite are passed over silently.
TEST_F(LogStopWatchTest, AScreensAtlasesAreCollectedOnceWhileASwitchIsOn) {
    LoadTables(HubData(), {{"sprite", {{"1", "Event_WSimage_BG", "Event/Event_1"},
                                       {"10", "Shop_image_NoVideo", "Shop/Shop_1"},
                                       {"60", "Icon_140_Gold", "Icon/Icon_1"},
                                       {"61", "Icon_140_Heart", "Icon/Icon_1"}}}});
    LogManager::SetScreenDefinitionCheck([](const std::string& screen) { return screen == "Setting"; });
    engine::SceneObject* item = AtlasTemplate();
    // Drops whatever building the tables and the template may have logged, so the emptiness check
    // below concerns AddatlasObjList alone.
    log.Clear();
    logs->AddatlasObjList(item, "Setting");  // both switches off
    EXPECT_EQ(logs->GetReport("Setting"), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    logs->IsPrintScneStopWatch = true;
    logs->AddatlasObjList(item, "Setting");
    // The second call must add neither a line nor an error, which the exact lists below would
    // reveal.
    logs->AddatlasObjList(item, "Setting");  // once per screen
    const std::string line = "预设体名字:PopupView(Clone)图集数量:3图集的名字:+++Icon+++Shop+++Event";
    EXPECT_EQ(logs->WatchLogList(), std::vector<std::string>{line});
    EXPECT_EQ(Warnings(), std::vector<std::string>{line});
    EXPECT_EQ(ClientLines(log, engine::LogType::Error), std::vector<std::string>{"找不到图集38"});
    const StopWatchPrefabPerReport* report = logs->GetReport("Setting");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Name, "PopupView(Clone)");
    EXPECT_EQ(report->AtlasCount, 3);
    EXPECT_EQ(report->AtliasNameList, (std::vector<std::string>{"Icon", "Shop", "Event"}));

    // A screen without a definition is pointed out and still gets its report.
    log.Clear();
    // The same template counts again under another screen name, so the once-only rule goes by
    // screen. Unlike a UI stopwatch print, an undefined name here logs its error and still creates
    // the record.
    logs->AddatlasObjList(item, "Nowhere");
    EXPECT_EQ(log.Count(engine::LogType::Error, "Nowhere没有定义类型"), 1);
    ASSERT_NE(logs->GetReport("Nowhere"), nullptr);
    EXPECT_EQ(logs->GetReport("Nowhere")->AtlasCount, 3);
}

// Adds fixed values for the fields of a data-point line. The account and the channel row come from
// Sources, which a test calls when it wants them.
class DataPointTest : public LogStopWatchTest {
protected:
    void SetUp() override {
        LogStopWatchTest::SetUp();
        PlatformDevice* device = PlatformDevice::Instance();
        device->OperatingSystem = "Linux 6";
        device->DeviceModel = "Desk";
        ManagerMediator::SystemTimeManager()->SetStartTime(1700000000123);
        // Sources and the tests write the channel id through this pointer, so it has to hold an
        // object first.
        ManagerMediator::ConfigManager()->ChannelConfig = std::make_shared<ChannelConfig>();
    }
    // The channel table with row 7, the channel config naming it and the last account of the
    // system save record.
    static void Sources(const std::string& account) {
        // The fourth cell, GooglePlay, is the channel text that ends the data line.
        LoadTables(HubData(), {{"channel", {{"7", "GP", "谷歌", "GooglePlay", "0", "F0", "a", "b", "c", "d"}}}});
        ManagerMediator::ConfigManager()->ChannelConfig->ChannelID = 7;
        ManagerMediator::GameRecord()->System()->LastAccount = account;
    }
    // Picks the data lines out of the messages of every level by their own prefix, which is not
    // the one the ordinary log calls use.
    std::vector<std::string> DataLines() const {
        std::vector<std::string> out;
        for (const std::string& m : log.Messages())
            if (m.rfind("[DataLog]", 0) == 0) out.push_back(m);
        return out;
    }
};

// Either debug setting is enough for the account to be written. When it is withheld, its field
// stays empty between two bars, so there are still 7 bars and the later fields keep their
// positions.
TEST_F(DataPointTest, LineHoldsTheFieldsAndTheAccountOnlyWhereIdentifiersMayBeLogged) {
    const std::string udid = PlatformDevice::Instance()->Udid;
    // (debug build, debug lines in release, account written)
    const std::vector<std::tuple<bool, bool, bool>> cases = {
        {true, false, true},
        {false, true, true},
        {false, false, false},
    };
    for (const auto& [debugBuild, debugInRelease, written] : cases) {
        SCOPED_TRACE(std::to_string(debugBuild) + std::to_string(debugInRelease));
        log.Clear();
        engine::Application::SetDebugBuild(debugBuild);
        LogManager::Instance()->DebugLogInReleaseBuild = debugInRelease;
        Sources("player@example.org");
        LogManager::LogDataInfo(LogManager::DaDianDefine::InitAfterHotUpdate_1);
        auto lines = DataLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '|'), 7);
        EXPECT_EQ(lines[0], "[DataLog]1700000000123|1|InitAfterHotUpdate_1|" + udid + "|" +
                                (written ? "player@example.org" : "") + "|Linux 6|Desk|GooglePlay");
        // Searches the whole log, not just the data line, so a withheld account may not turn up in
        // another message either.
        EXPECT_EQ(log.Contains("player@example.org"), written);
    }
}

// Three calls that each end in an error: an id outside the enum, a channel id with no table
// loaded, and a table that lacks the row. The last two share one text, hence the count of 2.
TEST_F(DataPointTest, UnknownIdOrMissingChannelRowWritesOnlyAnError) {
    LogManager::LogDataInfo(static_cast<LogManager::DaDianDefine>(9));
    ManagerMediator::ConfigManager()->ChannelConfig->ChannelID = 3;
    LogManager::LogDataInfo(LogManager::DaDianDefine::Login_2);  // no channel table loaded
    Sources("someone");
    // Sources has just set the channel id to 7, which does have a row, so it must be changed again
    // afterwards.
    ManagerMediator::ConfigManager()->ChannelConfig->ChannelID = 3;
    LogManager::LogDataInfo(LogManager::DaDianDefine::Login_2);  // no row 3
    EXPECT_TRUE(DataLines().empty());
    std::vector<std::string> errors = ClientLines(log, engine::LogType::Error);
    // Counts exact texts instead of comparing the list, so other error lines do not matter.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "not found DaDianDefineName"), 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "未找到目标渠道数据  渠道Id:3"), 2);
}

}  // namespace
