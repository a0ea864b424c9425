/*
 * Runs the cycle of load, show, report and reload through AdHelper, with member functions bound as
 * its callbacks. InitSDK starts it, and onInitFinish sends the first loads. A show request keeps
 * its source text, and for video and interstitial its follow-up, in fields that the later events
 * read; a new request of that format overwrites them. The end of a video, interstitial or app-open
 * ad leads to a reload, and failed loads come back through DelayCall. IsADShowing holds the
 * app-open ad back around video and interstitial, and isNativeShowing holds the banner back around
 * the native ad.
 */
#include "game/meta/shop/ShopManager.h"
#include "game/services/ads/GameADManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/SystemInfo.h"
#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/analytics/AnalyticsTool.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace com::quenn::game {
namespace {

using ZqSDK::AdHelper;
using ZqSDK::ZqAdType;

// Asked afresh at each use and not kept here, so a purchase counts from the next ad decision on.
bool RemoveADOwned() { return ShopManager::Instance()->IsBuyRemoveAD(); }

// Gives the shortest text that reads back as the same double, with a point whatever the locale:
// 0.25 becomes "0.25" and 0.00001 becomes "1e-05". to_chars writes no terminating zero, so the
// string is built from the two pointers.
std::string NumberText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A missing field becomes empty text, so the report still carries its key.
std::string Or(const std::optional<std::string>& text) { return text.value_or(""); }

// The format part of a native ad event: the served format, "MREC" when the SDK sent none.
std::string NativeFormat(const ZqSDK::AdInfo& info) {
    return info && info->adFormat && !info->adFormat->empty() ? *info->adFormat : std::string("MREC");
}

}  // namespace

// --- start and loads ---

void GameADManager::InitSDK(const std::string& userId) {
    // AdConfig is read once, here, so the remote data must be in place before InitSDK runs.
    const std::string& config = GameRemoteConfigManager::Instance()->RemoteData().AdConfig;
    AdHelper::Instance()->Init(std::bind_front(&GameADManager::onInitFinish, this), config, userId);
}

// The result is ignored: the loads go out after a failed init too, and their own failures then
// drive the retries. With the language already chosen there is no language ad to wait for, so
// LoadLangEnd runs at once; otherwise the outcome of the "mrec_lang" load calls it. The app-open
// ad is not among these loads.
void GameADManager::onInitFinish(bool /*success*/) {
    if (PlayerModel::Instance()->GameRecordRole()->HaveSetLang) {
        LoadMRECAds("mrec_mini_dark", ZqAdType::MREC_Main, false);
        LoadLangEnd();
    } else {
        LoadMRECAds("mrec_lang", ZqAdType::MREC_Lang, false);
    }
    LoadInterstitial();
    LoadRewardedAd(false);
    loadBannerAd();
}

// Sends LoadLangADFinish once, however many native loads finish or fail. The flag is set before
// the message, so a listener that leads back here does not send it again.
void GameADManager::LoadLangEnd() {
    GameModel* game = GameModel::Instance();
    if (game->IsLoadLangAdFinish) return;
    game->IsLoadLangAdFinish = true;
    Message::Send(MsgType::LoadLangADFinish);
}

// The device ID travels as the user id and the sign as the custom data. LoadMRECAds builds its own
// pair instead, with the layout name in the second field.
ZqSDK::CustomData GameADManager::SignedData() const {
    GameModel* game = GameModel::Instance();
    return {game->DeviceID, game->GetSign()};
}

void GameADManager::LoadInterstitial() {
    // Overwritten even while an older ad is still ready. The status feeds the reports and the
    // reload choice in showInterstitialAdNow; readiness itself is asked of AdHelper.
    InterLoadStatus = LoadStatusLoading;
    AdHelper::Instance()->Load(ZqAdType::Interstitial, std::bind_front(&GameADManager::OnInterstitialAdLoaded, this),
                               nullptr, std::bind_front(&GameADManager::OnInterstitialAdLoadFailed, this),
                               SignedData());
}

void GameADManager::LoadRewardedAd(bool /*force*/) {
    // A reload asked for while a video is still ready keeps the old status, so reports do not call
    // a ready format "Loading". The argument changes nothing.
    if (!isVideoReady()) VideoLoadStatus = LoadStatusLoading;
    AdHelper::Instance()->Load(ZqAdType::Reward, std::bind_front(&GameADManager::OnRewardedAdLoadedEvent, this), nullptr,
                               std::bind_front(&GameADManager::onRewardAdLoadFailed, this), SignedData());
}

