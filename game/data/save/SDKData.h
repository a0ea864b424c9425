/*
 * Carries the fields of a sign-in reply as a flat record of texts with two numbers, and lists them
 * in JsonFields so that the account record can store them. It holds data only and does not check
 * what the reply contained.
 */
#pragma once
// The native SDK's reply of a sign-in, kept whole in the account record.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"

struct SDKData {
    std::string action;
    // Only result and gold are numbers; the other fields, amt among them, are text and need
    // parsing before any arithmetic.
    int result = 0;
    std::string userId, token, platform, orderId, productName, channelUserId, version, ip, language;
    int gold = 0;
    std::string text, ChargeID, appid, openid, pfkey, pf, paykey, type, amt, billno, cpInfo;
    // Text as well, and the one string that does not start empty: test it against "0", not for
    // emptiness.
    std::string rotate = "0";
    std::string key, value;

    // A field missing from this list would be left out of the stored reply.
    static auto JsonFields() {
        using engine::JsonField;
        return std::make_tuple(
            JsonField("action", &SDKData::action), JsonField("result", &SDKData::result),
            JsonField("userId", &SDKData::userId), JsonField("token", &SDKData::token),
            JsonField("platform", &SDKData::platform), JsonField("orderId", &SDKData::orderId),
            JsonField("productName", &SDKData::productName), JsonField("channelUserId", &SDKData::channelUserId),
            JsonField("version", &SDKData::version), JsonField("ip", &SDKData::ip),
            JsonField("language", &SDKData::language), JsonField("gold", &SDKData::gold),
            JsonField("text", &SDKData::text), JsonField("ChargeID", &SDKData::ChargeID),
            JsonField("appid", &SDKData::appid), JsonField("openid", &SDKData::openid),
            JsonField("pfkey", &SDKData::pfkey), JsonField("pf", &SDKData::pf), JsonField("paykey", &SDKData::paykey),
            JsonField("type", &SDKData::type), JsonField("amt", &SDKData::amt), JsonField("billno", &SDKData::billno),
            JsonField("cpInfo", &SDKData::cpInfo), JsonField("rotate", &SDKData::rotate),
            JsonField("key", &SDKData::key), JsonField("value", &SDKData::value));
    }
};
