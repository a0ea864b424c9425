/*
 * Drives the debug panel, the log console and the frame-rate overlay the way a tester would:
 * touches, keys and button captions go in, frames are stepped, and the results are read from the
 * drawn widgets, the captured log, the time scale and the written files. A test calls Root first,
 * because the other helpers work on the object it creates, and then OpenPanel when it needs the
 * rows. A button can be pressed only if the last pass drew it, so a frame has to run between a
 * change and the press that depends on it. Several switches are static, and the fixture puts them
 * back around each test.
 */
#include "game/debug/DebugSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Gui.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/debug/ClientDebug.h"
#include "game/debug/ShowLog.h"
#include "game/debug/WFPS.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/native/AllSDKManager.h"
#include "tests/game/debug/BoundedLogRace.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Gui;

// Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// Fixture for the tools on one root object. It starts each test with an empty console, debug
// allowed and the legacy rows hidden, so a test that needs those rows sets the flag itself before
// it opens the panel.
class DebugToolsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The tests that write reports look for them under PersistentDataPath(), so the folders
        // are redirected before any tool can write.
        folder.UseAsDataFolders();
        // The stored lines and the two flags after them are static and would otherwise carry over
        // from the test before.
        ShowLog::_ClearLogs();
        ClientDebug::SetDebugRun(false);
        DebugSetting::s_ShowLegacyRows = false;
        // Kept because OpenPanel and the version test overwrite this static; TearDown puts it
        // back.
        savedVersion = GameModel::DebugVersion;
        AllowDebug(true);
    }
    void TearDown() override {
        GameModel::DebugVersion = savedVersion;
        DebugSetting::s_ShowLegacyRows = false;
        com::velmora::ChannelSDK::AllSDKManager::IsDebug = false;
        WorldTest::TearDown();
    }
    void AllowDebug(bool allowed) {
        auto client = std::make_shared<ClientConfig>();
        client->IsEnableDebug = allowed;
        ManagerMediator::ConfigManager()->ClientConfig = client;
    }
    // The game root's object with the switch, in a debug build (tools on) or not.
    ClientDebug* Root(bool debugBuild) {
        engine::Application::SetDebugBuild(debugBuild);
        go = engine::SceneObject::Create("GameRoot");
        return go->AddComponent<ClientDebug>();
    }
    DebugSetting* Panel() const { return go->GetComponent<DebugSetting>(); }
    // Steps the world and then the task queue by the same time. The queue is ticked by hand here,
    // so delayed work, such as the repeat of the low frame rate check, keeps pace with the frames.
    void Frame(float seconds = 1.0f / 60) {
        Runtime().Step(seconds);
        ManagerMediator::TaskQueueManager()->Tick(seconds);
    }
    // A button of the last pass, pressed: true when it was drawn.
    bool Press(const std::string& label) {
        // A caption that was not drawn returns false without running a frame. After a successful
        // press one frame runs so that the panel can act on it; tests that look for changed
        // captions step another.
        if (!Gui::Press(label)) return false;
        Frame();
        return true;
    }
    // The rows are drawn only when DebugVersion equals the application's version, so the two are
    // made equal before the window opens. A failed assertion here leaves only this helper, and the
    // calling test goes on.
    void OpenPanel() {
        GameModel::DebugVersion = engine::Application::Version();
        Frame();
        ASSERT_TRUE(Press("OpenSetting"));
        Frame();
    }
    // A two-finger tap whose first finger lifts first.
    void Tap(int fingers = 2) {
        // All fingers land in one frame and lift in the next; the third frame has no touch, so the
        // next tap starts from a clean state.
        for (int f = 1; f <= fingers; ++f) engine::Input::BeginTouch(f, {100.0f * f, 300});
        Frame(0.05f);
        for (int f = 1; f <= fingers; ++f) engine::Input::EndTouch(f);
        Frame(0.05f);
        Frame(0.05f);
    }
    // Looks at the console alone; the overlay is taken to follow the same switch.
    bool ToolsOn() const { return go->GetComponent<ShowLog>()->IsEnabled(); }

    engine::SceneObject* go = nullptr;
    std::string savedVersion;
    TempFolder folder;
    // A member, so it is built before SetUp runs and also holds what is logged while the world is
    // being set up.
    engine::LogCapture capture;
};

