#pragma once
// The local save: the device settings, the account record and the player save, each one JSON
// text in the key-value store, loaded lazily and written back whole with a flush.
//
// A stored text that cannot be read is kept aside under a key of its own (and logged) before
// a fresh record takes its place, so a later save never wipes the player's progress. An
// account record is stored under a key derived from the account name that no other entry
// and no other account can have.
#include <cstdint>
#include <memory>
#include <string>

#include "game/data/save/AccountSetting.h"
#include "game/data/save/RoleSetting.h"
#include "game/data/save/SDKData.h"
#include "game/data/save/SystemSetting.h"

class GameRecord {
public:
    static constexpr const char* SystemKey = "SystemSetting";
    static constexpr std::int64_t DefaultRoleId = 100;
    static constexpr std::int64_t InvalidRoleId = -1;

    // Role id 100; loads the device settings.
    GameRecord();

    std::shared_ptr<SystemSetting> System();
    // Null while no device settings are loaded.
    std::shared_ptr<AccountSetting> Account();
    std::shared_ptr<RoleSetting> Role();
    std::int64_t RoleId() const { return _roleId; }
    // Stores the id and loads the player save of it.
    void SetRoleId(std::int64_t roleId);

    void Load() { LoadSystem(); }
    // The stored text, empty when absent.
    std::string Load(const std::string& key);
    void Save();
    // Stores the text and flushes the store.
    void Save(const std::string& key, const std::string& value);

    void LoadSystem();
    void LoadAccount(const std::string& account);
    void LoadRole();
    // The saved sound switches of the role, applied to the sound groups (once the sound system is up).
    void ApplyMuteSwitches() const;
    void SaveSystem();
    void SaveAccount();
    void SaveRole();

    // Makes the account the last one and keeps its channel and SDK reply, then saves all.
    void SaveAccoundInfo(const std::string& account, const std::string& channelId, std::shared_ptr<SDKData> sdkData);
    // The same, keeping the account record's channel and SDK reply.
    void SaveAccoundInfo(const std::string& account);

    // The store key of an account's record: a fixed prefix and the name's bytes in hex.
    static std::string AccountKey(const std::string& account);
    // Where an unreadable text of `key` goes: the key with ".unreadable" and, when that is
    // taken, a number.
    static std::string AsideKey(const std::string& key, int attempt);

private:
    template <class T>
    std::shared_ptr<T> LoadRecord(const std::string& key, const char* recordName);
    void SaveAccoundInfo(const std::string& account, const std::string* channelId, std::shared_ptr<SDKData>* sdkData);

    std::shared_ptr<SystemSetting> _system;
    std::shared_ptr<AccountSetting> _account;
    std::shared_ptr<RoleSetting> _role;
    std::int64_t _roleId = DefaultRoleId;
};
