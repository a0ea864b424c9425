/*
 * Obtains the remote configuration, starting from the stored copy or built-in defaults. An
 * asynchronous chain then registers defaults, fetches, activates and reads the values into the
 * same data. The end of that chain or the timer, whichever comes first, passes the data to the
 * update check and the message manager and runs the callback, once per Init. An answer that comes
 * after the timer still updates the data and, if marked successful, is stored for a later start.
 */
#include "game/data/remote/GameRemoteConfigManager.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "game/core/JsonUtil.h"
#include "game/core/Version.h"
#include "game/data/remote/RemoteMessageManager.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/shell/DownloadManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/services/analytics/SpriteManager.h"

namespace {

void SendFailedEvent(const std::string& source) {
    if (SpriteManager* analytics = SpriteManager::GetSingleton()) analytics->SendRemoteConfigFailedEvent(source);
}

int ReadInt(const char* key) { return static_cast<int>(sdk::RemoteConfig::GetValue(key).LongValue()); }
std::string ReadText(const char* key) { return sdk::RemoteConfig::GetValue(key).StringValue(); }
bool ReadBool(const char* key) { return sdk::RemoteConfig::GetValue(key).BooleanValue(); }

}  // namespace

void GameRemoteConfigManager::Init(std::function<void()> endCallback) {
    _completeCallback = std::move(endCallback);
    IsLoaded = false;
    _finished = false;
    // Must come before the defaults are built, as they are read from the data it sets.
    LoadLocal();

    // The defaults repeat the loaded values, so a registered key the service does not supply keeps
    // its value. IsLoadSuccess is the exception: it is registered as false even if the stored copy
    // says true, so only the service can mark a load as successful.
    const RemoteConfigData& d = *_data;
    std::map<std::string, sdk::RemoteDefault> defaults{
        {RemoteConfigType::ActiveCheckType, std::int64_t{d.ActiveCheckType}},
        {RemoteConfigType::ActiveCheckValue, std::int64_t{d.ActiveCheckValue}},
        {RemoteConfigType::CheckVersion, d.CheckVersion},
        {RemoteConfigType::DownloadURL, d.DownloadURL},
        {RemoteConfigType::DownloadInfo, d.DownloadInfo},
        {RemoteConfigType::IsForceUpdate, d.IsForceUpdate},
        {RemoteConfigType::IsLoadSuccess, false},
        {RemoteConfigType::MsgGift, d.MsgGift},
        {RemoteConfigType::MsgInfo, d.MsgInfo},
        {RemoteConfigType::MsgTitle, d.MsgTitle},
        {RemoteConfigType::MsgType, std::int64_t{d.MsgType}},
        {RemoteConfigType::MsgUsers, d.MsgUsers},
        {RemoteConfigType::MsgID, std::int64_t{d.MsgID}},
        // Without a default a silent service would read 0 here, and every app version would
        // count as having reached the next one.
        {RemoteConfigType::NextVersion, std::int64_t{d.NextVersion}},
    };
    // The fetch starts from the callback, so that the defaults are in place before anything is
    // read.
    sdk::RemoteConfig::SetDefaultsAsync(defaults, [](const sdk::RemoteConfigResult&) { Instance()->DoLoad(); });

    if (TaskQueueManager* tasks = ManagerMediator::TaskQueueManager()) {
        // Only a fetch that has not finished by then falls back; a finished one is left alone.
        tasks->DelayAction(
            [] {
                auto* self = Instance();
                if (!self->_finished) self->CheckLoadFinish();
            },
            LoadTimeOutSeconds);
    } else {
        // Completion then depends on the asynchronous chain alone.
        LogManager::LogError("GameRemoteConfigManager no TaskQueueManager: no fall-back timer");
    }
}

void GameRemoteConfigManager::LoadLocal() {
    std::string text = PlayerPrefsSystem::Instance()->GetString(DataKey, "");
    std::shared_ptr<RemoteConfigData> stored;
    if (!text.empty()) {
        try {
            stored = JsonUtil::ImportFromJsonContent<RemoteConfigData>(text);
        } catch (const JsonParseError& e) {
            LogManager::LogError("GameRemoteConfigManager cannot read the stored configuration: ", e.what());
        }
    }
    // No stored text, unreadable text and a null parse result all lead to the defaults.
    if (stored) {
        _data = std::move(stored);
        DataType = FromStore;
    } else {
        _data = std::make_shared<RemoteConfigData>();
        DataType = FromDefaults;
    }
}

