#include "game/services/native/AllSDKManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/SystemInfo.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/native/AllSDKCallBack.h"
#include "game/services/native/JavaClassStaticAgent.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TestWorld.h"

namespace {

using com::velmora::ChannelSDK::AllSDKManager;
using com::velmora::nativecode::android::PlayerActivityBridge;
using sdk::NativeStandIns;

using AllSDKManagerTest = WorldTest;
using Calls = std::vector<std::string>;

TEST_F(AllSDKManagerTest, TheNativeServicesStartOnce) {
    AllSDKManager::InitSDK();
    AllSDKManager::InitSDK();
    // The push SDK was started once.
    EXPECT_EQ(NativeStandIns::Push().Inits(), 1);
    EXPECT_TRUE(AllSDKManager::isInit);
}

TEST_F(AllSDKManagerTest, CallsGoToTheAllInOneSdkUntilRegisterSwitchesToTheBridge) {
    AllSDKManager::Login("1", "wx");
    EXPECT_EQ(NativeStandIns::AllInOne().Calls(), (Calls{"login"}));
    // Registering selects the bridge before its own call goes out, so "Register" is already
    // recorded there and the first SDK still shows only the login.
    AllSDKManager::Register("u-42");
    AllSDKManager::CallSDK("pay", "{}");
    EXPECT_EQ(NativeStandIns::GameSdk().Calls(), (Calls{"Register", "pay"}));
    EXPECT_EQ(NativeStandIns::AllInOne().Calls(), (Calls{"login"}));
    // The answer is compared with the id held by the game model, not with the argument.
    EXPECT_EQ(AllSDKManager::GetDeviceID("ignored"), GameModel::Instance()->DeviceID);
}

TEST_F(AllSDKManagerTest, VibrateOnlyWithHapticsOn) {
    // Relies on haptics being off at first: the call must neither reach the bridge nor change the
    // selected class.
    AllSDKManager::Vibrate();
    EXPECT_EQ(AllSDKManager::JavaSDKClassName, AllSDKManager::AllInOneSdkClass);
    EXPECT_TRUE(NativeStandIns::GameSdk().Calls().empty());
    PlayerModel::Record()->System()->IsShakeEffectOn = true;
    AllSDKManager::Vibrate();
    // Vibration arrives at the bridge although this test has not registered.
    EXPECT_EQ(NativeStandIns::GameSdk().Calls(), (Calls{"vibrate"}));
}

TEST_F(AllSDKManagerTest, ANativeAnswerReachesTheLogOnlyWhereIdentifiersMay) {
    engine::Application::SetDebugBuild(false);
    LogManager::Instance()->DebugLogInReleaseBuild = false;
    AllSDKManager::Login("1", "wx");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "login,"), 1);
    // Searches for the token's prefix, so a token with any number would be found.
    EXPECT_FALSE(log.Contains("desk-token-"));

    engine::Application::SetDebugBuild(true);
    AllSDKManager::Login("1", "wx");
    // The token ends in 2 because this is the second login of the test.
    EXPECT_TRUE(log.Contains("login,{\"api\":\"login\",\"result\":0,\"token\":\"desk-token-2\"}"));
}

TEST_F(AllSDKManagerTest, AFailingNativeCallIsLoggedAndAnswersNothing) {
    NativeStandIns::AllInOne().SetMode(sdk::StandInMode::Fail);
    AllSDKManager::CallSDK("share", "{}");
    // The form with a third argument returns an optional, empty on failure. Both forms must log a
    // warning, hence two.
    EXPECT_EQ(AllSDKManager::CallSDK("share", "{}", "unused"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "SDK method"), 2);
    NativeStandIns::AllInOne().SetMode(sdk::StandInMode::Answer);
    EXPECT_NE(AllSDKManager::CallSDK("share", "{}", "unused")->find("\"api\":\"share\""), std::string::npos);
}

TEST_F(AllSDKManagerTest, TheCallbackObjectReadsTheDeviceIdThenSetsTheLanguageWhenCreated) {
    engine::DeviceFacts facts = engine::SystemInfo::Facts();
    facts.systemLanguage = "French";
    facts.deviceUniqueIdentifier = "machine-7";
    engine::SystemInfo::SetFacts(facts);
    // Starts with no language and, as asserted next, no device id, so the values found later must
    // come from creating the callback object.
    ManagerMediator::GameRecord()->Role()->Language = "";
    ASSERT_TRUE(GameModel::Instance()->DeviceID.empty());
    // No frame is run afterwards, so both steps have to finish while the component is being added.
    engine::SceneObject::Create("SDKCallBack")->AddComponent<AllSDKCallBack>();
    // No advertising id on the desktop: the device's id is the game's, without an error line.
    EXPECT_EQ(GameModel::Instance()->DeviceID, "machine-7");
    EXPECT_EQ(ManagerMediator::GameRecord()->Role()->UserGaid, "machine-7");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
    // The language step followed: the player's language is taken from the device.
    EXPECT_EQ(ManagerMediator::GameRecord()->Role()->Language, "FRENCH");
}

TEST_F(AllSDKManagerTest, TheStaticAgentReadsTheActivityAndAnswersNeutrallyOnFailure) {
    auto activity = PlayerActivityBridge::CurrentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->ClassName(), NativeStandIns::ActivityClass);

    // A failed read gives an empty string and a failed call gives 0; the log line is what tells
    // them from real values.
    EXPECT_FALSE(PlayerActivityBridge::Singleton().GetStatic<std::string>("noSuchField").size());
    EXPECT_TRUE(log.Contains("Could not get class field noSuchField of class engine.android.HostActivity"));
    EXPECT_EQ(PlayerActivityBridge::Singleton().CallStatic<int>("noSuchMethod"), 0);
    EXPECT_TRUE(log.Contains("Could not call class method noSuchMethod of class engine.android.HostActivity"));

    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    EXPECT_FALSE(PlayerActivityBridge::CurrentActivity());  // the editor makes no Java call
}

}  // namespace
