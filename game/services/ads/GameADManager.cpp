#include "game/services/ads/GameADManager.h"

#include "game/frame/log/LogManager.h"
#include "game/level/models/MetaSeams.h"

namespace com::quenn::game {

// No native ad bridge runs yet, so no format is ever loaded.
bool GameADManager::isVideoReady() const { return false; }
bool GameADManager::readyInterstitialAd() const { return false; }
bool GameADManager::readyBannerAd() const { return false; }

void GameADManager::showVideo(const std::string& source, Action success, Action fail) {
    videoSource = source;
    videoSuccessFunc = std::move(success);
    videoFailFunc = std::move(fail);
    // A miss: the fail callback runs once and is cleared.
    if (videoFailFunc) {
        Action failed = std::move(videoFailFunc);
        videoFailFunc = nullptr;
        failed();
    }
    ++NeedReloadTimes;
}

void GameADManager::showInterstitialAdNow(Action success, const std::string& source) {
    interstitalSuccessFunc = std::move(success);
    interSource = source;
    // A miss: the callback stays stored and unrun; the caller checked readiness and went on.
    ++NeedReloadTimes;
}

void GameADManager::hideBannerAd() {}

void GameADManager::ShowMREC(const std::string& /*layoutName*/, ZqSDK::ZqAdType adType, const std::string& source) {
    if (adType == ZqSDK::ZqAdType::MREC_Main && MetaSeams::Ask(MetaSeams::IsBuyRemoveAD)) return;
    isNativeShowing = true;
    LogManager::Log("GameNativeAD : ShowMREC is called, source = ", source);
    MrecIsClicked = false;
    MRECSource = source;
    LogManager::Log("GameNativeAD : IsAvabile = false");
    // Nothing is loaded: the ad shows itself once a load arrives.
    MrecShowWhenLoaded = true;
}

void GameADManager::CloseCurrentMRECAd() {
    MrecShowWhenLoaded = false;
    MrecLangIsShowing = false;
    if (!isNativeShowing) return;
    // No MREC was ever loaded.
    isNativeShowing = false;
}

}  // namespace com::quenn::game
