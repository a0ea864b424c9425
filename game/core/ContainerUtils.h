#pragma once
// Generic helpers over lists, arrays and dictionaries. A collection that may be missing is
// passed by pointer; a missing one gives the neutral result (nothing, T's default, false or
// an empty optional) unless the operation says it is required.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/TextForm.h"

template <class K, class V>
class SerializableDictionary;

// Elements handed to ContainerUtils::DeepCopyList implement it.
class ICopyInterface {
public:
    virtual ~ICopyInterface() = default;
    virtual std::shared_ptr<ICopyInterface> ShallowCopy() const = 0;
    virtual std::shared_ptr<ICopyInterface> DeepCopy() const = 0;
};

template <class T>
class IJsonContainer {
public:
    virtual ~IJsonContainer() = default;
};

// Record bases for JSON lists; neither field is stored.
template <class T>
class JsonContainer : public IJsonContainer<T> {
public:
    static auto JsonFields() { return std::tuple<>(); }

protected:
    JsonContainer() = default;
    std::vector<std::string> JsonContents;
};

template <class T>
class JsonBaseClassList : public JsonContainer<T> {
public:
    std::vector<T> Container;

protected:
    JsonBaseClassList() = default;
};

class ContainerUtils {
public:
    // A new list of the source's elements; none for a null source.
    template <class C, class T = typename C::value_type>
    static std::optional<std::vector<T>> ToList(const C* source) {
        if (!source) return std::nullopt;
        return std::vector<T>(std::begin(*source), std::end(*source));
    }
    // `outList` emptied, then filled from the source; null for a null source or list.
    template <class C, class T>
    static std::vector<T>* ToList(const C* source, std::vector<T>* outList) {
        if (!source || !outList) return nullptr;
        outList->clear();
        outList->insert(outList->end(), std::begin(*source), std::end(*source));
        return outList;
    }

    template <class C, class T = typename C::value_type>
    static std::optional<std::vector<T>> ToArray(const C* source) {
        return ToList(source);
    }

    // A new list of each element's DeepCopy(), in order; a null element stays null.
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> DeepCopyList(const std::vector<std::shared_ptr<T>>* list) {
        if (!list) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        out.reserve(list->size());
        for (const auto& e : *list) out.push_back(e ? std::dynamic_pointer_cast<T>(e->DeepCopy()) : nullptr);
        return out;
    }