void GameADManager::loadBannerAd() {
    AdHelper::Instance()->Load(ZqAdType::Banner, std::bind_front(&GameADManager::OnBannerAdLoaded, this), nullptr,
                               std::bind_front(&GameADManager::OnBannerAdLoadFailed, this), SignedData());
}

void GameADManager::LoadAppOpenAds() {
    AdHelper::Instance()->Load(ZqAdType::AppOpen, std::bind_front(&GameADManager::OnAppOpenAdLoaded, this), nullptr,
                               std::bind_front(&GameADManager::OnAppOpenAdLoadFailed, this), SignedData());
}

void GameADManager::LoadMRECAds(const std::string& layoutName, ZqAdType adType, bool showWhenLoaded) {
    // These three fields are shared by both native variants and describe the latest request. They
    // are written before Load because OnMRECAdLoaded reads them to decide what to show, and
    // AutoReloadMREC repeats a failed request from them.
    MrecShowWhenLoaded = showWhenLoaded;
    MRECType = layoutName;
    MRECAdType = adType;
    LogManager::Log("GameNativeAD : load is called， showwhenloaded = ", showWhenLoaded);
    AdHelper::Instance()->Load(adType, std::bind_front(&GameADManager::OnMRECAdLoaded, this),
                               std::bind_front(&GameADManager::OnMRECAdLoadStart, this),
                               std::bind_front(&GameADManager::OnMRECAdLoadFailed, this),
                               {GameModel::Instance()->DeviceID, layoutName});
}

void GameADManager::AutoReloadMREC() { LoadMRECAds(MRECType, MRECAdType, true); }

// --- queries ---

bool GameADManager::isVideoReady() const { return AdHelper::Instance()->IsAvabile(ZqAdType::Reward); }
bool GameADManager::readyInterstitialAd() const { return AdHelper::Instance()->IsAvabile(ZqAdType::Interstitial); }
bool GameADManager::readyBannerAd() const { return AdHelper::Instance()->IsAvabile(ZqAdType::Banner); }

// --- load results ---

void GameADManager::OnInterstitialAdLoaded(const std::string&, const std::string&, ZqSDK::AdInfo) {
    InterLoadStatus = LoadStatusSuccess;
    retryAttempt = 0;
}

void GameADManager::OnInterstitialAdLoadFailed(const std::string& listName, const std::string& unitId,
                                               const std::string& error) {
    InterLoadStatus = LoadStatusError;
    // Kept as "list#unit#error"; SendDataReport attaches it as loadErrorInfo to a later "AD_NO"
    // report, as this failure sends no event of its own.
    InterLoadErrorInfo = listName + "#" + unitId + "#" + error;
    // Counted before the delay is taken, so the first failure waits 2 seconds, the second 4, and
    // the sixth and later ones 64. The tries have no limit; a loaded ad sets the count back to 0.
    ++retryAttempt;
    DelayCall(retryAttempt, [this] { LoadInterstitial(); });
}

void GameADManager::OnRewardedAdLoadedEvent(const std::string&, const std::string&, ZqSDK::AdInfo) {
    retryAttemptVideo = 0;
    VideoLoadStatus = LoadStatusSuccess;
}

void GameADManager::onRewardAdLoadFailed(const std::string& listName, const std::string& unitId,
                                         const std::string& error) {
    VideoLoadStatus = LoadStatusError;
    VideoLoadErrorInfo = listName + "#" + unitId + "#" + error;
    // Status and error text must be set before this call: without ad info, SendDataReport reads
    // both from the fields.
    SendDataReport("RewardLoad", "AD_LoadFail", "Reward", unitId, nullptr);
    ++retryAttemptVideo;
    DelayCall(retryAttemptVideo, [this] { loadVideo(); });
}

void GameADManager::OnBannerAdLoaded(const std::string& listName, const std::string& unitId, ZqSDK::AdInfo info) {
    BannerInfo = std::move(info);
    BannerAdUnitId = unitId;
    BannerAdListName = listName;
    retrayBanner = 0;
    // The info and unit id must be stored by now, since showBannerAd puts them in its "AD_Show"
    // report. While a native ad is up or ads are removed the call does nothing, and the loaded
    // banner stays off the screen.
    showBannerAd("BannerLoaded");
}

void GameADManager::OnBannerAdLoadFailed(const std::string&, const std::string&, const std::string&) {
    ++retrayBanner;
    DelayCall(retrayBanner, [this] { loadBannerAd(); });
}

