#pragma once
// The static Java calls of the native ad SDK and its two callback proxies. The SDK calls the
// proxies on a thread of its own; they hand every callback to the main thread (Loom) in
// arrival order, so that the clients and the ad layer behind them run on the main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/NativeBridge.h"
#include "game/core/Singleton.h"
#include "game/services/ads/AdReportInfo.h"
#include "game/services/ads/ZqAdType.h"

namespace ZqSDK {

// What the ad SDK reports for one ad type; the client implements it.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnAdGroupLoadStart(const std::string& listName, const std::string& unitId) = 0;
    virtual void OnAdLoad(const std::string& listName, const std::string& unitId, AdInfo adInfo) = 0;
    virtual void OnAdFail(const std::string& listName, const std::string& unitId, const std::string& errorMsg) = 0;
    virtual void OnAdImpression(const std::string& listName, const std::string& unitId, AdInfo adInfo) = 0;
    virtual void OnAdClick(const std::string& listName, const std::string& unitId, AdInfo adInfo) = 0;
    virtual void OnAdClose(const std::string& listName, const std::string& unitId, AdInfo adInfo, bool isRewarded) = 0;
    virtual void OnReward(const std::string& listName, const std::string& unitId, AdInfo adInfo) = 0;
    virtual void OnAdImpressionFaild(const std::string& listName, const std::string& unitId, AdInfo adInfo,
                                     const std::string& errorMsg) = 0;
};

class ADListener : public engine::JavaProxy {
public:
    static constexpr const char* InterfaceName = "t.sdk.api.IZqAdListener";
    explicit ADListener(std::weak_ptr<IAdListener> listener);
    std::weak_ptr<IAdListener> listener;
};

class InitListener : public engine::JavaProxy {
public:
    static constexpr const char* InterfaceName = "t.sdk.zq.ad.InitListener";
    explicit InitListener(std::function<void(bool)> action);
    std::function<void(bool)> action;
};

class ZqApi : public SimpleSingleton<ZqApi> {
public:
    static constexpr const char* ClassName = "t.sdk.api.ZqApi";

    static void SetLogEnable(bool enable);
    static void Init(std::function<void(bool)> onFinish, const std::string& customConfig, const std::string& userId);
    static void SetAdListener(ZqAdType adType, std::shared_ptr<ADListener> listener);
    static void Load(ZqAdType adType, const CustomData& customData);
    static void Show(ZqAdType adType);
    static void Close(ZqAdType adType);
    static bool IsAvaiable(ZqAdType adType);
    static bool HasSupportAdType(ZqAdType adType);
    static void OnPause();
    static void OnResume();
    static std::string GetUserType();
    static void initCustomMap(const std::map<std::string, std::string>& map);
    static void IntegrationChecking(const std::string& mediation);
    static double GetPrice(ZqAdType adType);
    // Makes no Java call.
    static void GetIDFAPremission(const std::function<void()>& onFinish);

    engine::JavaClass api{ClassName};
    engine::JavaObject mContext;

private:
    friend class SimpleSingleton<ZqApi>;
    ZqApi();
};

}  // namespace ZqSDK
