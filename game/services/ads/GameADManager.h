#pragma once
// The game's ad layer: one loaded ad of each format (interstitial, rewarded video, banner,
// the two native ad variants, app-open), shown on request with a source text that names the
// ad point. Failed loads retry after 2^min(6, n) seconds; the banner keeps out of the way of
// the native ad and of ad removal; every ad event goes to analytics. The screens reach it
// through GameModel's ad entry points.
//
// The native SDK answers on a thread of its own; its bridge hands every callback to the main
// thread, so all of this runs on the main thread.
#include <functional>
#include <string>

#include "game/core/Singleton.h"
#include "game/services/ads/AdReportInfo.h"
#include "game/services/ads/ZqAdType.h"

namespace com::quenn::game {

class GameADManager : public Singleton<GameADManager> {
public:
    using Action = std::function<void()>;

    static constexpr const char* LoadStatusLoading = "Loading";
    static constexpr const char* LoadStatusSuccess = "LoadSuccess";
    static constexpr const char* LoadStatusError = "LoadFailed";
    // How long IsADShowing outlasts the end of a full-screen ad.
    static constexpr float HideAdShowingDelay = 0.5f;
    static constexpr int MaxMRECRetries = 5;

    // Start and loads.
    void InitSDK(const std::string& userId);
    void onInitFinish(bool success);
    void LoadInterstitial();
    void LoadRewardedAd(bool force);
    void loadVideo() { LoadRewardedAd(false); }
    void loadBannerAd();
    void LoadAppOpenAds();
    void LoadMRECAds(const std::string& layoutName, ZqSDK::ZqAdType adType, bool showWhenLoaded);
    void AutoReloadMREC();
    void LoadLangEnd();

    // Queries.
    bool isVideoReady() const;
    bool readyInterstitialAd() const;
    bool readyBannerAd() const;

    // Shows.
    void showVideo(const std::string& source, Action success, Action fail);
    void showInterstitialAdNow(Action success, const std::string& source);
    void showBannerAd(const std::string& source);
    void hideBannerAd();
    void ShowMREC(const std::string& layoutName, ZqSDK::ZqAdType adType, const std::string& source);
    void CloseCurrentMRECAd();
    void ShowAppOpen(const std::string& source);

    // Support.
    static float RetryDelaySeconds(int attempt);
    void DelayCall(int attempt, Action action);
    void HideAdShowing();
    void SendDataReport(const std::string& source, const std::string& action, const std::string& format,
                        const std::string& unitId, const ZqSDK::AdInfo& adInfo);

    ZqSDK::AdInfo BannerInfo;
    std::string BannerAdUnitId;
    std::string BannerAdListName;
    bool IsADShowing = false;
    Action videoSuccessFunc;
    Action videoFailFunc;
    Action interstitalSuccessFunc;
    std::string VideoLoadStatus;
    std::string VideoLoadErrorInfo;
    std::string videoSource;
    int NeedReloadTimes = 0;
    int retryAttemptVideo = 0;
    int retrayBanner = 0;
    int retryAttempt = 0;
    int retryAttemptAppOpen = 0;
    int retryAttemptMREC = 0;
    std::string bannerSource;
    std::string interSource;
    std::string AppOpenSource;
    std::string MRECSource;
    std::string InterLoadStatus;
    std::string InterLoadErrorInfo;
    bool needShowAppOpenWhenLoaded = true;
    std::string MRECType;
    ZqSDK::ZqAdType MRECAdType = static_cast<ZqSDK::ZqAdType>(0);
    bool MrecShowWhenLoaded = false;
    bool MrecLangIsShowing = false;  // the language screen's native ad is showing
    bool isNativeShowing = false;
    bool MrecIsClicked = false;      // that ad was clicked

private:
    friend class Singleton<GameADManager>;
    GameADManager() = default;

    ZqSDK::CustomData SignedData() const;
    void RewardStep();
    // The end of a shown interstitial, closed or failed: the follow-up once, the reloads.
    void InterstitialEnd();

    // Interstitial.
    void OnInterstitialAdLoaded(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnInterstitialAdLoadFailed(const std::string& listName, const std::string& unitId, const std::string& error);
    void OnInterstitialAdDisplayedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnInterstitialAdDisplayFailedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info,
                                            const std::string& error);
    void OnInterstitialAdClickedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnInterstitialAdHiddenEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info,
                                     bool rewarded);
    // Rewarded video.
    void OnRewardedAdLoadedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void onRewardAdLoadFailed(const std::string& listName, const std::string& unitId, const std::string& error);
    void OnRewardedAdDisplayedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnRewardedAdShowFailedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info,
                                     const std::string& error);
    void OnRewardedAdClickedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnRewardedAdHiddenEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info,
                                 bool rewarded);
    void OnRewardedAdReceivedRewardEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    // Banner.
    void OnBannerAdLoaded(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnBannerAdLoadFailed(const std::string& listName, const std::string& unitId, const std::string& error);
    void OnBannerAdClickedEvent(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    // Native ad.
    void OnMRECAdLoaded(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnMRECAdLoadStart(const std::string& listName, const std::string& unitId);
    void OnMRECAdLoadFailed(const std::string& listName, const std::string& unitId, const std::string& error);
    void OnMRECAdShow(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnMRECAdClick(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnMRECAdClose(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info, bool rewarded);
    // App-open ad.
    void OnAppOpenAdLoaded(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnAppOpenAdLoadFailed(const std::string& listName, const std::string& unitId, const std::string& error);
    void OnAppOpenAdShow(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnAppOpenAdClick(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info);
    void OnAppOpenAdClose(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info, bool rewarded);
};

}  // namespace com::quenn::game