void GameADManager::OnAppOpenAdLoaded(const std::string&, const std::string&, ZqSDK::AdInfo) {
    retryAttemptAppOpen = 0;
    // The flag starts true, so the first app-open ad to load is shown at once; later ones wait for
    // ShowAppOpen. It is dropped before the call, so a start-up show turned away by IsADShowing is
    // not made up for later.
    if (needShowAppOpenWhenLoaded) {
        needShowAppOpenWhenLoaded = false;
        ShowAppOpen("AppStart");
    }
}

void GameADManager::OnAppOpenAdLoadFailed(const std::string&, const std::string&, const std::string&) {
    ++retryAttemptAppOpen;
    DelayCall(retryAttemptAppOpen, [this] { LoadAppOpenAds(); });
}

void GameADManager::OnMRECAdLoaded(const std::string&, const std::string&, ZqSDK::AdInfo) {
    retryAttemptMREC = 0;
    LogManager::Log("GameNativeAD : OnMRECAdLoaded is called， MRECAdType = ", ZqSDK::TypeName(MRECAdType));
    // Closes the loop that ShowMREC opens when it finds no ad: it asks for a load with this flag
    // set, and is called again here with the source it stored.
    if (MrecShowWhenLoaded) {
        if (MRECAdType == ZqAdType::MREC_Main) ShowMREC("mrec_mini_dark", ZqAdType::MREC_Main, MRECSource);
        else ShowMREC("mrec_lang", ZqAdType::MREC_Lang, MRECSource);
    }
    LoadLangEnd();
}

void GameADManager::OnMRECAdLoadStart(const std::string&, const std::string&) {
    LogManager::Log("GameNativeAD : OnMRECAdLoadStart is called");
}

void GameADManager::OnMRECAdLoadFailed(const std::string&, const std::string&, const std::string& error) {
    LogManager::Log("GameNativeAD : OnMRECAdLoadFailed is called， errorMsg = ", error);
    // Ends the language wait at the first failure, so that nobody waits through the retries.
    LoadLangEnd();
    ++retryAttemptMREC;
    // Five failures in a row are retried after 2, 4, 8, 16 and 32 seconds, 62 in all; the sixth
    // ends the series. Only a loaded ad resets the count.
    if (retryAttemptMREC <= MaxMRECRetries) DelayCall(retryAttemptMREC, [this] { AutoReloadMREC(); });
}

// --- rewarded video ---

void GameADManager::showVideo(const std::string& source, Action success, Action fail) {
    videoSource = source;
    videoSuccessFunc = std::move(success);
    videoFailFunc = std::move(fail);
    if (isVideoReady()) {
        IsADShowing = true;
        NeedReloadTimes = 0;
        // Show takes its handlers in the order close, display, show failure, click, reward; the
        // other formats pass nullptr for events they do not handle.
        AdHelper::Instance()->Show(ZqAdType::Reward, std::bind_front(&GameADManager::OnRewardedAdHiddenEvent, this),
                                   std::bind_front(&GameADManager::OnRewardedAdDisplayedEvent, this),
                                   std::bind_front(&GameADManager::OnRewardedAdShowFailedEvent, this),
                                   std::bind_front(&GameADManager::OnRewardedAdClickedEvent, this),
                                   std::bind_front(&GameADManager::OnRewardedAdReceivedRewardEvent, this));
        return;
    }
    // Reported before the reload, because LoadRewardedAd turns the status to "Loading" and the
    // report would lose the outcome of the earlier load.
    SendDataReport(videoSource, "AD_NO", "Reward", "", nullptr);
    LoadRewardedAd(false);
    if (videoFailFunc) {
        // Moved out and cleared before it runs, so a callback that calls showVideo again can store
        // new callbacks without having them wiped on return.
        Action failed = std::move(videoFailFunc);
        videoFailFunc = nullptr;
        failed();
    }
    ++NeedReloadTimes;
}

void GameADManager::OnRewardedAdDisplayedEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(videoSource, "AD_Show", "Reward", unitId, info);
}

void GameADManager::OnRewardedAdClickedEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(videoSource, "AD_Click", "Reward", unitId, info);
}

void GameADManager::OnRewardedAdShowFailedEvent(const std::string&, const std::string&, ZqSDK::AdInfo,
                                                const std::string&) {
    // No reward follows a failed show: its success callback goes, the fail callback runs once.
    videoSuccessFunc = nullptr;
    if (videoFailFunc) {
        Action failed = std::move(videoFailFunc);
        videoFailFunc = nullptr;
        failed();
    }
    // The video never played, so nothing else ends the "showing" state or reloads.
    LoadRewardedAd(false);
    HideAdShowing();
}

