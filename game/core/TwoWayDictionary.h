#pragma once
// A dictionary that answers in both directions: keys are unique and values are unique.
// An add that would repeat a key or a value throws DuplicateKeyError and changes neither
// direction; a set onto a value another key holds is refused with a logged error.
#include <cstddef>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/core/Errors.h"
#include "game/frame/log/LogManager.h"

template <class K, class V>
class TwoWayDictionary {
public:
    TwoWayDictionary() = default;
    TwoWayDictionary(std::initializer_list<std::pair<K, V>> pairs) {
        for (const auto& p : pairs) Add(p);
    }

    void Add(const K& key, const V& value) {
        if (Forward.contains(key) || Reverse.contains(value))
            throw DuplicateKeyError("An item with the same key has already been added.");
        Forward.emplace(key, value);
        Reverse.emplace(value, key);
    }
    void Add(const std::pair<K, V>& pair) { Add(pair.first, pair.second); }

    bool ContainsKey(const K& key) const { return Forward.contains(key); }
    bool ContainsValue(const V& value) const { return Reverse.contains(value); }

    bool TryGetValue(const K& key, V& value) const {
        auto it = Forward.find(key);
        if (it == Forward.end()) return false;
        value = it->second;
        return true;
    }
    bool TryGetKey(const V& value, K& key) const {
        auto it = Reverse.find(value);
        if (it == Reverse.end()) return false;
        key = it->second;
        return true;
    }

    // The value of the key, or V's default.
    V operator[](const K& key) const {
        auto it = Forward.find(key);
        return it == Forward.end() ? V{} : it->second;
    }

    // Replaces the key's entry. When another key holds the value, the set is refused with a
    // logged error and the key keeps its entry.
    bool Set(const K& key, const V& value) {
        auto it = Forward.find(key);
        if (it != Forward.end()) {
            if (it->second == value) return true;
            if (Reverse.contains(value)) {
                LogManager::LogError("An item with the same key has already been added.");
                return false;
            }
            Reverse.erase(it->second);
            Forward.erase(it);
        } else if (Reverse.contains(value)) {
            LogManager::LogError("An item with the same key has already been added.");
            return false;
        }
        Add(key, value);
        return true;
    }

    bool Remove(const K& key) {
        auto it = Forward.find(key);
        if (it == Forward.end()) return false;
        Reverse.erase(it->second);
        Forward.erase(it);
        return true;
    }
    // The pair's value is not compared.
    bool Remove(const std::pair<K, V>& pair) { return Remove(pair.first); }

    bool RemoveValue(const V& value) {
        auto it = Reverse.find(value);
        if (it == Reverse.end()) return false;
        Forward.erase(it->second);
        Reverse.erase(it);
        return true;
    }

    bool Contains(const std::pair<K, V>& pair) const {
        auto it = Forward.find(pair.first);
        return it != Forward.end() && it->second == pair.second;
    }

    std::size_t Count() const { return Forward.size(); }
    bool IsReadOnly() const { return false; }
    void Clear() {
        Forward.clear();
        Reverse.clear();
    }

    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(Forward.size());
        for (const auto& [k, v] : Forward) out.push_back(k);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(Forward.size());
        for (const auto& [k, v] : Forward) out.push_back(v);
        return out;
    }

    // The pairs of the forward direction.
    auto begin() const { return Forward.begin(); }
    auto end() const { return Forward.end(); }

private:
    std::unordered_map<K, V> Forward;
    std::unordered_map<V, K> Reverse;
};
