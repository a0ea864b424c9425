#pragma once
// Fetches the remote values once per start, keeps the last good set in the key-value store
// and falls back to it, or to the built-in defaults, when the service fails or stays silent.
// The end (forced-update check, the message to players, the end callback) runs once per
// Init: when the values are activated, or when the 60 s fall-back fires first. A later answer
// still applies its values and stores them when they are good.
#include <functional>
#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "game/data/remote/RemoteConfigData.h"
#include "game/frame/time/TimeSpan.h"
#include "platform/sdk/RemoteConfig.h"

class GameRemoteConfigManager : public Singleton<GameRemoteConfigManager> {
public:
    static constexpr const char* DataKey = "RemoteConfig";
    static constexpr float LoadTimeOutSeconds = 60.0f;

    // DataType values.
    static constexpr int FromStore = 1;
    static constexpr int FromDefaults = 2;
    static constexpr int FromService = 3;

    void Init(std::function<void()> endCallback);
    const RemoteConfigData& RemoteData() const { return *_data; }

    void LoadLocal();
    void SaveLocal();
    // A fetch as Init starts it after the defaults.
    void DoLoad();
    void FetchDataAsync();
    void FetchComplete(const sdk::RemoteConfigResult& task);
    void ActiveComplete(const sdk::RemoteConfigResult& task);
    void CheckLoadFinish();

    // The app's version number has reached NextVersion.
    bool CheckNextVersion() const;

    bool IsLoaded = false;
    std::string LTVCheckInfo;
    double LTVValue = 0;
    int LTVCount = 0;
    int LTVTime = 0;  // minutes
    TimeSpan CheckTime;
    int DataType = 0;

private:
    std::shared_ptr<RemoteConfigData> _data = std::make_shared<RemoteConfigData>();
    std::function<void()> _completeCallback;
    // The end of this Init has run.
    bool _finished = false;
};
