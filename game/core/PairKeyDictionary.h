#pragma once
// Dictionaries keyed by a pair of two values: PairKeyDictionary hashes the pair,
// OrderredPairKeyDictionary keeps pairs in order (first part, then second). Each is the map
// itself, with the pair-key operations on top.
#include <compare>
#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "game/frame/log/LogManager.h"

template <class K1, class K2>
struct PairKey {
    K1 first;
    K2 second;
    bool operator==(const PairKey&) const = default;
    auto operator<=>(const PairKey&) const = default;
};

template <class K1, class K2>
struct PairKeyHash {
    std::size_t operator()(const PairKey<K1, K2>& k) const {
        std::size_t h = std::hash<K1>{}(k.first);
        return h ^ (std::hash<K2>{}(k.second) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

template <class K1, class K2, class V>
class IPairKeyDictionary {
public:
    virtual ~IPairKeyDictionary() = default;
    // Sets this dictionary's entry for every pair of the other one; null does nothing.
    virtual void AddAll(const IPairKeyDictionary* propDic) = 0;
    // The value of the pair; an absent pair throws std::out_of_range.
    virtual const V& At(const K1& key1, const K2& key2) const = 0;
    virtual std::vector<PairKey<K1, K2>> Keys() const = 0;
    virtual bool TryGetValue(const K1& k1, const K2& k2, V& value) const = 0;
    // A pair already present is refused with a logged error.
    virtual bool Add(const K1& k1, const K2& k2, const V& value) = 0;
    virtual bool Remove(const K1& k1, const K2& k2) = 0;
};

template <class K1, class K2, class V, class Map>
class PairKeyDictionaryBase : public Map, public IPairKeyDictionary<K1, K2, V> {
public:
    using Key = PairKey<K1, K2>;

    void AddAll(const IPairKeyDictionary<K1, K2, V>* propDic) override {
        if (!propDic) return;
        for (const auto& k : propDic->Keys()) Set(k.first, k.second, propDic->At(k.first, k.second));
    }

    const V& At(const K1& key1, const K2& key2) const override {
        auto it = this->find(Key{key1, key2});
        if (it == this->end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return it->second;
    }

    // Adds or replaces.
    void Set(const K1& key1, const K2& key2, const V& value) { this->insert_or_assign(Key{key1, key2}, value); }

    std::vector<Key> Keys() const override {
        std::vector<Key> out;
        out.reserve(this->size());
        for (const auto& [k, v] : *this) out.push_back(k);
        return out;
    }

    bool TryGetValue(const K1& k1, const K2& k2, V& value) const override {
        auto it = this->find(Key{k1, k2});
        if (it == this->end()) return false;
        value = it->second;
        return true;
    }

    bool Add(const K1& k1, const K2& k2, const V& value) override {
        if (this->emplace(Key{k1, k2}, value).second) return true;
        LogManager::LogError("An item with the same key has already been added.");
        return false;
    }

    bool Remove(const K1& k1, const K2& k2) override { return this->erase(Key{k1, k2}) > 0; }
};

template <class K1, class K2, class V>
class PairKeyDictionary
    : public PairKeyDictionaryBase<K1, K2, V, std::unordered_map<PairKey<K1, K2>, V, PairKeyHash<K1, K2>>> {};

template <class K1, class K2, class V>
class OrderredPairKeyDictionary : public PairKeyDictionaryBase<K1, K2, V, std::map<PairKey<K1, K2>, V>> {};