    // Grows with newFunc() results or cuts from `size` to the end; nothing for a null list, a
    // negative size or the current count.
    template <class T, class F>
    static void Resize(std::vector<T>* list, int size, F&& newFunc) {
        if (!list || size < 0 || static_cast<std::size_t>(size) == list->size()) return;
        auto n = static_cast<std::size_t>(size);
        if (n < list->size()) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(n), list->end());
            return;
        }
        while (list->size() < n) list->push_back(newFunc());
    }

    // Every element from a factory call, made from the last element down to the first; the
    // factory takes no argument or the index.
    template <class T, class F>
    static std::vector<T> NewArray(int arrayLength, F&& newFunc) {
        std::vector<T> out(static_cast<std::size_t>(std::max(arrayLength, 0)));
        for (int i = arrayLength - 1; i >= 0; --i) {
            if constexpr (std::is_invocable_v<F, int>) {
                out[static_cast<std::size_t>(i)] = newFunc(i);
            } else {
                out[static_cast<std::size_t>(i)] = newFunc();
            }
        }
        return out;
    }
    template <class T>
    static std::vector<T> NewArray(int arrayLength) {
        return std::vector<T>(static_cast<std::size_t>(std::max(arrayLength, 0)));
    }

    // At most `length` elements from max(0, startIndex), stopping at the list's end.
    template <class T>
    static std::optional<std::vector<T>> GetRange(const std::vector<T>* list, int startIndex, int length) {
        if (!list) return std::nullopt;
        std::vector<T> out;
        if (length <= 0) return out;
        auto from = static_cast<std::size_t>(std::max(startIndex, 0));
        for (std::size_t i = from; i < list->size() && out.size() < static_cast<std::size_t>(length); ++i)
            out.push_back((*list)[i]);
        return out;
    }

    template <class C, class T = typename C::value_type>
    static T ElementAt(const C* collection, int index) {
        if (!collection || index < 0 || static_cast<std::size_t>(index) >= std::size(*collection)) return T{};
        return *std::next(std::begin(*collection), index);
    }
    template <class C, class T = typename C::value_type>
    static T First(const C* collection) {
        return ElementAt(collection, 0);
    }
    template <class C, class T = typename C::value_type>
    static T Last(const C* collection) {
        return collection ? ElementAt(collection, static_cast<int>(std::size(*collection)) - 1) : T{};
    }

    template <class C, class F, class T = typename C::value_type>
    static T Find(const C* collection, F&& match) {
        if (!collection) return T{};
        for (const auto& e : *collection)
            if (match(e)) return e;
        return T{};
    }

    // Both arguments are required.
    template <class T, class F>
    static void ForEach(const std::vector<T>* array, const F& doAction) {
        if (!array) throw std::invalid_argument("array");
        if constexpr (std::is_constructible_v<bool, F>) {
            if (!doAction) throw std::invalid_argument("doAction");
        }
        for (const auto& e : *array) doAction(e);
    }

    template <class T>
    static bool Contains(const std::vector<T>* array, const T& value) {
        return array && std::find(array->begin(), array->end(), value) != array->end();
    }

    // Equal when both are missing or empty, or when they have one count and every pair in
    // step compares 0.
    template <class C, class F>
    static bool CompareTowListIsEqual(const C* listA, const C* listB, F&& comparison) {
        return CompareInStep(listA, listB, comparison);
    }
    template <class C, class F>
    static bool CompareTowArrayIsEqual(const C* arrayA, const C* arrayB, F&& comparison) {
        return CompareInStep(arrayA, arrayB, comparison);
    }

    // Membership, not counts: [1, 1, 2] and [1, 2, 2] compare equal. Both lists are required.
    template <class T>
    static bool CompareTowListIsEqualUnSorted(const std::vector<T>* ListA, const std::vector<T>* ListB) {
        if (!ListA) throw std::invalid_argument("ListA");
        if (!ListB) throw std::invalid_argument("ListB");
        if (ListA->size() != ListB->size()) return false;
        for (const auto& b : *ListB)
            if (std::find(ListA->begin(), ListA->end(), b) == ListA->end()) return false;
        return true;
    }

    // Adds the entries of `target` whose keys `source` lacks; entries of `source` stay.
    template <class Map>
        requires requires(Map& m, const typename Map::key_type& k) { m.contains(k); }
    static void AddRange(Map* source, const Map* target) {
        if (!source || !target) return;
        for (const auto& [k, v] : *target)
            if (!source->contains(k)) source->emplace(k, v);
    }
    template <class Map, class K, class V>
        requires requires(Map& m, const typename Map::key_type& k) { m.contains(k); }
    static void AddRange(Map* source, const SerializableDictionary<K, V>* target) {
        if (!source || !target) return;
        std::size_t n = std::min(target->Keys().size(), target->Values().size());
        for (std::size_t i = 0; i < n; ++i)
            if (!source->contains(target->Keys()[i])) source->emplace(target->Keys()[i], target->Values()[i]);
    }
    template <class K, class V>
    static void AddRange(SerializableDictionary<K, V>* source, const SerializableDictionary<K, V>* target) {
        if (!source || !target) return;
        std::size_t n = std::min(target->Keys().size(), target->Values().size());
        for (std::size_t i = 0; i < n; ++i)
            if (!source->ContainsKey(target->Keys()[i])) source->Add(target->Keys()[i], target->Values()[i]);
    }

    // "Count:[n]" and a line per entry "{K[key]V[value]", each ended by "\r\n".
    template <class Map>
    static std::string ToString(const Map* dict) {
        if (!dict) return {};
        std::string out = TextForm::Join("Count:[", dict->size(), "]\r\n");
        for (const auto& [k, v] : *dict) out += TextForm::Join("{K[", k, "]V[", v, "]\r\n");
        return out;
    }

private:
    template <class C, class F>
    static bool CompareInStep(const C* a, const C* b, F& comparison) {
        if (!a || std::size(*a) == 0) return !b || std::size(*b) == 0;
        if (!b) return false;
        if (std::size(*a) != std::size(*b)) return false;
        auto ib = std::begin(*b);
        for (const auto& ea : *a) {
            if (comparison(ea, *ib) != 0) return false;
            ++ib;
        }
        return true;
    }
};
