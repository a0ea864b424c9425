#pragma once
// Item ids and the payload of an item-count change on the message bus (one key per item).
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

// One of the four boosters of the level's booster row.
constexpr bool IsBooster(GameItem item) {
    return item == GameItem::Hint || item == GameItem::Freeze || item == GameItem::Undo || item == GameItem::Shuffle;
}

struct ItemChangeData {
    GameItem gameItem = GameItem::NONE;
    int changeBeforeValue = 0;
    int changeValue = 0;  // the asked change, not the clamped one
    int currentValue = 0;
    bool operator==(const ItemChangeData&) const = default;
};
