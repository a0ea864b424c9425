#pragma once
// Typed access to the engine's main key-value store. The kind of a value follows its C++
// type: int, float and std::string are stored and read; any other type is neither stored nor
// read (reads give the default back). An array is stored one entry per element under the
// key followed by the element's index ("k0", "k1", ...); its length is not stored.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/KeyValueStore.h"
#include "game/core/Singleton.h"

class PlayerPrefsSystem : public Singleton<PlayerPrefsSystem> {
public:
    template <class T>
    T GetValue(const std::string& key, const T& defaultValue) {
        auto store = engine::KeyValueStore::Main();
        if constexpr (std::is_same_v<T, int>) return store->GetInt(key, defaultValue);
        else if constexpr (std::is_same_v<T, float>) return store->GetFloat(key, defaultValue);
        else if constexpr (std::is_same_v<T, std::string>) return store->GetString(key, defaultValue);
        else return defaultValue;
    }

    // Flushes afterwards when asked, also when the type was not one that is stored.
    template <class T>
    void SetValue(const std::string& key, const T& value, bool isSaveImmediately) {
        auto store = engine::KeyValueStore::Main();
        if constexpr (std::is_same_v<T, int>) store->SetInt(key, value);
        else if constexpr (std::is_same_v<T, float>) store->SetFloat(key, value);
        else if constexpr (std::is_same_v<T, std::string>) store->SetString(key, value);
        if (isSaveImmediately) store->Flush();
    }

    // None for a count of 0 or less.
    template <class T>
    std::optional<std::vector<T>> GetValueArray(const std::string& key, int count, const T& defaultValue) {
        if (count <= 0) return std::nullopt;
        std::vector<T> values;
        values.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) values.push_back(GetValue<T>(key + std::to_string(i), defaultValue));
        return values;
    }

    // A null array does nothing, not even the flush; otherwise one flush at the end when asked.
    template <class T>
    void SetValueArray(const std::string& key, const std::vector<T>* values, bool isSaveImmediately) {
        if (!values) return;
        for (std::size_t i = 0; i < values->size(); ++i) SetValue<T>(key + std::to_string(i), (*values)[i], false);
        if (isSaveImmediately) Save();
    }

    std::string GetString(const std::string& key, const std::string& defaultValue);
    void SetString(const std::string& key, const std::string& value, bool isSaveImmediately);
    int GetInt(const std::string& key, int defaultValue);
    void SetInt(const std::string& key, int value, bool isSaveImmediately);
    float GetFloat(const std::string& key, float defaultValue);
    void SetFloat(const std::string& key, float value, bool isSaveImmediately);

    std::optional<std::vector<int>> GetValueList(const std::string& key, int count, int defaultValue);
    std::optional<std::vector<float>> GetValueList(const std::string& key, int count, float defaultValue);
    std::optional<std::vector<std::string>> GetValueList(const std::string& key, int count,
                                                         const std::string& defaultValue);
    void SetValueList(const std::string& key, const std::vector<int>* values, bool isSaveImmediately);
    void SetValueList(const std::string& key, const std::vector<float>* values, bool isSaveImmediately);
    void SetValueList(const std::string& key, const std::vector<std::string>* values, bool isSaveImmediately);

    // Flushes the store to disk.
    void Save();
    // Deletes every key of the store.
    void Clear();
    void DeletePref(const std::string& key);
    bool HasPref(const std::string& key);
};