TEST_F(DebugToolsTest, TheTapTableOfTheSwitch) {
    // Each tap takes 0.15 s; a pause adds seconds before the tap at that index.
    struct Case {
        const char* what;
        bool allowed;
        int taps;
        int fingers;
        int pauseBefore;  // tap index, -1 none
        float pause;
        bool on;
    };
    const Case cases[] = {
        {"ten taps arm, the eleventh shows", true, 11, 2, -1, 0, true},
        {"ten taps only arm", true, 10, 2, -1, 0, false},
        {"the eleventh shows however late it comes", true, 11, 2, 10, 30, true},
        {"a late tap ends the run: nothing shows", true, 11, 2, 5, 5, false},
        {"one finger counts nothing", true, 11, 1, -1, 0, false},
        {"three fingers count nothing", true, 11, 3, -1, 0, false},
        {"not allowed by the configuration", false, 11, 2, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new world, since taps counted in the row before would shift its result.
        // The configuration is set again after the reset and before the root exists.
        ResetWorld();
        AllowDebug(c.allowed);
        // A build without debug starts with the tools off, so whatever shows later was brought up
        // by the taps.
        Root(false);
        Frame(1);
        ASSERT_FALSE(ToolsOn());
        for (int i = 0; i < c.taps; ++i) {
            // With a pause of 5 s before index 5, the first five taps are lost and the six that
            // follow are too few. With 30 s before index 10, ten taps have already armed the
            // switch, and the last one needs no haste.
            if (i == c.pauseBefore) Frame(c.pause);
            Tap(c.fingers);
        }
        EXPECT_EQ(ToolsOn(), c.on);
    }
}

TEST_F(DebugToolsTest, ElevenMoreTapsHideTheToolsAndStrayTapsDoNotResetTheCount) {
    Root(false);
    Frame(1);
    for (int i = 0; i < 11; ++i) Tap();
    ASSERT_TRUE(ToolsOn());
    // Five and six valid taps make the eleven that hide the tools again. Had the one-finger or
    // three-finger tap between them restarted the count, the last six would not be enough and the
    // tools would stay on.
    for (int i = 0; i < 5; ++i) Tap();
    Tap(1);
    Tap(3);
    for (int i = 0; i < 6; ++i) Tap();
    EXPECT_FALSE(ToolsOn());
}

TEST_F(DebugToolsTest, TheTestRowsChangeThePlayerRecordThroughItsSetters) {
    Root(true);
    OpenPanel();
    PlayerModel* player = PlayerModel::Instance();
    struct Case {
        const char* button;
        int coin, star, piggy, level;
    };
    // Each row names one button and the change it makes to the four figures; the zeros matter as
    // much, since they show that a button leaves the other figures alone.
    for (Case c : {Case{"Add Coin 500", 500, 0, 0, 0}, Case{"Add Coin 100", 100, 0, 0, 0}, Case{"Add Star 10", 0, 10, 0, 0},
                   Case{"Add PiggyCoin 200", 0, 0, 200, 0}, Case{"Add Level 10", 0, 0, 0, 10}, Case{"Add Level 1", 0, 0, 0, 1}}) {
        SCOPED_TRACE(c.button);
        // The same record is used for all rows and keeps what earlier presses added, so each row
        // compares with the values just before its own press: after 500 coins, the next row
        // expects 100 more on top.
        const int coin = player->GetItemCnt(GameItem::Coin), star = player->Star(), piggy = player->PiggyCoin(),
                  level = player->Level();
        ASSERT_TRUE(Press(c.button));
        EXPECT_EQ(player->GetItemCnt(GameItem::Coin), coin + c.coin);
        EXPECT_EQ(player->Star(), star + c.star);
        EXPECT_EQ(player->PiggyCoin(), piggy + c.piggy);
        EXPECT_EQ(player->Level(), level + c.level);
    }
    // Pressing the corner button again closes the window and its rows with it.
    ASSERT_TRUE(Press("CloseSetting"));
    Frame();
    EXPECT_EQ(Gui::Find("Add Coin 500"), nullptr);
}

TEST_F(DebugToolsTest, TheWindowHasNoRowsForAnotherVersionAndNothingShowsWithTheSwitchOff) {
    Root(true);
    // Two different versions on purpose: the window itself still opens, but without its rows.
    GameModel::DebugVersion = "6.2.8";
    engine::Application::SetVersion("1.0.0");
    Frame();
    ASSERT_TRUE(Press("OpenSetting"));
    Frame();
    const engine::GuiWidget* window = nullptr;
    for (const auto& w : Gui::Widgets())
        if (w.kind == engine::GuiWidgetKind::Window) window = &w;
    ASSERT_NE(window, nullptr);
    // rfind with position 0 tests for a prefix, so the rest of the title is left open.
    EXPECT_EQ(window->label.rfind("DebugSetting ", 0), 0u);
    EXPECT_EQ(Gui::Find("Add Star 1"), nullptr);

    go->GetComponent<ClientDebug>()->SetDebugActive(false);
    Frame();
    EXPECT_TRUE(Gui::Widgets().empty()) << "the switch off draws nothing, so no GM or test row is reachable";
}

TEST_F(DebugToolsTest, TheQuickKeysNeedControl) {
    Root(true);
    Frame();
    // Control goes down a frame before the key and is held through the key's own frame, so the
    // panel sees both together. Both are released at the end, leaving no key down for the next
    // call.
    auto key = [&](bool control, engine::KeyCode k) {
        if (control) engine::Input::PressKey(engine::KeyCode::LeftControl);
        Frame();
        engine::Input::PressKey(k);
        Frame();
        engine::Input::ReleaseKey(k);
        if (control) engine::Input::ReleaseKey(engine::KeyCode::LeftControl);
        Frame();
    };
    key(false, engine::KeyCode::T);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    key(true, engine::KeyCode::T);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 4);
    key(true, engine::KeyCode::T);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    // The world holds no effects, so the report gives a total of 0; it also leaves the time scale
    // at 0.
    key(true, engine::KeyCode::E);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0) << "the effect report pauses the game";
    EXPECT_EQ(Count(capture.Messages(), "当前帧粒子数：0"), 1);
    // The key toggles from the scale the panel remembers, not from the engine's current one. The
    // report changed only the latter, so the next press goes to 4 as if the game were running at
    // 1.
    key(true, engine::KeyCode::T);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 4) << "the panel's own scale was still 1";
}

