#pragma once
// The device settings of the local save.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/data/JsonData.h"

class SystemSetting : public JsonData {
public:
    bool IsShakeEffectOn = false;
    // The last account; its account record is stored under GameRecord::AccountKey of it.
    std::string LastAccount;
    bool IsUploadLogFiles = true;
    bool IsMusicOn = true;
    bool IsSoundEffectOn = true;

    static auto JsonFields() {
        using engine::JsonField;
        return std::make_tuple(JsonField("IsShakeEffectOn", &SystemSetting::IsShakeEffectOn),
                               JsonField("LastAccount", &SystemSetting::LastAccount),
                               JsonField("IsUploadLogFiles", &SystemSetting::IsUploadLogFiles),
                               JsonField("IsMusicOn", &SystemSetting::IsMusicOn),
                               JsonField("IsSoundEffectOn", &SystemSetting::IsSoundEffectOn));
    }
};