void GameADManager::OnRewardedAdReceivedRewardEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(videoSource, "AD_Reward", "Reward", unitId, info);
    RewardStep();
}

void GameADManager::OnRewardedAdHiddenEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info, bool) {
    // A video closed before its reward still grants it.
    RewardStep();
    LoadRewardedAd(false);
    SendDataReport(videoSource, "AD_Close", "Reward", unitId, info);
    HideAdShowing();
}

// The reward event and the close event both come here. The first takes the callback and leaves it
// empty, so the second returns at the guard and one video grants one reward. The fail callback is
// dropped too, since the request has succeeded.
void GameADManager::RewardStep() {
    if (!videoSuccessFunc) return;
    Action success = std::move(videoSuccessFunc);
    videoSuccessFunc = nullptr;
    videoFailFunc = nullptr;
    success();
}

// --- interstitial ---

void GameADManager::showInterstitialAdNow(Action success, const std::string& source) {
    interstitalSuccessFunc = std::move(success);
    interSource = source;
    if (readyInterstitialAd()) {
        IsADShowing = true;
        NeedReloadTimes = 0;
        AdHelper::Instance()->Show(ZqAdType::Interstitial,
                                   std::bind_front(&GameADManager::OnInterstitialAdHiddenEvent, this),
                                   std::bind_front(&GameADManager::OnInterstitialAdDisplayedEvent, this),
                                   std::bind_front(&GameADManager::OnInterstitialAdDisplayFailedEvent, this),
                                   std::bind_front(&GameADManager::OnInterstitialAdClickedEvent, this), nullptr);
        return;
    }
    SendDataReport(interSource, "AD_NO", "Interstitial", "", nullptr);
    ++NeedReloadTimes;
    // NeedReloadTimes counts misses of interstitial and video together, and a ready show of either
    // resets it. With the status at "Loading", the first miss leaves the running request alone and
    // the second, at 2, loads again; at "LoadFailed" the first miss already loads, without waiting
    // for the delayed retry.
    if (InterLoadStatus == LoadStatusError || NeedReloadTimes > 1) LoadInterstitial();
    // The callback stays stored: the caller checked readiness and goes on by itself.
}

void GameADManager::OnInterstitialAdDisplayedEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(interSource, "AD_Show", "Interstitial", unitId, info);
}

void GameADManager::OnInterstitialAdClickedEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(interSource, "AD_Click", "Interstitial", unitId, info);
}

void GameADManager::OnInterstitialAdDisplayFailedEvent(const std::string&, const std::string&, ZqSDK::AdInfo,
                                                       const std::string&) {
    // The caller waits for this ad's end: a failed show ends it too, or the flow stops here.
    InterstitialEnd();
}

void GameADManager::OnInterstitialAdHiddenEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info,
                                                bool) {
    SendDataReport(interSource, "AD_Close", "Interstitial", unitId, info);
    InterstitialEnd();
}

void GameADManager::InterstitialEnd() {
    if (interstitalSuccessFunc) {
        // Taken out before the call, so a follow-up that asks for another interstitial keeps the
        // callback it stores.
        Action success = std::move(interstitalSuccessFunc);
        interstitalSuccessFunc = nullptr;
        success();
    }
    LoadInterstitial();
    // The end of an interstitial also tops up the rewarded video.
    LoadRewardedAd(false);
    HideAdShowing();
}

// --- banner ---

void GameADManager::showBannerAd(const std::string& source) {
    // ShowMREC sets isNativeShowing as soon as it accepts a request, so the banner also stays away
    // while the native ad is still loading.
    if (isNativeShowing || RemoveADOwned()) return;
    bannerSource = source;
    // With no banner ready this only starts a load. OnBannerAdLoaded then calls back here, and the
    // source becomes "BannerLoaded".
    if (!readyBannerAd()) {
        loadBannerAd();
        return;
    }
    AdHelper::Instance()->Show(ZqAdType::Banner, nullptr, nullptr, nullptr,
                               std::bind_front(&GameADManager::OnBannerAdClickedEvent, this), nullptr);
    // No display handler is passed above, so the show is reported here, with the info kept from
    // the load.
    SendDataReport(bannerSource, "AD_Show", "Banner", BannerAdUnitId, BannerInfo);
}

