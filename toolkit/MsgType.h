#pragma once
// The game's numbered events on the message bus.
#include <cstdint>

enum class MsgType : std::int32_t {
    RefreshLevel = 0,            // payload: the new level (int)
    BuyCompleted = 1,            // payload: the shop row of the purchase
    PlayGame = 2,
    ChangeLanguage = 3,
    LoadLangADFinish = 4,
    LoadRemoteConfigFinish = 5,
    ShowLangADFinish = 6,
};
