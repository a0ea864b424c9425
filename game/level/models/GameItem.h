#pragma once
// The item ids; each value is also a key of the message bus.
#include <cstdint>

enum class GameItem : std::int32_t {
    NONE = 0,
    Coin = 1,
    Star = 2,
    Hint = 3,
    Freeze = 4,
    Magnet = 5,
    Clock = 6,
    Undo = 7,
    Shuffle = 8,
    Heart = 9,
    InfiniteHeart = 10,
    RevmoveAD = 99,
};