void GameADManager::OnBannerAdClickedEvent(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(bannerSource, "AD_Click", "Banner", unitId, info);
}

void GameADManager::hideBannerAd() {
    AdHelper::Instance()->Close(ZqAdType::Banner);
    // The next banner is fetched at once, and its arrival calls showBannerAd. ShowMREC therefore
    // sets isNativeShowing before it comes here; otherwise the new banner would appear beside the
    // native ad.
    if (!RemoveADOwned()) loadBannerAd();
}

// --- native ad ---

void GameADManager::ShowMREC(const std::string& layoutName, ZqAdType adType, const std::string& source) {
    // Ad removal stops only the main variant here; the language variant still shows.
    if (adType == ZqAdType::MREC_Main && RemoveADOwned()) return;
    isNativeShowing = true;
    LogManager::Log("GameNativeAD : ShowMREC is called, source = ", source);
    MrecIsClicked = false;
    MRECSource = source;
    if (AdHelper::Instance()->IsAvabile(adType)) {
        LogManager::Log("GameNativeAD : IsAvabile = true, adtype = ", ZqSDK::TypeName(adType));
        MRECType = layoutName;
        hideBannerAd();
        AdHelper::Instance()->Show(adType, std::bind_front(&GameADManager::OnMRECAdClose, this),
                                   std::bind_front(&GameADManager::OnMRECAdShow, this), nullptr,
                                   std::bind_front(&GameADManager::OnMRECAdClick, this), nullptr);
        if (adType == ZqAdType::MREC_Lang) MrecLangIsShowing = true;
        return;
    }
    LogManager::Log("GameNativeAD : IsAvabile = false");
    LoadMRECAds(layoutName, adType, true);
}

void GameADManager::OnMRECAdShow(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    LogManager::Log("GameNativeAD : OnMRECAdShow is called, unitId = ", unitId);
    SendDataReport(MRECSource, "AD_Show", NativeFormat(info), unitId, info);
}

void GameADManager::OnMRECAdClick(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    LogManager::Log("GameNativeAD : OnMRECAdClick is called, unitId = ", unitId);
    MrecIsClicked = true;
    SendDataReport(MRECSource, "AD_Click", NativeFormat(info), unitId, info);
}

// Only reports. CloseCurrentMRECAd is what clears isNativeShowing and brings the banner back.
void GameADManager::OnMRECAdClose(const std::string&, const std::string& unitId, ZqSDK::AdInfo info, bool) {
    SendDataReport(MRECSource, "AD_Close", NativeFormat(info), unitId, info);
}

void GameADManager::CloseCurrentMRECAd() {
    // A load still under way that succeeds after this finds the flag down in OnMRECAdLoaded and
    // does not put its ad up.
    MrecShowWhenLoaded = false;
    MrecLangIsShowing = false;
    if (!isNativeShowing) return;
    // 0 is the field's initial value, still there when LoadMRECAds has not run. There is no native
    // type to close then, so only the flag falls.
    if (MRECAdType == static_cast<ZqAdType>(0)) {
        isNativeShowing = false;
    } else if (RemoveADOwned() && MRECAdType == ZqAdType::MREC_Main) {
        return;  // the flag stays set, so the banner stays hidden
    } else {
        // Must fall before showBannerAd below, which returns at once while it is set.
        isNativeShowing = false;
        LogManager::Log("GameNativeAD : CloseCurrentMRECAd is called， MRECAdType = ", ZqSDK::TypeName(MRECAdType));
        // Must come before LoadMRECAds, which overwrites MRECAdType: after a language ad, Close
        // gets MREC_Lang and the load then prepares MREC_Main.
        AdHelper::Instance()->Close(MRECAdType);
        LoadMRECAds("mrec_mini_dark", ZqAdType::MREC_Main, false);
    }
    showBannerAd("closenative");
}

// --- app-open ad ---

void GameADManager::ShowAppOpen(const std::string& source) {
    // The request is dropped, not queued, while a video or interstitial is up or has just ended.
    if (IsADShowing) return;
    AppOpenSource = source;
    if (AdHelper::Instance()->IsAvabile(ZqAdType::AppOpen)) {
        AdHelper::Instance()->Show(ZqAdType::AppOpen, std::bind_front(&GameADManager::OnAppOpenAdClose, this),
                                   std::bind_front(&GameADManager::OnAppOpenAdShow, this), nullptr,
                                   std::bind_front(&GameADManager::OnAppOpenAdClick, this), nullptr);
    } else {
        // After the start-up show this only readies an ad for a later call. While
        // needShowAppOpenWhenLoaded is still set, the loaded ad is shown with "AppStart" in place
        // of the source given here.
        LoadAppOpenAds();
    }
}

