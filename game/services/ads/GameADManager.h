#pragma once
// The game's ad layer: one loaded ad of each format, shown on request with a source text that
// names the ad point. The screens reach it through GameModel's ad entry points.
//
// Until the native ad bridge is started nothing is ever loaded: the ready queries answer false
// and every show request is a miss, answered as a miss is (a video's fail callback runs, an
// interstitial's success callback stays stored and unrun).
#include <functional>
#include <string>

#include "game/core/Singleton.h"
#include "game/services/ads/ZqAdType.h"

namespace com::quenn::game {

class GameADManager : public Singleton<GameADManager> {
public:
    using Action = std::function<void()>;

    static constexpr const char* LoadStatusLoading = "Loading";
    static constexpr const char* LoadStatusSuccess = "LoadSuccess";
    static constexpr const char* LoadStatusError = "LoadFailed";

    bool isVideoReady() const;
    bool readyInterstitialAd() const;
    bool readyBannerAd() const;

    void showVideo(const std::string& source, Action success, Action fail);
    void showInterstitialAdNow(Action success, const std::string& source);
    void hideBannerAd();
    void ShowMREC(const std::string& layoutName, ZqSDK::ZqAdType adType, const std::string& source);
    void CloseCurrentMRECAd();

    bool IsADShowing = false;
    Action videoSuccessFunc;
    Action videoFailFunc;
    Action interstitalSuccessFunc;
    std::string VideoLoadStatus;
    std::string videoSource;
    int NeedReloadTimes = 0;
    std::string interSource;
    std::string InterLoadStatus;
    std::string MRECSource;
    std::string MRECType;
    ZqSDK::ZqAdType MRECAdType = static_cast<ZqSDK::ZqAdType>(0);
    bool MrecShowWhenLoaded = false;
    bool MrecLangIsShowing = false;  // the language screen's native ad is showing
    bool isNativeShowing = false;
    bool MrecIsClicked = false;      // that ad was clicked
};

}  // namespace com::quenn::game
