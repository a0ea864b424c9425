#pragma once
// The user-report client's stored state besides the report record: the user record of an
// account start ("KEY_ZORRELUSERINFO") and the user token sent in every request's "token"
// header ("KEY_USER_TOKEN"), with the money texts of the cash screens.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/services/userreport/ZorrelRecords.h"

namespace ThirdInnerSdk {

class UserSetting {
public:
    static constexpr const char* Key = "KEY_USER_TOKEN";
    static const std::string& Token() { return token; }
    // Stores the token and saves the store.
    static void SetToken(const std::string& value);
    static inline std::string fakeToken;

    static void ResetForTests() { token.clear(); }

private:
    static inline std::string token;
};

class ZorrelUserData {
public:
    static constexpr const char* Key = "KEY_ZORRELUSERINFO";

    bool hasUnopenReward = false;
    std::string token;
    std::int32_t totalCash = 0, curRewardCash = 0, status = 0, redrawCash = 0;
    std::string hintText;
    std::int32_t redPkgCnt = 0, candy = 0;
    bool isNew = false;

    // The stored record, none when nothing or an unreadable text is stored; its token becomes
    // the user token.
    static std::shared_ptr<ZorrelUserData> ReadData();
    void SaveData();
    void SetAccount(const UserAccountSettings& settings);
    static std::shared_ptr<ZorrelUserData> Instance();

    static auto JsonFields() {
        using engine::JsonField;
        using Z = ZorrelUserData;
        return std::make_tuple(JsonField("hasUnopenReward", &Z::hasUnopenReward), JsonField("token", &Z::token),
                               JsonField("totalCash", &Z::totalCash), JsonField("curRewardCash", &Z::curRewardCash),
                               JsonField("status", &Z::status), JsonField("redrawCash", &Z::redrawCash),
                               JsonField("hintText", &Z::hintText), JsonField("redPkgCnt", &Z::redPkgCnt),
                               JsonField("candy", &Z::candy), JsonField("isNew", &Z::isNew));
    }
};

class ZorrelTools {
public:
    // Cents as yuan: "12元" without the fraction, "12.34元" or "0.05元" with it.
    static std::string GetMoneyString(std::int32_t totalCash, bool hasFloat);
    static std::string GetMoneyFormatString(const std::string& money);
};

}  // namespace ThirdInnerSdk
