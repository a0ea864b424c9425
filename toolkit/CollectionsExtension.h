#pragma once
// List and dictionary operations, cursor ranges on a ring and joining. Random choices use
// the engine's shared generator (upper bound exclusive). Where a collection may be missing,
// the operation takes a pointer and treats null as the text of each operation says.
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "toolkit/TextOf.h"

namespace Halvex {

class CollectionsExtension {
public:
    // Sets the key's value, adding or replacing.
    template <class Dict, class K, class V>
    static Dict& AddOrReplace(Dict& dict, const K& key, V&& value) {
        dict.insert_or_assign(key, std::forward<V>(value));
        return dict;
    }
    // Adds the pair only when the key is absent.
    template <class Dict, class K, class V>
    static void TryAdd(Dict& dict, const K& key, V&& value) {
        dict.try_emplace(key, std::forward<V>(value));
    }
    template <class Dict, class K, class V>
    static Dict& TryAddx(Dict& dict, const K& key, V&& value) {
        TryAdd(dict, key, std::forward<V>(value));
        return dict;
    }
    // Replaces the value of a present key, else adds the pair.
    template <class Dict, class K, class V>
    static void TrySet(Dict& dict, const K& key, V&& value) {
        dict.insert_or_assign(key, std::forward<V>(value));
    }
    // The key's value; the value type's zero for a null or empty dictionary or a missing key.
    template <class Dict, class K>
    static typename Dict::mapped_type TryGet(const Dict* dict, const K& key) {
        if (!dict || dict->empty()) return {};
        auto it = dict->find(key);
        return it == dict->end() ? typename Dict::mapped_type{} : it->second;
    }
    template <class Dict, class K>
    static typename Dict::mapped_type TryGet(const Dict& dict, const K& key) {
        return TryGet(&dict, key);
    }
    template <class Dict, class K>
    static typename Dict::mapped_type TryGet(const Dict& dict, const K& key, const typename Dict::mapped_type& defaultValue) {
        auto it = dict.find(key);
        return it == dict.end() ? defaultValue : it->second;
    }
    // The key's value; a new default value is added under the key when it is absent.
    template <class Dict, class K>
    static typename Dict::mapped_type& TryGetInstance(Dict& dict, const K& key) {
        return dict.try_emplace(key).first->second;
    }

    // The index after the value's first position; 0 past the end or when it is absent.
    template <class T>
        requires(!std::is_same_v<T, int>)
    static int GetNextIndex(const std::vector<T>& list, const T& value) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == value) return i + 1 < list.size() ? static_cast<int>(i + 1) : 0;
        return 0;
    }
    template <class T>
    static int GetNextIndex(const std::vector<T>& list, int currentIndex) {
        int next = currentIndex + 1;
        return next < static_cast<int>(list.size()) ? next : 0;
    }

    // Whether the first item of `list` that `other` contains exists and is not null.
    template <class T>
    static bool isIntersectWith(const std::vector<T>& list, const std::vector<T>& other) {
        for (const T& item : list)
            for (const T& o : other)
                if (item == o) return !IsNullItem(item);
        return false;
    }

    template <class C>
    static bool IsNullOrEmpty(const C* items) { return !items || items->empty(); }
    template <class C>
    static bool IsNullOrEmpty(const C& items) { return items.empty(); }

    // The list must not be empty.
    template <class T>
    static const T& GetRandomItem(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    // The sub-list from `index`; it runs to the end when index + count reaches the count.
    template <class T>
    static std::vector<T> GetRangeSafe(const std::vector<T>& list, int index, int count) {
        const int size = static_cast<int>(list.size());
        int end = index + count >= size ? size : index + count;
        return std::vector<T>(list.begin() + index, list.begin() + end);
    }
    // Inserted before a uniformly chosen existing position, never at the end.
    template <class T, class U>
    static void RandomAdd(std::vector<T>& list, U&& item) {
        if (list.empty()) {
            list.push_back(std::forward<U>(item));
            return;
        }
        int at = engine::Random::Range(0, static_cast<int>(list.size()));
        list.insert(list.begin() + at, std::forward<U>(item));
    }
    // Removes and returns a uniformly chosen item; the flag changes nothing.
    template <class T>
    static T RandomGet(std::vector<T>* list, bool /*isRemove*/ = true) {
        if (!list || list->empty()) return T{};
        auto at = list->begin() + engine::Random::Range(0, static_cast<int>(list->size()));
        T item = std::move(*at);
        list->erase(at);
        return item;
    }
    // Each position swapped with a uniformly chosen position of the whole list (biased, as
    // it always was).
    template <class T>
    static std::vector<T>& RandomList(std::vector<T>& list) {
        const int size = static_cast<int>(list.size());
        for (int i = 0; i < size; ++i) std::swap(list[i], list[engine::Random::Range(0, size)]);
        return list;
    }

    // Steps from `from` forward to `to` on a ring of the collection's count.
    template <class C>
    static int GetCursorCount(const C& collection, int from, int to) {
        return to >= from ? to - from : to + static_cast<int>(collection.size()) - from;
    }
    template <class C>
    static std::vector<int> GetCursores(const C& collection, int from, int to) {
        const int size = static_cast<int>(collection.size());
        std::vector<int> out;
        int steps = GetCursorCount(collection, from, to);
        for (int i = 0, at = from; i < steps; ++i, at = at + 1 < size ? at + 1 : 0) out.push_back(at);
        return out;
    }

    // Items' texts with the separator between them; a live engine object gives its name.
    template <class C>
    static std::string Join(const C* collection, const std::string& separator) {
        return JoinWith(collection, separator, [](std::string& out, const auto& item) { TextOf::Append(out, item); });
    }
    // The same with the caller's text form of an item; empty for no collection.
    template <class C, class Append>
    static std::string JoinWith(const C* collection, const std::string& separator, Append append) {
        if (!collection) return {};
        std::string out;
        bool first = true;
        for (const auto& item : *collection) {
            if (!first) out += separator;
            first = false;
            append(out, item);
        }
        return out;
    }
    template <class C>
    static std::string Join(const C& collection, const std::string& separator) { return Join(&collection, separator); }

private:
    template <class T>
    static bool IsNullItem(const T& item) {
        if constexpr (requires { item == nullptr; }) return item == nullptr;
        else return false;
    }
};

}  // namespace Halvex
