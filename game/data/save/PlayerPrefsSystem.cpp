/*
 * Names the typed calls for int, float and string and passes them to the header's templates, which
 * read and write the engine's key-value store. Save, Clear, DeletePref and HasPref go to the store
 * directly. GameRecord keeps its records through this class, in the same store.
 */
#include "game/data/save/PlayerPrefsSystem.h"

std::string PlayerPrefsSystem::GetString(const std::string& key, const std::string& defaultValue) {
    return GetValue<std::string>(key, defaultValue);
}

void PlayerPrefsSystem::SetString(const std::string& key, const std::string& value, bool isSaveImmediately) {
    SetValue<std::string>(key, value, isSaveImmediately);
}

int PlayerPrefsSystem::GetInt(const std::string& key, int defaultValue) { return GetValue<int>(key, defaultValue); }

void PlayerPrefsSystem::SetInt(const std::string& key, int value, bool isSaveImmediately) {
    SetValue<int>(key, value, isSaveImmediately);
}

float PlayerPrefsSystem::GetFloat(const std::string& key, float defaultValue) { return GetValue<float>(key, defaultValue); }

void PlayerPrefsSystem::SetFloat(const std::string& key, float value, bool isSaveImmediately) {
    SetValue<float>(key, value, isSaveImmediately);
}

// The length has to come from the caller: key "k" with count 3 reads "k0", "k1" and "k2", handing
// the default to the store for each.
std::optional<std::vector<int>> PlayerPrefsSystem::GetValueList(const std::string& key, int count, int defaultValue) {
    return GetValueArray<int>(key, count, defaultValue);
}

std::optional<std::vector<float>> PlayerPrefsSystem::GetValueList(const std::string& key, int count, float defaultValue) {
    return GetValueArray<float>(key, count, defaultValue);
}

std::optional<std::vector<std::string>> PlayerPrefsSystem::GetValueList(const std::string& key, int count,
                                                                        const std::string& defaultValue) {
    return GetValueArray<std::string>(key, count, defaultValue);
}

// Writing a shorter list leaves the old tail: two values over three replace "k0" and "k1", while
// "k2" stays.
void PlayerPrefsSystem::SetValueList(const std::string& key, const std::vector<int>* values, bool isSaveImmediately) {
    SetValueArray<int>(key, values, isSaveImmediately);
}

void PlayerPrefsSystem::SetValueList(const std::string& key, const std::vector<float>* values, bool isSaveImmediately) {
    SetValueArray<float>(key, values, isSaveImmediately);
}

void PlayerPrefsSystem::SetValueList(const std::string& key, const std::vector<std::string>* values,
                                     bool isSaveImmediately) {
    SetValueArray<std::string>(key, values, isSaveImmediately);
}

void PlayerPrefsSystem::Save() { engine::KeyValueStore::Main()->Flush(); }
// This takes the records of GameRecord and the texts it set aside with it, as they share the
// store.
void PlayerPrefsSystem::Clear() { engine::KeyValueStore::Main()->DeleteAll(); }
// Removes the entry of exactly this name; a list under "k" needs a call for each of "k0", "k1" and
// so on.
void PlayerPrefsSystem::DeletePref(const std::string& key) { engine::KeyValueStore::Main()->DeleteKey(key); }
bool PlayerPrefsSystem::HasPref(const std::string& key) { return engine::KeyValueStore::Main()->HasKey(key); }
