/*
 * Keeps the user record and the user token in PlayerPrefsSystem, the record as one JSON text, and
 * turns cent amounts into display text. Account settings are copied into the record and saved at
 * once; a later ReadData restores the record and hands its token to UserSetting.
 */
#include "game/services/userreport/ZorrelUserData.h"

#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/services/userreport/BlockManager.h"

namespace ThirdInnerSdk {

void UserSetting::SetToken(const std::string& value) {
    token = value;
    PlayerPrefsSystem::Instance()->SetString(Key, value, true);
}

std::shared_ptr<ZorrelUserData> ZorrelUserData::ReadData() {
    const std::string text = PlayerPrefsSystem::Instance()->GetString(Key, "");
    if (text.empty()) return nullptr;
    auto data = std::make_shared<ZorrelUserData>();
    std::string error;
    if (!engine::JsonRecord::TryFromJson(text, *data, error)) {
        engine::Log::Error(std::string(Key) + " does not read (" + error + "); no user record");
        return nullptr;
    }
    // The field is in JsonFields and so gets saved, but a reward amount must not carry over from
    // an earlier session.
    data->curRewardCash = 0;
    // This writes to the store as well, so reading the record is not free of side effects.
    UserSetting::SetToken(data->token);
    return data;
}

void ZorrelUserData::SaveData() {
    PlayerPrefsSystem::Instance()->SetString(Key, engine::JsonRecord::ToJson(*this), true);
}

void ZorrelUserData::SetAccount(const UserAccountSettings& settings) {
    isNew = settings.newUser;
    token = settings.token;
    totalCash = settings.total;
    status = settings.status;
    redrawCash = settings.redraw;
    candy = settings.candy;
    engine::Log::Info(std::string("SetAccount newUser:") + (settings.newUser ? "True" : "False"));
    SaveData();
}

std::shared_ptr<ZorrelUserData> ZorrelUserData::Instance() { return BlockManager::inst()->UserData(); }

std::string ZorrelTools::GetMoneyString(std::int32_t totalCash, bool hasFloat) {
    // Halves round away from zero: 1250 cents give 13元, 1249 give 12元.
    if (!hasFloat) {
        const float yuan = static_cast<float>(totalCash) / 100.0f;
        return std::to_string(static_cast<long long>(std::round(yuan))) + "元";
    }
    // Widened before taking the absolute value, since the smallest int32 has no positive
    // counterpart. The sign is added separately because -5 / 100 is 0 and would lose it: -5 gives
    // -0.05元.
    const long long cents = std::llabs(static_cast<long long>(totalCash));
    std::string fraction = std::to_string(cents % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return (totalCash < 0 ? "-" : "") + std::to_string(cents / 100) + "." + fraction + "元";
}

std::string ZorrelTools::GetMoneyFormatString(const std::string& money) { return money + "元"; }

}  // namespace ThirdInnerSdk