void GameRemoteConfigManager::SaveLocal() {
    std::string json = JsonUtil::ToJson(*_data);
    PlayerPrefsSystem::Instance()->SetString(DataKey, json, true);
    // The addressees are user tokens: the log names how many, never which.
    RemoteConfigData shown = *_data;
    // Masks a copy, after the real data was stored. Two commas, as in a,b,c, give <3 users>; an
    // empty text and "all" name nobody and stay as they are.
    if (!shown.MsgUsers.empty() && shown.MsgUsers != "all") {
        auto users = std::count(shown.MsgUsers.begin(), shown.MsgUsers.end(), ',') + 1;
        shown.MsgUsers = "<" + std::to_string(users) + " users>";
    }
    LogManager::LogWarning("Remote Config Save : ", JsonUtil::ToJson(shown));
}

void GameRemoteConfigManager::DoLoad() { FetchDataAsync(); }

void GameRemoteConfigManager::FetchDataAsync() {
    sdk::RemoteConfig::FetchAsync(std::chrono::seconds(0),
                                  [](const sdk::RemoteConfigResult& task) { Instance()->FetchComplete(task); });
}

void GameRemoteConfigManager::FetchComplete(const sdk::RemoteConfigResult&) {
    // A failed fetch is activated too: the reads then give the registered defaults.
    sdk::RemoteConfig::ActivateAsync([](const sdk::RemoteConfigResult& task) { Instance()->ActiveComplete(task); });
}

void GameRemoteConfigManager::ActiveComplete(const sdk::RemoteConfigResult&) {
    // The fields are overwritten in place even after a failed fetch.
    RemoteConfigData& d = *_data;
    d.ActiveCheckType = ReadInt(RemoteConfigType::ActiveCheckType);
    d.ActiveCheckValue = ReadInt(RemoteConfigType::ActiveCheckValue);
    d.MsgType = ReadInt(RemoteConfigType::MsgType);
    d.MsgID = ReadInt(RemoteConfigType::MsgID);
    d.NextVersion = ReadInt(RemoteConfigType::NextVersion);
    d.AutoShowLang = ReadInt(RemoteConfigType::AutoShowLang);
    d.CheckVersion = ReadText(RemoteConfigType::CheckVersion);
    d.DownloadURL = ReadText(RemoteConfigType::DownloadURL);
    d.DownloadInfo = ReadText(RemoteConfigType::DownloadInfo);
    d.MsgGift = ReadText(RemoteConfigType::MsgGift);
    d.MsgInfo = ReadText(RemoteConfigType::MsgInfo);
    d.MsgTitle = ReadText(RemoteConfigType::MsgTitle);
    d.MsgUsers = ReadText(RemoteConfigType::MsgUsers);
    d.IsForceUpdate = ReadBool(RemoteConfigType::IsForceUpdate);
    d.IsLoadSuccess = ReadBool(RemoteConfigType::IsLoadSuccess);

    // Type 6 takes its span from LTVTime, counted in minutes; other types get a fixed one.
    CheckTime = d.ActiveCheckType == 6 ? TimeSpan(LTVTime * TimeSpan::TicksPerMinute) : TimeSpan(2, 0, 0);
    // Set before the call below, which would otherwise report a timeout.
    IsLoaded = true;
    CheckLoadFinish();
}

void GameRemoteConfigManager::CheckLoadFinish() {
    // Can run twice in one load, from the timer and again when the values arrive. The first branch
    // is the timer's case; the last means the values were read but the service did not mark them
    // as successful.
    if (!IsLoaded) {
        SendFailedEvent("TimeOut");
    } else if (_data->IsLoadSuccess) {
        DataType = FromService;
        SaveLocal();
    } else {
        // DataType still holds what LoadLocal chose unless a service load has replaced it, so it
        // tells which fallback is in use.
        SendFailedEvent(DataType == FromStore ? "UseLocal" : "UseDefault");
    }
    LogManager::LogWarning("Remote Config Type ", DataType);

    // A late answer has been saved or reported above, but must not start the update check or the
    // callback a second time.
    if (_finished) return;
    // Set before the calls below, so that a nested call from one of them cannot deliver twice.
    _finished = true;
    const RemoteConfigData& d = *_data;
    DownloadManager::CheckRenewInstall({d.IsForceUpdate, d.CheckVersion, d.DownloadInfo, d.DownloadURL});
    RemoteMessageManager::Instance()->Init(*_data);
    // Runs last, when the update check and the message manager have already been given the data.
    if (_completeCallback) _completeCallback();
}

bool GameRemoteConfigManager::CheckNextVersion() const {
    // Reaching the number is enough: with NextVersion 120, versions 120 and 121 give true and 119
    // gives false.
    return Version::GetVersionNum(Version::GetAppVersion()) >= _data->NextVersion;
}
