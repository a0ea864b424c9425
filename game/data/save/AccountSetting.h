#pragma once
// The account record of the local save: how the last sign-in went. It never holds a password.
#include <memory>
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/data/JsonData.h"
#include "game/data/save/SDKData.h"

class AccountSetting : public JsonData {
public:
    std::string LastChannel;
    std::shared_ptr<::SDKData> SDKData;

    static auto JsonFields() {
        using engine::JsonField;
        return std::make_tuple(JsonField("LastChannel", &AccountSetting::LastChannel),
                               JsonField("SDKData", &AccountSetting::SDKData));
    }
};
