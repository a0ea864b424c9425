#include "game/services/report/GameReportManager.h"

#include <cstdlib>
#include <exception>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "engine/SystemInfo.h"
#include "engine/WebRequest.h"
#include "game/core/JsonUtil.h"
#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/data/remote/RemoteMessageManager.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/data/save/RoleSetting.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/report/AttributionManager.h"
#include "game/services/userreport/BlockManager.h"

namespace {

PlayerModel* Player() { return PlayerModel::Instance(); }

bool Activated() { return Player()->HaveActivated(); }

bool IdentifiersAllowed() { return LogManager::Instance()->IdentifiersAllowed(); }

}  // namespace

GameReportManager::GameReportManager() {
    if (const char* address = std::getenv(IPServiceSetting)) IPServiceAddress = address;
}

// --- start ---

void GameReportManager::Init(bool isfirstinstall) {
    if (IsInit) return;
    PlayerModel* player = Player();
    auto role = player->GameRecordRole();
    // An install with progress from before launch times were stamped.
    if (role && role->LunchTime == 0 && player->Level() > 1) {
        player->SetHaveActivated(true);
        SetHaveNoActionUser(false);
    }
    player->LunchTime();
    const RemoteConfigData& remote = GameRemoteConfigManager::Instance()->RemoteData();
    LogManager::LogWarning("Game Report : Init called : CheckType = ", remote.ActiveCheckType,
                           ", CheckCount = ", remote.ActiveCheckValue);
    IsInit = true;
    if (usertoken.empty()) {
        usertoken = !thegaid.empty() ? thegaid : GameModel::Instance()->DeviceID;
        // Neither id was read (no start-up callback object): the machine's id stands in.
        if (usertoken.empty()) usertoken = engine::SystemInfo::Facts().deviceUniqueIdentifier;
    }
    if (ThinkSDK* sdk = ThinkSDK::Instance()) sdk->Init();
    if (SpriteManager* events = SpriteManager::GetSingleton()) events->SendAppActiveEvent(usertoken);
    if (isfirstinstall) {
        player->SetHaveActivated(false);
    } else if (player->HaveActivated() && !HaveNoActionUser()) {
        DoAdjust();
    }
    const std::string stored = PlayerPrefsSystem::Instance()->GetString(IPInfoKey, "");
    // A stored text that does not read counts as none, so the fetch runs again.
    if (ReadIpInfo(stored)) LoadIpInfoEnd(stored);
    else ContextEntranceUtils::StaticStartRoutine(FetchIpInfo(), "FetchIpInfo");
    RemoteMessageManager::Instance()->InitFromToken();
}

// --- advertising id ---

void GameReportManager::GetDeviceId() {
    LogManager::LogWarning("Game Report : GetDeviceId Called");
    std::string id;
    try {
        auto host = engine::NativeBridge::Find(engine::NativeBridge::HostActivityClass);
        auto client = engine::NativeBridge::Find(AdvertisingIdClass);
        if (!host || !client) throw engine::JavaException(std::string("java.lang.ClassNotFoundException: ") + AdvertisingIdClass);
        const engine::JavaValue activity = host->GetStatic(engine::NativeBridge::CurrentActivityField);
        // A desktop has no advertising id: the client answers null there, and the device's id is
        // used. (The bridge's objects carry no methods, so a non-null answer reads as no id too.)
        client->CallStatic("getAdvertisingIdInfo", {activity});
    } catch (const std::exception& e) {
        LogManager::LogError("Game Report : GetDeviceId failed");
        LogManager::LogException(e.what());
    }
    if (id.empty()) id = engine::SystemInfo::Facts().deviceUniqueIdentifier;
    else engine::Log::Warning("Game Report : GetDeviceId Success");
    if (id.empty() || id == EmptyAdvertisingId) id = engine::SystemInfo::Facts().deviceUniqueIdentifier;
    onDevideIdRead(id);
}

void GameReportManager::onDevideIdRead(const std::string& id) {
    if (IdentifiersAllowed()) LogManager::LogWarning("Game Report ： DeviceID = ", id);
    else LogManager::LogWarning("Game Report ： DeviceID = ");
    GameModel::Instance()->DeviceID = id;
    SetUserGaid(id);
    thegaid = id;
    ThirdInnerSdk::BlockManager::inst()->DoUserReport();
}

// --- activation ---

void GameReportManager::Count(int& counter) {
    if (Activated()) return;
    ++counter;
    CheckActive(false);
}

