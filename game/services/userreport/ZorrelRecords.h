/*
 * Plain data records that JSON text is read into and written from. A record with a JsonFields list
 * pairs each JSON key with a pointer to the member that holds it, and engine::JsonRecord can work
 * from that list without knowing the struct. Request records derive from one base and join its
 * list in front of their own. Adding a member therefore takes two edits, the declaration and its
 * list entry, or the value stays out of the JSON.
 */
#pragma once
// The user-report service's records: the reply envelope, the request records (every one
// carries the app version as a number and a check flag) and the reply records. Member names
// are the service's JSON keys. The records no live operation exchanges are kept with their
// types, so the formats stay in one place.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"

namespace ThirdInnerSdk {

using engine::JsonField;

// The reply envelope; `data` is the operation's reply record as JSON text ("" when absent or
// null).
struct HttpPackage {
    std::int32_t code = 0;
    std::string msg;
    // The default is two quote characters, the JSON text of an empty string, so data.empty() is
    // false on a fresh envelope. A test for "no reply record" has to compare with the two quotes.
    std::string data = "\"\"";
};

// Base of the request records. A derived struct that declares no JsonFields inherits this one and
// exposes just the two keys listed here, whatever members it adds.
struct BasePostInfo {
    // The app version with its dots removed, as a number: 1.2.3 gives 123.
    std::int32_t version = CurrentVersion();
    // The version above is a default member initializer, so CurrentVersion() runs for each record
    // constructed without an explicit value, not once per program.
    bool sm_check = false;

    static std::int32_t CurrentVersion();
    // The entries hold pointers to BasePostInfo members, which also apply to objects of derived
    // records. That is what lets a derived list reuse this tuple unchanged.
    static auto JsonFields() {
        return std::make_tuple(JsonField("version", &BasePostInfo::version), JsonField("sm_check", &BasePostInfo::sm_check));
    }
};

struct PostUserInfo : BasePostInfo {
    std::string pkgName, appName, appCode, gaid, token, country, language, ip, city, region;
    std::int32_t level = 0, coin = 0, star = 0;
    bool isPurchase = false;

    static constexpr const char* Key = "KEY_POSTUSERINFO";
    // The record kept between reports; none when nothing is kept or the text does not read.
    static std::optional<PostUserInfo> ReadData();
    void SaveData();

    // Hides the base's list instead of extending it, so the base entries have to be joined in
    // explicitly.
    static auto JsonFields() {
        using P = PostUserInfo;
        // The two base entries come first, then the fourteen below, sixteen in all. Without the
        // tuple_cat the report would lose version and sm_check.
        return std::tuple_cat(BasePostInfo::JsonFields(),
                              std::make_tuple(JsonField("pkgName", &P::pkgName), JsonField("appName", &P::appName),
                                              JsonField("appCode", &P::appCode), JsonField("gaid", &P::gaid),
                                              JsonField("token", &P::token), JsonField("country", &P::country),
                                              JsonField("language", &P::language), JsonField("ip", &P::ip),
                                              JsonField("city", &P::city), JsonField("region", &P::region),
                                              JsonField("level", &P::level), JsonField("coin", &P::coin),
                                              JsonField("star", &P::star), JsonField("isPurchase", &P::isPurchase)));
    }
};

// Adds nothing to the base and inherits its list, so its JSON has the keys version and sm_check
// alone. It stays a type of its own so that the spread request can gain members without touching
// the other requests.
struct PostSpreadInfo : BasePostInfo {};

struct ResponseUserReport {
    std::string userToken, appCode, st_user_seed, st_adj_campaign, st_adorpay;
    // Wider than int, so masks must be 64-bit too: for bit 40 use std::int64_t{1} << 40, because
    // shifting a plain 1 that far is undefined.
    std::int64_t st_client_strategy_code = 0;  // a bit set
    std::int32_t payMax = 0, payCount = 0, payTotal = 0;

    static auto JsonFields() {
        using R = ResponseUserReport;
        return std::make_tuple(JsonField("userToken", &R::userToken), JsonField("appCode", &R::appCode),
                               JsonField("st_user_seed", &R::st_user_seed), JsonField("st_adj_campaign", &R::st_adj_campaign),
                               JsonField("st_adorpay", &R::st_adorpay),
                               JsonField("st_client_strategy_code", &R::st_client_strategy_code),
                               JsonField("payMax", &R::payMax), JsonField("payCount", &R::payCount),
                               JsonField("payTotal", &R::payTotal));
    }
};

struct ResponseSpreadInfo {
    std::string userChannel;
    std::int32_t redType = 0;

