#include "game/services/userreport/BlockManager.h"

#include <bitset>

#include "engine/Application.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "game/core/StringUtils.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/data/save/RoleSetting.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameItem.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/analytics/AnalyticsTool.h"
#include "game/services/report/GameReportManager.h"
#include "game/services/userreport/HalvexUtils.h"
#include "game/services/userreport/ZorrelHttp.h"
#include "toolkit/Message.h"

namespace ThirdInnerSdk {
namespace {

using Base::HalvexUtils;

bool IdentifiersAllowed() { return LogManager::Instance()->IdentifiersAllowed(); }

std::string AnalyticsKey() {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    auto constants = configs ? configs->GetConfig<GameConstantsConfig>() : nullptr;
    return constants ? constants->ANALYTICS_KEY : std::string();
}

}  // namespace

std::int32_t BasePostInfo::CurrentVersion() {
    std::string digits = engine::Application::Version();
    std::erase(digits, '.');
    return StringUtils::ToInt(digits);
}

std::optional<PostUserInfo> PostUserInfo::ReadData() {
    const std::string text = PlayerPrefsSystem::Instance()->GetString(Key, "");
    if (text.empty()) return std::nullopt;
    PostUserInfo record;
    std::string error;
    if (!engine::JsonRecord::TryFromJson(text, record, error)) {
        engine::Log::Error(std::string(Key) + " does not read (" + error + "); a new report record starts");
        return std::nullopt;
    }
    return record;
}

void PostUserInfo::SaveData() { PlayerPrefsSystem::Instance()->SetString(Key, engine::JsonRecord::ToJson(*this), true); }

// The HTTP component is made at the first request, so reading the tags makes no scene object.
BlockManager::BlockManager() = default;

ZorrelHttp* BlockManager::Http() {
    if (!_zorrelHttp) {
        _zorrelHttp = ZorrelHttp::GetSingleton();
        _zorrelHttp->Init();
    }
    return _zorrelHttp.Get();
}

std::shared_ptr<ZorrelUserData> BlockManager::UserData() {
    if (!_userData) _userData = std::make_shared<ZorrelUserData>();
    return _userData;
}

void BlockManager::Init() {
    if (isInited) return;
    LogManager::LogWarning("BlockManager init called");
    Message::AddListener(OPERATION::USER_REPORT, Halvex::MessageListener::Bind(this, &BlockManager::OnUserReport));
    _userData = ZorrelUserData::ReadData();
    isInited = true;
}

void BlockManager::DoUserReport() {
    const auto& ipInfo = GameReportManager::Instance()->IPInfo;
    if (IdentifiersAllowed()) {
        LogManager::LogWarning("DoUserReport: IPInfo =", ipInfo ? engine::JsonRecord::ToJson(*ipInfo) : std::string());
    } else {
        LogManager::LogWarning("DoUserReport: IPInfo =");
    }
    if (!ipInfo) return;
    const std::string gaid = HalvexUtils::GetPhoneId();
    LogManager::LogWarning("DoUserReport: Gaid =", IdentifiersAllowed() ? gaid : std::string());
    if (gaid.empty()) return;
    PostUserInfo record = CreatePostUser();
    SendHttpPost(OPERATION::USER_REPORT, record, false);
}

PostUserInfo BlockManager::CreatePostUser() {
    std::optional<PostUserInfo> stored = PostUserInfo::ReadData();
    if (!stored) {
        stored.emplace();
        stored->appCode = AnalyticsKey();
        stored->pkgName = engine::Application::Identifier();
        stored->gaid = stored->token = HalvexUtils::GetPhoneId();
    }
    PostUserInfo& record = *stored;
    PlayerModel* player = PlayerModel::Instance();
    record.country = player->CountryCode();
    record.level = player->Level();
    record.coin = player->GetItemCnt(GameItem::Coin);
    record.star = player->GetItemCnt(GameItem::Star);
    record.language = MatchModel::Instance()->Language;
    record.appName = AppName;
    record.isPurchase = player->IsRecharge() > 0;
    if (const auto& ipInfo = GameReportManager::Instance()->IPInfo) {
        record.ip = ipInfo->ip;
        record.city = ipInfo->city;
        record.region = ipInfo->region;
    }
    record.SaveData();
    LogManager::LogWarning("id3: ", IdentifiersAllowed() ? record.gaid : std::string());
    return record;
}

void BlockManager::PostText(OPERATION op, const std::string& text) {
    if (ZorrelHttp* http = Http()) http->SendPost(op, text);
}

void BlockManager::OnUserReport(const std::any& payload) {
    engine::Log::Warning("OnUserReport ");
    const auto* record = std::any_cast<ResponseUserReport>(&payload);
    if (!record) return;
    UserTagInfo = *record;
    const auto code = record->st_client_strategy_code;
    std::string base2 = std::bitset<64>(static_cast<std::uint64_t>(code)).to_string();
    base2.erase(0, std::min(base2.find('1'), base2.size() - 1));
    LogManager::LogWarning("OnUserReport response seed = ", record->st_user_seed, ", code = ", std::to_string(code),
                           ", base2 = ", base2);
    PlayerModel::Instance()->SetRechargeTotal(record->payTotal);
}

std::string BlockManager::GetUserChannel() const {
    const std::string channel = PlayerModel::Instance()->GameRecordRole()->UserChanner;
    return channel.empty() ? "default" : channel;
}

bool BlockManager::CheckUserTagByBit(int bitindex) const {
    if (!UserTagInfo) return false;
    const int shift = bitindex <= 1 ? 0 : bitindex - 1;
    // Bit 64 is the sign bit, which "above 0" never counts; past it there are no bits.
    if (shift >= 63) return false;
    return (UserTagInfo->st_client_strategy_code & (std::int64_t{1} << shift)) > 0;
}

bool BlockManager::CheckIsADUser() const { return !UserTagInfo || UserTagInfo->st_adorpay != "pay"; }

bool BlockManager::IsTypeNone() const { return !SpreadInfo || SpreadInfo->redType == 0; }

std::string BlockManager::GetTimeStr(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

void BlockManager::DoUserSpread() {
    PostSpreadInfo record;
    SendHttpPost(OPERATION::PERFORM_USER_SPREAD, record, false);
}

void BlockManager::OnUserSpread(const std::any& payload) {
    engine::Log::Warning("OnUserSpread ");
    if (!payload.has_value()) return;
    const auto* spread = std::any_cast<ResponseSpreadInfo>(&payload);
    SpreadInfo = spread ? std::optional<ResponseSpreadInfo>(*spread) : std::nullopt;
    if (!SpreadInfo) {
        UserData();
        return;
    }
    LogManager::LogWarning("OnUserSpread ", std::to_string(SpreadInfo->redType), ", ", SpreadInfo->userChannel);
    if (SpreadInfo->redType != 0) return;
    if (SpreadCount <= 0) return;
    --SpreadCount;
    if (TaskQueueManager* timers = ManagerMediator::TaskQueueManager())
        timers->DelayAction([] { BlockManager::inst()->DoUserSpread(); }, SpreadRetrySeconds);
}

void BlockManager::OnStartUser(const std::any& settings) {
    const auto* account = std::any_cast<UserAccountSettings>(&settings);
    if (!account) return;
    UserData()->SetAccount(*account);
    UserSetting::SetToken(account->token);
    isLogin = true;
    // Only put into the shared table; nothing is sent.
    if (account->newUser) AnalyticsTool::inst.GetTempDic()["user_token"] = account->token;
}

}  // namespace ThirdInnerSdk
