/*
 * Passes named calls with a text argument to a static Java method and hands back the text answer.
 * The class called is shared state: Call looks up JavaSDKClassName each time, and Register and
 * Vibrate switch it to GameSdkClass, which then stays in force for later calls. Arguments with
 * several values travel as a JSON object. Failures end in the log, not in an exception for the
 * caller.
 */
#include "game/services/native/AllSDKManager.h"

#include <nlohmann/json.hpp>

#include "engine/NativeBridge.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/ads/GameADManager.h"
#include "game/services/push/GooglePlayNotificationManager.h"

namespace com::velmora::ChannelSDK {
namespace {

// A missing class is thrown as an exception so that it takes the same path as a failing Java call:
// two log lines and nullopt. An empty string is therefore an answer, not a failure.
std::optional<std::string> Call(const char* method, const std::string& apiName, const std::string& argument) {
    auto cls = engine::NativeBridge::Find(AllSDKManager::JavaSDKClassName);
    try {
        if (!cls) throw engine::JavaException("java.lang.ClassNotFoundException: " + AllSDKManager::JavaSDKClassName);
        const std::string answer = cls->CallStatic(method, {engine::JavaValue(apiName), engine::JavaValue(argument)})
                                       .As<std::string>();
        // The answer can carry a login token: it goes into the log only where identifiers may.
        if (LogManager::Instance()->IdentifiersAllowed()) LogManager::LogWarning(apiName, ",", answer);
        else LogManager::LogWarning(apiName, ",");
        return answer;
    } catch (const std::exception& e) {
        LogManager::LogWarning("SDK method");
        LogManager::Log(e.what());
        return std::nullopt;
    }
}

}  // namespace

void AllSDKManager::InitSDK() {
    // The flag is set before the services start, so a nested call returns at once, and a start
    // that fails is not tried again. The device id is read only here; a later change of it is not
    // passed on.
    if (isInit) return;
    isInit = true;
    com::quenn::game::GameADManager::Instance()->InitSDK(GameModel::Instance()->DeviceID);
    GooglePlayNotificationManager::Init();
}

void AllSDKManager::CallSDK(const std::string& apiName, const std::string& argument) {
    Call("callSdkMethod", apiName, argument);
}

// The third parameter only selects this overload, the one that returns the answer; its value is
// ignored.
std::optional<std::string> AllSDKManager::CallSDK(const std::string& apiName, const std::string& argument,
                                                  const std::string& /*unused*/) {
    return Call("callSdkResponseMethod", apiName, argument);
}

void AllSDKManager::Register(const std::string& userId) {
    JavaSDKClassName = GameSdkClass;
    CallSDK("Register", nlohmann::json{{"uid", userId}}.dump());
}

void AllSDKManager::Vibrate() {
    // Without a player record or its system part there is no setting to read, so nothing vibrates
    // and the class name stays unchanged.
    auto system = PlayerModel::Record() ? PlayerModel::Record()->System() : nullptr;
    if (!system || !system->IsShakeEffectOn) return;
    JavaSDKClassName = GameSdkClass;
    CallSDK("vibrate", nlohmann::json{{"uid", "vibrate"}}.dump());
}

// Does not choose a class itself: the call goes to the one JavaSDKClassName holds at that moment.
void AllSDKManager::Login(const std::string& autologin, const std::string& yybtype) {
    CallSDK("login", nlohmann::json{{"autologin", autologin}, {"yybtype", yybtype}}.dump());
}

std::string AllSDKManager::GetDeviceID(const std::string& /*userId*/) { return GameModel::Instance()->DeviceID; }

// Clearing isInit lets the next InitSDK start the services again.
void AllSDKManager::ResetForTests() {
    IsDebug = false;
    JavaSDKClassName = AllInOneSdkClass;
    isInit = false;
    AllIOSSDKManager::PlatformId = IOSPlatform::IOSAPPSTORE;
    AllIOSSDKManager::IsInit = false;
    AllIOSSDKManager::IsDebug = false;
    AllIOSSDKManager::haveLogin = false;
}

void AllIOSSDKManager::SetRoleData(const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, const std::string&, const std::string&) {}

void AllIOSSDKManager::Login() { LogManager::Log("Login ", static_cast<int>(PlatformId)); }

void AllIOSSDKManager::Logout() { LogManager::Log("logout "); }

}  // namespace com::velmora::ChannelSDK
