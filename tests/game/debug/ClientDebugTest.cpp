/*
 * Checks the component that turns the debug tools on and off, together with the log store and the
 * frame-rate overlay it brings along. A test sets the build kind and the configuration first, then
 * adds ClientDebug to a new object, which attaches the tools to that same object. The log lines
 * are held in static storage, so they are read through the class and not through an object.
 */
#include "game/debug/ClientDebug.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/debug/ShowLog.h"
#include "game/debug/WFPS.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "tests/support/TestWorld.h"

namespace {

class ClientDebugTest : public WorldTest {
protected:
    void AllowDebug(bool allowed) {
        auto client = std::make_shared<ClientConfig>();
        client->IsEnableDebug = allowed;
        ManagerMediator::ConfigManager()->ClientConfig = client;
    }
};

TEST_F(ClientDebugTest, TheToolsAreOnOnlyWhereTheConfigAllowsDebugAndTheSwitchIsOn) {
    struct Case {
        bool debugBuild, allowed, switchedOn, enabled;
    };
    // The tools come on only in the first row, where build, configuration and switch all agree.
    // The second row shows that the configuration alone holds them back.
    for (Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, false},
                   Case{true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.debugBuild << c.allowed << c.switchedOn);
        engine::Application::SetDebugBuild(c.debugBuild);
        AllowDebug(c.allowed);
        engine::SceneObject* go = engine::SceneObject::Create("GameRoot");
        auto* debug = go->AddComponent<ClientDebug>();
        // Read before the switch is touched: the starting state follows the build alone, so it is
        // true in the second row although the configuration forbids debug.
        EXPECT_EQ(debug->DebugDisplayState(), c.debugBuild);
        debug->SetDebugActive(c.switchedOn);
        ASSERT_NE(go->GetComponent<ShowLog>(), nullptr);
        ASSERT_NE(go->GetComponent<WFPS>(), nullptr);
        EXPECT_EQ(go->GetComponent<ShowLog>()->IsEnabled(), c.enabled);
        EXPECT_EQ(go->GetComponent<WFPS>()->IsEnabled(), c.enabled);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(ClientDebugTest, TheConsoleKeepsTheLastHundredLinesWhileHidden) {
    AllowDebug(false);
    ShowLog::_ClearLogs();
    engine::SceneObject::Create("GameRoot")->AddComponent<ClientDebug>();
    for (int i = 0; i < 105; ++i) LogManager::Log("line ", i);
    LogManager::LogError("last");
    ASSERT_EQ(ShowLog::Logs().size(), ShowLog::MaxLogCount);
    EXPECT_NE(ShowLog::Logs().front().ConsoleLog.find("line 6"), std::string::npos);
    EXPECT_EQ(ShowLog::Logs().back().Type, ClientLogType::Error);
    EXPECT_NE(ShowLog::Logs().back().ConsoleLog.find("last"), std::string::npos);
}

TEST_F(ClientDebugTest, TheOverlayAveragesTheFrameRateOverEachSecond) {
    AllowDebug(true);
    engine::Application::SetDebugBuild(true);
    engine::SceneObject::Create("GameRoot")->AddComponent<ClientDebug>();
    Runtime().StepFrames(4, 0.25f);  // the first second, from the overlay's first frame
    ASSERT_NE(WFPS::instance, nullptr);
    EXPECT_FLOAT_EQ(WFPS::instance->FPS(), 4.0f);
    Runtime().StepFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(WFPS::instance->FPS(), 4.0f);  // held until the second ends
    // Three frames of 0.25 s and two of 0.125 s fill the second. The figure is the mean of each
    // frame's own rate, 28 / 5 = 5.6, not five frames over one second.
    Runtime().StepFrames(2, 0.125f);
    // Frames at 4, 4, 4, 8 and 8 a second.
    EXPECT_FLOAT_EQ(WFPS::instance->FPS(), 5.6f);
}

}  // namespace
