/*
 * Loads and saves three records as JSON text through PlayerPrefsSystem. LoadRecord does the
 * reading for all three: it hands back a fresh record for an absent text, and sets a damaged text
 * aside before a save can overwrite it. The account's key comes from the LastAccount of the device
 * settings, so these must be loaded first; the role's key is its id in decimal. A role load also
 * passes the mute switches to the audio manager.
 */
#include "game/data/save/GameRecord.h"

#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "game/core/JsonUtil.h"
#include "game/assets/audio/AudioManager.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/data/save/RecordRanges.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"

GameRecord::GameRecord() {
    _roleId = DefaultRoleId;
    LoadSystem();
}

std::shared_ptr<SystemSetting> GameRecord::System() {
    if (!_system) LoadSystem();
    return _system;
}

std::shared_ptr<AccountSetting> GameRecord::Account() {
    // The settings are not loaded here, as System() would do; without them there is no LastAccount
    // to choose the key.
    if (!_system) return nullptr;
    if (!_account) LoadAccount(_system->LastAccount);
    return _account;
}

std::shared_ptr<RoleSetting> GameRecord::Role() {
    if (!_role) LoadRole();
    return _role;
}

void GameRecord::SetRoleId(std::int64_t roleId) {
    _roleId = roleId;
    LoadRole();
}

std::string GameRecord::Load(const std::string& key) { return PlayerPrefsSystem::Instance()->GetString(key, ""); }

void GameRecord::Save() {
    SaveSystem();
    SaveAccount();
    SaveRole();
}

void GameRecord::Save(const std::string& key, const std::string& value) {
    PlayerPrefsSystem::Instance()->SetString(key, value, true);
}

std::string GameRecord::AccountKey(const std::string& account) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string key = "AccountSetting@";
    // Two hex digits for each byte: "Ab" gives "AccountSetting@4162". unsigned char keeps bytes
    // above 0x7f from turning into a negative index.
    for (unsigned char c : account) {
        key += digits[c >> 4];
        key += digits[c & 0xf];
    }
    return key;
}

std::string GameRecord::AsideKey(const std::string& key, int attempt) {
    std::string aside = key + ".unreadable";
    if (attempt > 0) aside += std::to_string(attempt);
    return aside;
}

namespace {

// Stores the text under the first free aside key of `key`; that key.
std::string KeepAside(const std::string& key, const std::string& text) {
    std::string aside;
    // For key "100" this tries "100.unreadable", then "100.unreadable1", "100.unreadable2" and so
    // on, so a text set aside earlier is not overwritten.
    for (int attempt = 0;; ++attempt) {
        aside = GameRecord::AsideKey(key, attempt);
        if (!PlayerPrefsSystem::Instance()->HasPref(aside)) break;
    }
    PlayerPrefsSystem::Instance()->SetString(aside, text, true);
    return aside;
}

std::vector<std::string> OutOfRange(RoleSetting& role) { return RecordRanges::ResetOutOfRange(role); }
std::vector<std::string> OutOfRange(SystemSetting&) { return {}; }
std::vector<std::string> OutOfRange(AccountSetting&) { return {}; }

}  // namespace