TEST_F(DebugToolsTest, TheAutomaticLowFrameRateCheckGivesTheTimeScaleBackAndRunsOnceASecond) {
    DebugSetting::s_ShowLegacyRows = true;
    Root(true);
    OpenPanel();
    // The caption names the current state, so the button reading "not automatic" is the one that
    // starts the check; once on, it carries the other caption.
    ASSERT_TRUE(Press("不自动监测特效状态"));
    // Matches the start of the total line whatever its number, and counts from the start of the
    // test.
    auto reports = [&] { return Count(capture.Messages(), "当前帧粒子数："); };
    // Ten frames a second, below the threshold of 25 (and 0 before the first figure): a report
    // at once, then one each time the second's delay has run out, the time scale back each time.
    EXPECT_EQ(reports(), 1);
    // Nine frames make 0.9 s, short of the one-second delay. The two frames further down bring it
    // to 1.1 s, which lets the second report out, and ten more give the third.
    for (int i = 0; i < 9; ++i) Frame(0.1f);
    EXPECT_EQ(reports(), 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    for (int i = 0; i < 2; ++i) Frame(0.1f);
    EXPECT_EQ(reports(), 2);
    // Confirms that the measured rate is still below the threshold, without which no further
    // report would be due.
    ASSERT_LT(go->GetComponent<WFPS>()->FPS(), 25);
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_EQ(reports(), 3);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    const int before = reports();
    // Switched off, the pending re-arm is stopped and no report follows.
    ASSERT_TRUE(Press("自动监测特效状态"));
    // Three seconds, long enough for several repeats had the delay stayed armed.
    for (int i = 0; i < 30; ++i) Frame(0.1f);
    EXPECT_EQ(reports(), before);
}

TEST_F(DebugToolsTest, TheLegacyRowsPressedByTheirCaptions) {
    DebugSetting::s_ShowLegacyRows = true;
    Root(true);
    OpenPanel();
    // The time-scale row: the multiple button steps 2, 3, 4, 2.
    for (int expected : {2, 3, 4, 2}) {
        ASSERT_TRUE(Press("X" + std::to_string(expected)));
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), static_cast<float>(expected));
        Frame();
    }
    ASSERT_TRUE(Press("Pause"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    ASSERT_TRUE(Press("Reset"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    Frame();
    ASSERT_TRUE(Press("Max"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 4);
    ASSERT_TRUE(Press("Reset"));

    // A switch shows its other caption once pressed.
    ASSERT_TRUE(Press("检查数据"));
    Frame();
    EXPECT_TRUE(DebugSetting::CheckServerData);
    EXPECT_NE(Gui::Find("不检测数据"), nullptr);

    // The unlimited-frame switch sets the target frame rate (unlimited at the start here).
    ASSERT_TRUE(Press("不限帧"));
    // Here too the caption tells the state before the press: "unlimited" is pressed to get the
    // limit of 60, and the other caption to return to -1, which stands for no limit.
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    Frame();
    ASSERT_TRUE(Press("限帧"));
    EXPECT_EQ(engine::Application::TargetFrameRate(), -1);

    // The template measurements find no templates (the game cannot list a resource folder) and
    // write a report of the header alone.
    ASSERT_TRUE(Press("Effect性能"));
    // Press has run one frame already; with these two, the measurement has three frames to finish
    // before its message and file are looked for.
    Frame();
    Frame();
    EXPECT_EQ(Count(capture.Messages(), "一个预设都没找到"), 1);
    EXPECT_TRUE(std::filesystem::exists(engine::Application::PersistentDataPath() + "/log/EffectPerformance.csv"));
}

TEST_F(DebugToolsTest, TheGMBlockSendsOnlyInADebugSdkAndNeverLogsTheAccessCode) {
    DebugSetting::s_ShowLegacyRows = true;
    Root(true);
    OpenPanel();
    ASSERT_NE(Gui::Find("给物品"), nullptr);
    // A command with parameters shows a field per parameter.
    ASSERT_TRUE(Press("给物品"));
    Frame();
    EXPECT_NE(Gui::Find("id"), nullptr);
    EXPECT_NE(Gui::Find("数量"), nullptr);
    // While the SDK is not in debug, the button only logs this notice. The same press after
    // IsDebug is set logs the chosen label and its command.
    ASSERT_TRUE(Press("Send"));
    EXPECT_EQ(Count(capture.Messages(), "send release"), 1);
    com::velmora::ChannelSDK::AllSDKManager::IsDebug = true;
    ASSERT_TRUE(Press("Send"));
    EXPECT_EQ(Count(capture.Messages(), "GM Buttom Clicked, Label = 给物品, givematter"), 1);
    ASSERT_TRUE(Press("开GM权限"));
    Frame();
    EXPECT_EQ(Gui::Find("id"), nullptr) << "the access row takes no parameter";
    ASSERT_TRUE(Press("Send"));
    EXPECT_EQ(Count(capture.Messages(), "GM Buttom Clicked, Label = 开GM权限"), 1);
    // The capture covers the whole test, so this includes the line logged for the access command
    // just sent.
    EXPECT_EQ(Count(capture.Messages(), DebugSetting::GMAccessCode()), 0);
}

TEST_F(DebugToolsTest, LocalCommandsAndTheCameraCycle) {
    Root(true);
    DebugSetting* panel = Panel();
    struct Case {
        std::string name;
        std::vector<std::string> params;
        bool sendOn;
    };
    // The result tells whether the command still has to be sent on. An empty name and the commands
    // handled locally give false, even when changEffect comes without its parameter; givematter is
    // not a local command and gives true.
    for (const Case& c : {Case{"", {}, false}, Case{"changEffect", {"7"}, false}, Case{"changEffect", {}, false},
                          Case{"showwindow", {}, false}, Case{"givematter", {"1", "2"}, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(panel->CheckAndExcuteLocalCmd(c.name, c.params), c.sendOn);
    }
    EXPECT_EQ(Count(capture.Messages(), "DebugSetting CheckAndExcuteLocalCmd command is nil or empty!"), 1);

    engine::SceneObject* cameraGo = engine::SceneObject::Create("SceneCamera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    ManagerMediator::SetSceneCamera(camera);
    // A place that none of the steps leads to, so the first step has to move the camera for the
    // check to hold.
    cameraGo->GetTransform()->SetLocalPosition({1, 2, 3});
    const engine::Vector3 left{-0.3f, 1.2f, 5.0f}, right{-4.1f, 2.8f, 6.8f}, saved{0, 0, 0};
    // The cycle has three places; the fourth round shows that it starts over with the first.
    for (engine::Vector3 expected : {left, right, saved, left}) {
        panel->CheckAndExcuteLocalCmd("changescene", {});
        engine::Vector3 p = cameraGo->GetTransform()->LocalPosition();
        EXPECT_NEAR(p.x, expected.x, 1e-5);
        EXPECT_NEAR(p.y, expected.y, 1e-5);
        EXPECT_NEAR(p.z, expected.z, 1e-5);
    }
}

TEST_F(DebugToolsTest, TheSystemInfoLeavesTheDeviceIdAndAddressOutOfAReleaseLog) {
    // A changed copy is set back, so the other device facts stay as they were.
    engine::DeviceFacts facts = engine::SystemInfo::Facts();
    facts.deviceUniqueIdentifier = "device-id-1234";
    engine::SystemInfo::SetFacts(facts);
    struct Case {
        bool debugBuild, debugLogInRelease, identifiers;
    };
    // Either a debug build or the release logging flag is enough to include the identifiers; only
    // the last row, with neither, leaves them out. The heading and the device model are expected
    // in all three.
    for (Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.debugBuild << c.debugLogInRelease);
        engine::Application::SetDebugBuild(c.debugBuild);
        LogManager::Instance()->DebugLogInReleaseBuild = c.debugLogInRelease;
        const std::string text = DebugSetting::SystemInfoText();
        EXPECT_NE(text.find("==========================SystemInfo=========================="), std::string::npos);
        EXPECT_NE(text.find("deviceModel----------"), std::string::npos);
        EXPECT_EQ(text.find("device-id-1234") != std::string::npos, c.identifiers);
        EXPECT_EQ(text.find("ip: ") != std::string::npos, c.identifiers);
    }
    // The log manager is a shared instance, so the flag is set to true again for the tests that
    // follow.
    LogManager::Instance()->DebugLogInReleaseBuild = true;
}

TEST_F(DebugToolsTest, TheConsoleDrawsItsLinesInTheirColours) {
    Root(true);
    Frame();
    ASSERT_TRUE(Press("ShowLog"));
    LogManager::LogWarning("a warning line");
    LogManager::LogError("an error line");
    LogManager::LogInfo("a plain line");
    Frame();
    // Takes the first label containing the text. Clear is the answer when there is none, which is
    // how the check after "Clear" tells that the line is gone.
    auto colourOf = [](const std::string& part) {
        for (const auto& w : Gui::Widgets())
            if (w.kind == engine::GuiWidgetKind::Label && w.label.find(part) != std::string::npos) return w.color;
        return engine::Color::clear();
    };
    // Compared exactly, so the yellow is written as the same fractions of 255 and not as rounded
    // decimals.
    EXPECT_EQ(colourOf("a warning line"), (engine::Color{1, 235.0f / 255, 4.0f / 255, 1}));
    EXPECT_EQ(colourOf("an error line"), engine::Color::red());
    EXPECT_EQ(colourOf("a plain line"), engine::Color::green());
    ASSERT_TRUE(Press("Clear"));
    Frame();
    EXPECT_EQ(colourOf("a plain line"), engine::Color::clear());
    ASSERT_TRUE(Press("HideLog"));
    Frame();
    EXPECT_EQ(Gui::Find("Clear"), nullptr);
}

TEST_F(DebugToolsTest, TheConsoleIsFilledFromTwoLoggingThreadsWhileItIsRead) {
    // An empty result means that every copy held to the rules; otherwise the text names the first
    // fault and appears in the test output.
    EXPECT_EQ(boundedlograce::Run(), "");
    // And the console itself, with the client log's lines from two threads.
    Root(true);
    auto writer = [](int t) {
        for (int i = 0; i < 200; ++i) LogManager::LogInfo("thread ", t, " line ", i);
    };
    std::thread a(writer, 0), b(writer, 1);
    // Read while the writers may still be running, when only the upper bound can be promised.
    // After both joins the 400 lines are in, well over the limit, so the size must then equal it.
    for (int i = 0; i < 50; ++i) EXPECT_LE(ShowLog::Logs().size(), ShowLog::MaxLogCount);
    a.join();
    b.join();
    EXPECT_EQ(ShowLog::Logs().size(), ShowLog::MaxLogCount);
}

TEST_F(DebugToolsTest, TheFrameRateAfterAPauseIsTheFrameRate) {
    Root(true);
    // One frame more than a second's worth, so that a full second has ended and its average is
    // out.
    for (int i = 0; i < 61; ++i) Frame(1.0f / 60);
    engine::Time::SetTimeScale(0);
    // Ten seconds of frames with game time standing still. They must not enter the average, or the
    // second measured after the pause would miss 60.
    for (int i = 0; i < 600; ++i) Frame(1.0f / 60);
    engine::Time::SetTimeScale(1);
    for (int i = 0; i < 61; ++i) Frame(1.0f / 60);
    EXPECT_NEAR(go->GetComponent<WFPS>()->FPS(), 60, 0.05);
    // Stricter than the tolerance above: the drawn figure has two decimals and must round to
    // exactly 60.00.
    EXPECT_NE(Gui::Find("FPS:60.00"), nullptr);
    const engine::GuiWidget* memory = nullptr;
    for (const auto& w : Gui::Widgets())
        if (w.label.rfind("Reserved:", 0) == 0) memory = &w;
    ASSERT_NE(memory, nullptr);
    EXPECT_NE(memory->label.find("MB, Assets:"), std::string::npos);
}

TEST_F(DebugToolsTest, TheRegularSamplingWritesItsFileIntoTheLogFolder) {
    DebugSetting::s_ShowLegacyRows = true;
    Root(true);
    OpenPanel();
    ASSERT_TRUE(Press("关闭定期监测特效"));
    // About 1.2 s of sampling. The caption pressed before it reads "off" and starts the sampling;
    // the one pressed after it reads "on" and stops it.
    for (int i = 0; i < 70; ++i) Frame(1.0f / 60);
    ASSERT_TRUE(Press("开启定期监测特效"));
    for (int i = 0; i < 40; ++i) Frame(1.0f / 60);
    const std::string path = engine::Application::PersistentDataPath() + "/log/FrameEffect.csv";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string head;
    std::getline(in, head);
    // Searched for and not compared whole, so other text in the heading line does not matter.
    EXPECT_NE(head.find("帧率\t运行时间\t所有粒子总计\t名字"), std::string::npos);
    int rows = 0;
    // The heading has been consumed, so only sample rows are counted. The check sets a lower bound
    // and leaves the exact number of samples open.
    for (std::string line; std::getline(in, line);) ++rows;
    EXPECT_GE(rows, 2);
}

}  // namespace