    static auto JsonFields() {
        return std::make_tuple(JsonField("userChannel", &ResponseSpreadInfo::userChannel),
                               JsonField("redType", &ResponseSpreadInfo::redType));
    }
};

// Source of ZorrelUserData::SetAccount, which copies newUser, token, total, status, redraw and
// candy into the stored user record. The other members are not kept there and have to be read from
// this record.
struct UserAccountSettings {
    std::int32_t id = 0;
    std::string token;
    bool newUser = false;
    // bonusMax is the one number here that does not start at 0: a default-built record already has
    // a maximum of 100.
    std::int32_t total = 0, videoMax = 0, wheelMax = 0, videoCount = 0, wheelCount = 0, bonusCount = 0, bonusMax = 100,
                 candy = 0, status = 0;
    std::string text;
    std::int32_t redraw = 0, coin = 0, coinRedraw = 0, coinLine = 0;
    std::int64_t createTime = 0, serverTime = 0;

    // Lists all nineteen members. The key is a string apart from the member pointer, so renaming a
    // member leaves the JSON unchanged as long as its string stays.
    static auto JsonFields() {
        using U = UserAccountSettings;
        return std::make_tuple(JsonField("id", &U::id), JsonField("token", &U::token), JsonField("newUser", &U::newUser),
                               JsonField("total", &U::total), JsonField("videoMax", &U::videoMax),
                               JsonField("wheelMax", &U::wheelMax), JsonField("videoCount", &U::videoCount),
                               JsonField("wheelCount", &U::wheelCount), JsonField("bonusCount", &U::bonusCount),
                               JsonField("bonusMax", &U::bonusMax), JsonField("candy", &U::candy),
                               JsonField("status", &U::status), JsonField("text", &U::text), JsonField("redraw", &U::redraw),
                               JsonField("coin", &U::coin), JsonField("coinRedraw", &U::coinRedraw),
                               JsonField("coinLine", &U::coinLine), JsonField("createTime", &U::createTime),
                               JsonField("serverTime", &U::serverTime));
    }
};

// Records of the service that no live operation exchanges.
struct BaseResponseInfo {
    // This struct and the following ones that do not derive from BasePostInfo have no JsonFields,
    // so each needs a list before engine::JsonRecord can use it as the records above are used.
    std::int32_t type = 0, total = 0, credit = 0, status = 0;
    std::string text;
};
struct CheckinInfo {
    std::int32_t interval = 0, checkStatus = 0, type = 0, credit = 0;
};
struct CheckinResult {
    std::int32_t credit = 0;
};
struct RedrawHistoryData {
    std::string redrawM;
    std::int64_t bonusT = 0;
};
struct HistoryUserInfo {
    std::int32_t type = 0, credit = 0;
    std::int64_t time = 0;
    std::string name;
    std::int32_t backResult = 0, backCredit = 0;
};
struct HistoryInfos {
    std::int32_t totalBattle = 0, totalRevenge = 0;
    // Holds the entries by value, so copying a HistoryInfos copies the whole list.
    std::vector<HistoryUserInfo> list;
};
// Like the other requests below, it inherits the base's two-key list. Before one of them is sent
// it needs its own JsonFields joining the base's, as in PostUserInfo.
struct PostRedrawInfo : BasePostInfo {
    std::string payNumber, phoneNumber, name;
};
struct PostCoinRedrawInfo : BasePostInfo {
    std::string gmail;
};
struct PostRewardRedrawInfo : BasePostInfo {
    std::string paypal;
    std::int64_t amoun = 0;
};
struct PostRewardInfo : BasePostInfo {
    std::int32_t type = 0;
    std::string lang;
};
struct PostCoinRewardInfo : BasePostInfo {
    std::int32_t type = 0;
    std::string lang;
    std::int32_t want = 0;
};

// Constants only, with no state. The groups are plain integers, not enums, and their values
// overlap: RED_TYPE_BOX and CHECKIN_TYPE_IRON are both 1, so the compiler will not notice a
// constant taken from the wrong group.
struct BaseConfig {
    static constexpr std::int32_t STATUS_RED_UNREACH = 0, STATUS_RED_REACH_ING = 1, STATUS_RED_REACH_FINISH = 2,
                                  STATUS_RED_REACH_ERROR = 3, STATUS_RED_REACH_ING_AGAIN = 4;
    static constexpr const char* TEXT_RED_UNREACH = "";
    // Text shown to players, meaning "withdrawal under review".
    static constexpr const char* TEXT_RED_REACH_ING = "提现审核中";
    static constexpr const char* TEXT_RED_REACH_FINISH = "";
    static constexpr std::int32_t RED_TYPE_RED = 0, RED_TYPE_BOX = 1, RED_TYPE_WHEEL = 2;
    // Starts at 1, so the default 0 of CheckinInfo::checkStatus equals none of the three.
    static constexpr std::int32_t CHECK_STATUS_CHECKED = 1, CHECK_STATUS_TODO = 2, CHECK_STATUS_LATER = 3;
    static constexpr std::int32_t CHECKIN_TYPE_RED = 0, CHECKIN_TYPE_IRON = 1, CHECKIN_TYPE_BOMB = 2, CHECKIN_TYPE_FLOW = 3;
};

}  // namespace ThirdInnerSdk