void GameADManager::OnAppOpenAdShow(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(AppOpenSource, "AD_Show", "APP_Open", unitId, info);
}

void GameADManager::OnAppOpenAdClick(const std::string&, const std::string& unitId, ZqSDK::AdInfo info) {
    SendDataReport(AppOpenSource, "AD_Click", "APP_Open", unitId, info);
}

void GameADManager::OnAppOpenAdClose(const std::string&, const std::string& unitId, ZqSDK::AdInfo info, bool) {
    SendDataReport(AppOpenSource, "AD_Close", "APP_Open", unitId, info);
    LoadAppOpenAds();
}

// --- support ---

float GameADManager::RetryDelaySeconds(int attempt) {
    // The exponent is held between 0 and 6: -1 gives 1 second, 3 gives 8, and both 6 and 10 give
    // 64.
    return std::pow(2.0f, static_cast<float>(std::min(6, std::max(0, attempt))));
}

void GameADManager::DelayCall(int attempt, Action action) {
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks) {
        LogManager::LogError("GameADManager no TaskQueueManager: no retry");
        // The action is dropped for good, so that format stays unloaded until something else
        // requests a load.
        return;
    }
    tasks->DelayAction(std::move(action), RetryDelaySeconds(attempt));
}

// The delay makes an app-open request that arrives just as an ad closes still count as too early.
// Without a task queue the flag falls at once, or it would stay set and block ShowAppOpen.
void GameADManager::HideAdShowing() {
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks) {
        IsADShowing = false;
        return;
    }
    tasks->DelayAction([this] { IsADShowing = false; }, HideAdShowingDelay);
}

void GameADManager::SendDataReport(const std::string& source, const std::string& action, const std::string& format,
                                   const std::string& unitId, const ZqSDK::AdInfo& adInfo) {
    LogManager::Log("GameNativeAD : SendDataReport ， sendtype = ", action, ", source = ", source,
                    ", adformat = ", format, ", adunitid =", unitId);
    // In this order, numbers as numbers: the collector sums them. "revenue" is the text form.
    AnalyticsTool::Table& properties = AnalyticsTool::inst.GetTempDic();
    // Ad info describes the served ad. Without it, as for "AD_NO" or a failed load, the report
    // falls back on the device region, the install's network name and the format's load status,
    // which only video and interstitial keep.
    if (adInfo) {
        properties["revenue"] = NumberText(adInfo->vl_revenue);
        properties["vl_revenue"] = adInfo->vl_revenue;
        properties["networkName"] = Or(adInfo->networkName);
        properties["networkplacement"] = Or(adInfo->networkplacement);
        properties["custom_data"] = Or(adInfo->custom_data);
        properties["network_firm_id"] = adInfo->network_firm_id;
        properties["adgroup_name"] = Or(adInfo->adgroup_name);
        properties["adnode_name"] = Or(adInfo->adnode_name);
        properties["mediation"] = Or(adInfo->mediation);
        properties["vl_mediation"] = adInfo->vl_mediation;
        properties["adFormat"] = Or(adInfo->adFormat);
        properties["countryCode"] = Or(adInfo->countryCode);
    } else {
        properties["countryCode"] = engine::SystemInfo::Facts().systemRegion;
        properties["adFormat"] = format;
        properties["network"] = GameModel::GetNetworkName();
        if (format == "Reward") {
            properties["loadStatus"] = VideoLoadStatus;
            // While the status is "Loading" this is the text of an earlier failure, or empty if
            // there was none.
            if (VideoLoadStatus != LoadStatusSuccess) properties["loadErrorInfo"] = VideoLoadErrorInfo;
        } else if (format == "Interstitial") {
            properties["loadStatus"] = InterLoadStatus;
            if (InterLoadStatus != LoadStatusSuccess) properties["loadErrorInfo"] = InterLoadErrorInfo;
        }
    }
    // Taken from the event, not from the ad info; the key is left out when no unit is known, as
    // for "AD_NO".
    if (!unitId.empty()) properties["adUnitId"] = unitId;
    properties["source"] = source;
    // The event name joins both parts: "AD_Show" and "Reward" give "AD_Show_Reward".
    AnalyticsTool::EventBuild(action + "_" + format, properties);
}

}  // namespace com::quenn::game
