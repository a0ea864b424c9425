#pragma once
// The ad formats of the native ad bridge; sent to the native side by member name.
#include <cstdint>

#include "game/core/EnumRegistry.h"

namespace ZqSDK {

enum class ZqAdType : std::int32_t {
    Interstitial = 0,
    Reward = 1,
    AppOpen = 2,
    Banner = 3,
    MREC = 4,
    InterstitialNative = 5,
    NONE = 6,
    MREC_Main = 7,
    MREC_Lang = 8,
};
GAME_ENUM(ZqAdType, Interstitial, Reward, AppOpen, Banner, MREC, InterstitialNative, NONE, MREC_Main, MREC_Lang)

}  // namespace ZqSDK
