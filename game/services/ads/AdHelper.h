#pragma once
// The facade of the native ad bridge: one client per ad type, made when the SDK reports its
// start, each holding the callbacks of its type's last load and last show. Before the start
// every query answers false and every load, show and close does nothing. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/services/ads/ZqApi.h"
#include "toolkit/Singleton.h"

namespace ZqSDK {

using LoadedCallback = std::function<void(const std::string&, const std::string&, AdInfo)>;
using LoadStartCallback = std::function<void(const std::string&, const std::string&)>;
using LoadFailedCallback = std::function<void(const std::string&, const std::string&, const std::string&)>;
using CloseCallback = std::function<void(const std::string&, const std::string&, AdInfo, bool)>;
using InfoCallback = std::function<void(const std::string&, const std::string&, AdInfo)>;
using ShowFailedCallback = std::function<void(const std::string&, const std::string&, AdInfo, const std::string&)>;

class AdClient : public IAdListener, public std::enable_shared_from_this<AdClient> {
public:
    explicit AdClient(ZqAdType type) : adType(type) {}
    // Registers a listener proxy for the type with the SDK.
    void Register();

    void Load(LoadedCallback onLoaded, LoadStartCallback onLoadeStart, LoadFailedCallback onLoadFailed,
              const CustomData& customData);
    void Show(CloseCallback onClose, InfoCallback onShow, ShowFailedCallback onShowFailed, InfoCallback onClick,
              InfoCallback onReward);
    void Close() { ZqApi::Close(adType); }
    bool IsAvabile() const { return ZqApi::IsAvaiable(adType); }

    void OnAdGroupLoadStart(const std::string& listName, const std::string& unitId) override;
    void OnAdLoad(const std::string& listName, const std::string& unitId, AdInfo adInfo) override;
    void OnAdFail(const std::string& listName, const std::string& unitId, const std::string& errorMsg) override;
    void OnAdImpression(const std::string& listName, const std::string& unitId, AdInfo adInfo) override;
    void OnAdClick(const std::string& listName, const std::string& unitId, AdInfo adInfo) override;
    void OnAdClose(const std::string& listName, const std::string& unitId, AdInfo adInfo, bool isRewarded) override;
    void OnReward(const std::string& listName, const std::string& unitId, AdInfo adInfo) override;
    void OnAdImpressionFaild(const std::string& listName, const std::string& unitId, AdInfo adInfo,
                             const std::string& errorMsg) override;

    CloseCallback _onClose;
    InfoCallback _onReward;
    LoadFailedCallback _onLoadFailed;
    InfoCallback _onShow;
    ShowFailedCallback _onShowFailed;
    InfoCallback _onClick;
    LoadedCallback _onLoaded;
    LoadStartCallback _onLoadeStart;
    ZqAdType adType;

private:
    std::shared_ptr<ADListener> _proxy;  // the SDK holds it too
};

class AdHelper : public Halvex::ComponentSingleton<AdHelper> {
public:
    void Init(std::function<void(bool)> onFinish, const std::string& customConfig, const std::string& userId);
    bool IsAvabile(ZqAdType adType) const;
    void Load(ZqAdType adType, LoadedCallback onLoaded, LoadStartCallback onLoadeStart, LoadFailedCallback onLoadFailed,
              const CustomData& customData);
    void Show(ZqAdType adType, CloseCallback onClose, InfoCallback onShow, ShowFailedCallback onShowFailed,
              InfoCallback onClick, InfoCallback onReward);
    void Close(ZqAdType adType);

    std::map<ZqAdType, std::shared_ptr<AdClient>> AdClents;

protected:
    void OnApplicationPause(bool paused) override;

private:
    AdClient* ClientOf(ZqAdType adType) const;
};

}  // namespace ZqSDK
