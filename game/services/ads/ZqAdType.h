#pragma once
// The ad formats of the native ad bridge and the native ad layouts; both are sent to the
// native side by member name.
#include <cstdint>
#include <string>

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

enum class NativeAdUIType : std::int32_t { mrec_lang = 0, mrec_mini_dark = 1 };
GAME_ENUM(NativeAdUIType, mrec_lang, mrec_mini_dark)

// The member's name, as the native side receives it; the number for a value no member has.
inline std::string TypeName(ZqAdType type) {
    const std::string* name = EnumTableOf<ZqAdType>().NameOf(type);
    return name ? *name : std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace ZqSDK
