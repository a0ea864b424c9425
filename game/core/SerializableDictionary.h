#pragma once
// Dictionaries whose stored form is two parallel lists, "_keys" and "_values"; entry n is the
// n-th element of each.
//
// SerializableDictionary: the lists are the dictionary; lookups search _keys linearly, the
// first match wins, and a key beyond the end of _values is not found.
// SerializableTwoWayDictionary: the same with reverse lookups (the first position holding the
// value).
// QuickSerializableSortedDictionary: a sorted map that copies itself into the lists before it
// is written and rebuilds itself from them after it is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "game/core/Errors.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/frame/log/LogManager.h"

template <class K, class V>
class SerializableDictionary {
public:
    std::size_t Count() const { return _keys.size(); }
    std::vector<K>& Keys() { return _keys; }
    const std::vector<K>& Keys() const { return _keys; }
    std::vector<V>& Values() { return _values; }
    const std::vector<V>& Values() const { return _values; }

    void Clear() {
        _keys.clear();
        _values.clear();
    }

    // Replaces the value of a present key, else appends the entry.
    void Add(const K& key, const V& value) {
        std::size_t i = IndexOfKey(key);
        if (i != npos) {
            _values[i] = value;
            return;
        }
        _keys.push_back(key);
        _values.push_back(value);
    }

    bool ContainsKey(const K& key) const { return IndexOfKey(key) != npos; }

    bool Remove(const K& key) {
        std::size_t i = IndexOfKey(key);
        if (i == npos) return false;
        RemoveAtIndex(i);
        return true;
    }

    bool TryGetValue(const K& key, V& value) const {
        std::size_t i = IndexOfKey(key);
        if (i == npos) {
            value = V{};
            return false;
        }
        value = _values[i];
        return true;
    }

    // The key's value, or V's default; set through Add.
    V operator[](const K& key) const {
        V value{};
        TryGetValue(key, value);
        return value;
    }

    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("_keys", &SerializableDictionary::_keys),
                               engine::JsonField("_values", &SerializableDictionary::_values));
    }

protected:
    SerializableDictionary() = default;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t IndexOfKey(const K& key) const {
        std::size_t n = std::min(_keys.size(), _values.size());
        for (std::size_t i = 0; i < n; ++i)
            if (_keys[i] == key) return i;
        return npos;
    }

    std::size_t IndexOfValue(const V& value) const {
        std::size_t n = std::min(_keys.size(), _values.size());
        for (std::size_t i = 0; i < n; ++i)
            if (_values[i] == value) return i;
        return npos;
    }

    void RemoveAtIndex(std::size_t i) {
        _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(i));
        _values.erase(_values.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::vector<K> _keys;
    std::vector<V> _values;
};

// Values need not be unique; enumeration is not offered.
template <class K, class V>
class SerializableTwoWayDictionary : public SerializableDictionary<K, V> {
public:
    bool ContainsValue(const V& value) const { return this->IndexOfValue(value) != this->npos; }

    bool RemoveValue(const V& value) {
        std::size_t i = this->IndexOfValue(value);
        if (i == this->npos) return false;
        this->RemoveAtIndex(i);
        return true;
    }

    bool TryGetKey(const V& value, K& key) const {
        std::size_t i = this->IndexOfValue(value);
        if (i == this->npos) {
            key = K{};
            return false;
        }
        key = this->_keys[i];
        return true;
    }

    bool IsReadOnly() const { return false; }

    using SerializableDictionary<K, V>::Add;
    using SerializableDictionary<K, V>::Remove;
    void Add(const std::pair<K, V>& pair) { Add(pair.first, pair.second); }

    bool Contains(const std::pair<K, V>& pair) const {
        V stored{};
        return this->TryGetValue(pair.first, stored) && stored == pair.second;
    }

    // Removes the key only when it holds the pair's value.
    bool Remove(const std::pair<K, V>& pair) { return Contains(pair) && Remove(pair.first); }

protected:
    SerializableTwoWayDictionary() = default;
};

template <class K, class V>
class QuickSerializableSortedDictionary : public std::map<K, V> {
public:
    void OnBeforeSerialize() {
        _keys.clear();
        _values.clear();
        for (const auto& [k, v] : *this) {
            _keys.push_back(k);
            _values.push_back(v);
        }
    }

    // Pairs up to the shorter list. A key stored twice throws DuplicateKeyError at its second
    // occurrence; the pairs before it stay.
    void OnAfterDeserialize() {
        this->clear();
        std::size_t n = std::min(_keys.size(), _values.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (!this->emplace(_keys[i], _values[i]).second)
                throw DuplicateKeyError(TextForm::Join("An item with the same key has already been added. Key: ", _keys[i]));
        }
    }

    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("_keys", &QuickSerializableSortedDictionary::_keys),
                               engine::JsonField("_values", &QuickSerializableSortedDictionary::_values));
    }

protected:
    QuickSerializableSortedDictionary() = default;

    std::vector<K> _keys;
    std::vector<V> _values;
};

class ChatPrivateSerializableDictionary : public SerializableDictionary<std::int64_t, std::string> {
public:
    ChatPrivateSerializableDictionary() = default;
};

// Model point name to scene node, held weakly; no stored form.
class TransformPointDataSerializableDictionary
    : public SerializableDictionary<std::string, engine::Ref<engine::Transform>> {
public:
    TransformPointDataSerializableDictionary() = default;
};

class StringSerializableTwoWayDictionary : public SerializableTwoWayDictionary<std::string, std::string> {
public:
    StringSerializableTwoWayDictionary() = default;
};