// A stored Star of -5, for example, still yields a record: ResetOutOfRange puts Star back to its
// fresh value and names it, the full text goes to the aside key, and the other fields keep what
// was read. Only a parse error or a null result gives up the whole record.
template <class T>
std::shared_ptr<T> GameRecord::LoadRecord(const std::string& key, const char* recordName) {
    std::string text = Load(key);
    if (text.empty()) return std::make_shared<T>();
    std::string why = "it is no record";
    std::shared_ptr<T> record;
    std::vector<std::string> unread;
    try {
        engine::JsonFieldDamage damage;
        record = JsonUtil::ImportFromJsonContent<T>(text);
        unread = damage.Fields();
    } catch (const JsonParseError& e) {
        why = e.what();
    }
    if (record) {
        for (std::string& name : OutOfRange(*record)) unread.push_back(std::move(name));
        if (unread.empty()) return record;
        // What could be read is kept; the whole text survives the next save for whoever looks.
        std::string fields;
        for (const std::string& name : unread) fields += (fields.empty() ? "" : ", ") + name;
        const std::string aside = KeepAside(key, text);
        LogManager::LogError("GameRecord cannot read every field of the stored ", recordName, "; its text is kept under ",
                             aside, ", and these fields start afresh: ", fields);
        return record;
    }
    // The fresh record will be saved over this entry; the old text must survive that.
    const std::string aside = KeepAside(key, text);
    LogManager::LogError("GameRecord cannot read the stored ", recordName, "; its text is kept under ", aside, " (", why,
                         ")");
    return std::make_shared<T>();
}

void GameRecord::LoadSystem() { _system = LoadRecord<SystemSetting>(SystemKey, "SystemSetting"); }

void GameRecord::LoadAccount(const std::string& account) {
    _account = LoadRecord<AccountSetting>(AccountKey(account), "AccountSetting");
}

void GameRecord::LoadRole() {
    if (!_role) {
        _roleId = DefaultRoleId;
    } else if (_roleId == InvalidRoleId) {
        // The role already in memory stays as it is.
        LogManager::LogError("LoadRole _roleId is invalid! id = ", _roleId);
        return;
    }
    _role = LoadRecord<RoleSetting>(std::to_string(_roleId), "RoleSetting");
    ApplyMuteSwitches();
}

void GameRecord::ApplyMuteSwitches() const {
    ::AudioManager* audio = ManagerMediator::AudioManager();
    // Without an audio manager or a role nothing is set, and a later call has to apply the
    // switches.
    if (!audio || !_role) return;
    audio->SetMute(::AudioManager::AudioSetType::Short, _role->MuteSoundEffect);
    audio->SetMute(::AudioManager::AudioSetType::Music, _role->MuteMuics);
}

void GameRecord::SaveSystem() {
    if (_system) Save(SystemKey, JsonUtil::ToJson(*_system));
}

void GameRecord::SaveAccount() {
    // An empty LastAccount would give the bare prefix as the key, so such a record is not written.
    if (!_account || !_system || _system->LastAccount.empty()) return;
    Save(AccountKey(_system->LastAccount), JsonUtil::ToJson(*_account));
}

void GameRecord::SaveRole() {
    if (_roleId == InvalidRoleId) {
        LogManager::Log("SaveRole _roleId is invalid!（可能调用时机太早）");
        return;
    }
    if (_role) Save(std::to_string(_roleId), JsonUtil::ToJson(*_role));
}

void GameRecord::SaveAccoundInfo(const std::string& account, const std::string& channelId,
                                 std::shared_ptr<SDKData> sdkData) {
    // Non-null pointers mean that both values are replaced; the overload without them passes null
    // to leave the record's own.
    SaveAccoundInfo(account, &channelId, &sdkData);
}

void GameRecord::SaveAccoundInfo(const std::string& account) { SaveAccoundInfo(account, nullptr, nullptr); }

void GameRecord::SaveAccoundInfo(const std::string& account, const std::string* channelId,
                                 std::shared_ptr<SDKData>* sdkData) {
    if (account.empty()) return;
    if (!_system) LoadSystem();
    if (account != _system->LastAccount) {
        // Set before the save below, since SaveAccount builds its key from LastAccount.
        _system->LastAccount = account;
        // The loaded record is the previous account's; it must not be saved under this one.
        _account = nullptr;
        if (_role) LoadRole();
    }
    // Null after an account change or when nothing has been loaded yet; LoadRecord hands back a
    // record in either case, so the lines below can write to it.
    if (!_account) LoadAccount(account);
    if (channelId) _account->LastChannel = *channelId;
    if (sdkData) _account->SDKData = std::move(*sdkData);
    Save();
}