void GameReportManager::AddClick(const std::string& /*buttonname*/) { Count(ClickCount); }
void GameReportManager::AddMerge() { Count(MergeCount); }
void GameReportManager::AddLevel() { Count(LevelUpCount); }

void GameReportManager::GuideFinish() {
    if (SpriteManager* events = SpriteManager::GetSingleton()) events->SendGuideFinishEvent();
    if (!Activated()) CheckActive(true);
}

void GameReportManager::AddRevenue(double value) {
    if (Activated()) return;
    PlayerModel* player = Player();
    player->SetLTVTotalValue(player->LTVTotalValue() + value);
    player->SetLTVTotalCount(player->LTVTotalCount() + 1);
    CheckActive(false);
}

void GameReportManager::CheckActive(bool isguidefinish) {
    CheckScore = ClickCount + 2 * MergeCount + 3 * LevelUpCount;
    GameRemoteConfigManager* remote = GameRemoteConfigManager::Instance();
    // Before the remote values are read the check time is zero: nothing is decided yet, the
    // next counted action checks again.
    if (!remote->IsLoaded) return;
    PlayerModel* player = Player();
    if (DateTime::Now() - player->LunchTime() > remote->CheckTime) {
        SetHaveNoActionUser(true);
        player->SetHaveActivated(true);
        return;
    }
    if (remote->RemoteData().ActiveCheckType == 5 && isguidefinish) LateActivate();
    // Type 6 compares the lifetime revenue and acts on neither outcome.
}

void GameReportManager::LateActivate() {
    LogManager::LogWarning("Game Report : LateActivate called : HaveActivated");
    PlayerModel* player = Player();
    if (player->HaveActivated()) return;
    player->SetHaveActivated(true);
    SetHaveNoActionUser(false);
    NeedTracking = true;
    DoAdjust();
}

void GameReportManager::DoAdjust() {
    if (NeedTracking) {
        NeedTracking = false;
        if (SpriteManager* events = SpriteManager::GetSingleton())
            events->SendTrackingEvent(thegaid, engine::Application::Identifier());
    }
    com::quenn::game::AttributionManager::Instance()->Init();
    ThirdInnerSdk::BlockManager::inst()->DoUserReport();
}

// --- IP information ---

std::shared_ptr<IPInfoData> GameReportManager::ReadIpInfo(const std::string& text) {
    if (text.empty()) return nullptr;
    try {
        return JsonUtil::ImportFromJsonContent<IPInfoData>(text);
    } catch (const std::exception&) {
        return nullptr;
    }
}

engine::Routine GameReportManager::FetchIpInfo() {
    if (IPServiceAddress.empty()) co_return;
    auto request = engine::WebRequest::Get(IPServiceAddress + "/json");
    request->SetTimeout(IPFetchTimeoutSeconds);
    request->Send();
    co_await request;
    if (!request->Succeeded() || request->ResponseCode() >= 400) co_return;
    const std::string text = request->Text();
    if (IdentifiersAllowed()) LogManager::LogWarning("Country : ", text);
    else LogManager::LogWarning("Country : ");
    LoadIpInfoEnd(text);
    // Only a reply that reads as IP information is kept.
    if (ReadIpInfo(text)) PlayerPrefsSystem::Instance()->SetString(IPInfoKey, text, true);
}

void GameReportManager::LoadIpInfoEnd(const std::string& text) {
    if (text.empty()) return;
    std::shared_ptr<IPInfoData> info = ReadIpInfo(text);
    if (!info) {
        LogManager::LogError("Game Report : the IP information does not read");
        return;
    }
    IPInfo = info;
    Player()->SetCountryCode(info->country);
    if (!usertoken.empty())
        if (SpriteManager* events = SpriteManager::GetSingleton()) events->SendAppActiveEvent(usertoken);
    ThirdInnerSdk::BlockManager::inst()->DoUserReport();
}

// --- record properties ---

bool GameReportManager::HaveNoActionUser() const {
    auto role = Player()->GameRecordRole();
    return !role || role->HaveNoActionUser;
}

void GameReportManager::SetHaveNoActionUser(bool value) {
    Player()->GameRecordRole()->HaveNoActionUser = value;
    Player()->SaveRole();
}

void GameReportManager::SetUserGaid(const std::string& id) {
    Player()->GameRecordRole()->UserGaid = id;
    Player()->SaveRole();
}

std::string GameReportManager::UserChanner() const { return Player()->GameRecordRole()->UserChanner; }

void GameReportManager::SetUserChanner(const std::string& channel) {
    Player()->GameRecordRole()->UserChanner = channel;
    Player()->SaveRole();
}
