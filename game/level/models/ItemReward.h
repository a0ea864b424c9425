#pragma once
// One reward line: an item and how many of it.
#include "game/level/models/GameItem.h"

struct ItemReward {
    GameItem gameItem = GameItem::NONE;
    int value = 0;
    bool operator==(const ItemReward&) const = default;
};
