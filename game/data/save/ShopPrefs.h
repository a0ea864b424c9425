/*
 * Groups the shop's saved state into a record of its own, which RoleSetting owns through a pointer
 * and stores as a nested object. Its initializers are the state of a shop nothing has happened in
 * yet.
 */
#pragma once
// The shop state kept in the player save under "shop".
#include <cstdint>
#include <tuple>

#include "engine/JsonRecord.h"

struct ShopPrefs {
    int specialType = 0;
    // The times here start at -1, whereas those of RoleSetting start at 0, so a "not set" test
    // written for one record fails on the other.
    std::int64_t specialTime = -1;
    std::int64_t timeCoin = -1;
    bool isBuyRemoveAD = false;
    std::int64_t ShopGiftTime = -1;
    int ShopGiftID1 = 0;
    int ShopGiftID2 = 0;
    bool HaveBuyGift1 = false;
    bool HaveBuyGift2 = false;

    static auto JsonFields() {
        using engine::JsonField;
        return std::make_tuple(
            JsonField("specialType", &ShopPrefs::specialType), JsonField("specialTime", &ShopPrefs::specialTime),
            JsonField("timeCoin", &ShopPrefs::timeCoin), JsonField("isBuyRemoveAD", &ShopPrefs::isBuyRemoveAD),
            JsonField("ShopGiftTime", &ShopPrefs::ShopGiftTime), JsonField("ShopGiftID1", &ShopPrefs::ShopGiftID1),
            JsonField("ShopGiftID2", &ShopPrefs::ShopGiftID2), JsonField("HaveBuyGift1", &ShopPrefs::HaveBuyGift1),
            JsonField("HaveBuyGift2", &ShopPrefs::HaveBuyGift2));
    }
};
