/*
 * Routes ad requests to the SDK and the SDK's events back to the callers' callbacks. Init starts
 * the SDK, and its completion fills the map with one registered client per ad type; requests then
 * look up their client there. A client stores the callbacks first and calls ZqApi second, and each
 * later event is logged and handed to the matching stored callback. Load and show keep separate
 * sets of callbacks, so a new load leaves those of a running show in place.
 */
#include "game/services/ads/AdHelper.h"

#include "game/frame/log/LogManager.h"
#include "toolkit/Loom.h"

namespace ZqSDK {
namespace {

// A null info is logged as empty text, so the event handlers can pass on what they got without a
// test.
std::string InfoText(const AdInfo& info) { return info ? info->ToString() : std::string(); }

}  // namespace

// The client must already be owned by a shared_ptr here, otherwise weak_from_this gives an empty
// reference. The weak reference also keeps client and proxy from owning each other in a cycle.
void AdClient::Register() {
    _proxy = std::make_shared<ADListener>(weak_from_this());
    ZqApi::SetAdListener(adType, _proxy);
}

void AdClient::Load(LoadedCallback onLoaded, LoadStartCallback onLoadeStart, LoadFailedCallback onLoadFailed,
                    const CustomData& customData) {
    // All three are replaced, also by empty ones, so no callback of an earlier load stays behind.
    // They are set before the SDK call so that an event raised during it finds them.
    _onLoaded = std::move(onLoaded);
    _onLoadeStart = std::move(onLoadeStart);
    _onLoadFailed = std::move(onLoadFailed);
    if (ZqApi::HasSupportAdType(adType)) {
        ZqApi::Load(adType, customData);
    } else if (_onLoadFailed) {
        // An unsupported type fails at once, inside this call: the type name stands in for the
        // list name and "none" for the unit id.
        const std::string name = TypeName(adType);
        _onLoadFailed(name, "none", name + " not support");
    }
}

// Availability is not checked here; a caller that needs to know asks IsAvabile first. As in Load,
// the callbacks are in place before the SDK is called.
void AdClient::Show(CloseCallback onClose, InfoCallback onShow, ShowFailedCallback onShowFailed, InfoCallback onClick,
                    InfoCallback onReward) {
    _onClose = std::move(onClose);
    _onShow = std::move(onShow);
    _onShowFailed = std::move(onShowFailed);
    _onClick = std::move(onClick);
    _onReward = std::move(onReward);
    ZqApi::Show(adType);
}

void AdClient::OnAdGroupLoadStart(const std::string& listName, const std::string& unitId) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnAdLoadStart:{2}", TypeName(adType), listName, unitId);
    if (_onLoadeStart) _onLoadeStart(listName, unitId);
}

void AdClient::OnAdLoad(const std::string& listName, const std::string& unitId, AdInfo adInfo) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnAdLoad:{2}", TypeName(adType), listName, unitId);
    if (_onLoaded) _onLoaded(listName, unitId, adInfo);
}

void AdClient::OnAdFail(const std::string& listName, const std::string& unitId, const std::string& errorMsg) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnAdFail:{2} error: {3}", TypeName(adType), listName, unitId, errorMsg);
    if (_onLoadFailed) _onLoadFailed(listName, unitId, errorMsg);
}

void AdClient::OnAdImpression(const std::string& listName, const std::string& unitId, AdInfo adInfo) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnAdImpression:{2},adInfoStr:{3}", TypeName(adType), listName, unitId,
                          InfoText(adInfo));
    if (_onShow) _onShow(listName, unitId, adInfo);
}

void AdClient::OnAdImpressionFaild(const std::string& listName, const std::string& unitId, AdInfo adInfo,
                                   const std::string& errorMsg) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnAdImpressionFaild:{2},adInfoStr:{3}", TypeName(adType), listName,
                          unitId, InfoText(adInfo));
    if (_onShowFailed) _onShowFailed(listName, unitId, adInfo, errorMsg);
}

void AdClient::OnAdClick(const std::string& listName, const std::string& unitId, AdInfo adInfo) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnAdClick:{2},adInfoStr:{3}", TypeName(adType), listName, unitId,
                          InfoText(adInfo));
    if (_onClick) _onClick(listName, unitId, adInfo);
}

// The close event carries its own isRewarded flag, apart from OnReward, which has a separate
// callback; neither handler looks at the other.
void AdClient::OnAdClose(const std::string& listName, const std::string& unitId, AdInfo adInfo, bool isRewarded) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnAdClose:{2} ,adInfoStr:{3}", TypeName(adType), listName, unitId,
                          InfoText(adInfo));
    if (_onClose) _onClose(listName, unitId, adInfo, isRewarded);
}

void AdClient::OnReward(const std::string& listName, const std::string& unitId, AdInfo adInfo) {
    LogManager::LogFormat("AdClent [{0}][{1}] OnReward:{2}", TypeName(adType), listName, unitId);
    if (_onReward) _onReward(listName, unitId, adInfo);
}

void AdHelper::Init(std::function<void(bool)> onFinish, const std::string& customConfig, const std::string& userId) {
    // The callbacks reach the main thread through the queue; it must exist before they come.
    Halvex::Loom::Current();
    ZqApi::SetLogEnable(false);
    // The start may be reported after this component has ended, so the lambda holds a handle and
    // asks it again instead of keeping a raw this.
    engine::Ref<AdHelper> self(this);
    ZqApi::Init(
        [self, onFinish = std::move(onFinish)](bool success) {
            if (AdHelper* helper = self.Get()) {
                // Clients are made whatever the success flag says. A second start report puts new
                // clients in place of the old ones under the same types.
                for (ZqAdType type : EnumTableOf<ZqAdType>().Values()) {
                    auto client = std::make_shared<AdClient>(type);
                    client->Register();
                    helper->AdClents[type] = std::move(client);
                }
            }
            // Called after the map is filled, so onFinish can load an ad straight away. It is
            // called even when the helper is gone.
            if (onFinish) onFinish(success);
        },
        customConfig, userId);
}

// Uses find because operator[] would add a null client for an unknown type. The map keeps
// ownership, so the pointer is good only while its entry stays.
AdClient* AdHelper::ClientOf(ZqAdType adType) const {
    auto it = AdClents.find(adType);
    return it == AdClents.end() ? nullptr : it->second.get();
}

bool AdHelper::IsAvabile(ZqAdType adType) const {
    const AdClient* client = ClientOf(adType);
    return client && client->IsAvabile();
}

void AdHelper::Load(ZqAdType adType, LoadedCallback onLoaded, LoadStartCallback onLoadeStart,
                    LoadFailedCallback onLoadFailed, const CustomData& customData) {
    // Without a client the callbacks are dropped uncalled, onLoadFailed included; this differs
    // from an unsupported type, which the client does report.
    if (AdClient* client = ClientOf(adType))
        client->Load(std::move(onLoaded), std::move(onLoadeStart), std::move(onLoadFailed), customData);
}

void AdHelper::Show(ZqAdType adType, CloseCallback onClose, InfoCallback onShow, ShowFailedCallback onShowFailed,
                    InfoCallback onClick, InfoCallback onReward) {
    if (AdClient* client = ClientOf(adType))
        client->Show(std::move(onClose), std::move(onShow), std::move(onShowFailed), std::move(onClick),
                     std::move(onReward));
}

void AdHelper::Close(ZqAdType adType) {
    if (AdClient* client = ClientOf(adType)) client->Close();
}

void AdHelper::OnApplicationPause(bool paused) {
    if (paused) ZqApi::OnPause();
    else ZqApi::OnResume();
}

}  // namespace ZqSDK
