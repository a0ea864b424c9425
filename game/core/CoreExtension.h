/*
 * Forwards collection, text and time helpers to the toolkit so that game code can call them
 * through one class. It keeps no state: arguments go on in the same order, and the toolkit decides
 * the result for missing keys or bad text. Join is the exception, since it hands the toolkit its
 * own way of writing an item.
 */
#pragma once
// The game's own copy of the most used collection and text extensions. It behaves as the
// toolkit's, except Join, which writes every item in its text form.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TextForm.h"
#include "toolkit/CollectionsExtension.h"
#include "toolkit/CoreExtension.h"

// Inside this class the bare name CoreExtension means the class itself, so the toolkit's class of
// the same name is reached through the alias Core. A forwarder that left out Core would call
// itself.
class CoreExtension {
    using Collections = Halvex::CollectionsExtension;
    using Core = Halvex::CoreExtension;

public:
    using DateTime = Halvex::CoreExtension::DateTime;

    // Forwarding lets a temporary or moved value reach the toolkit as an rvalue; treat a moved
    // argument as gone, whether or not the key was added.
    template <class Dict, class K, class V>
    static void TryAdd(Dict& dict, const K& key, V&& value) { Collections::TryAdd(dict, key, std::forward<V>(value)); }
    template <class Dict, class K, class V>
    static void TrySet(Dict& dict, const K& key, V&& value) { Collections::TrySet(dict, key, std::forward<V>(value)); }
    template <class Dict, class K>
    static typename Dict::mapped_type TryGet(const Dict* dict, const K& key) { return Collections::TryGet(dict, key); }
    template <class Dict, class K>
    static typename Dict::mapped_type TryGet(const Dict& dict, const K& key) { return Collections::TryGet(dict, key); }
    // The default's type comes from the dictionary and not from the argument, so a literal
    // converts: "" works for string values.
    template <class Dict, class K>
    static typename Dict::mapped_type TryGet(const Dict& dict, const K& key, const typename Dict::mapped_type& defaultValue) {
        return Collections::TryGet(dict, key, defaultValue);
    }
    template <class Dict, class K>
    static typename Dict::mapped_type& TryGetInstance(Dict& dict, const K& key) { return Collections::TryGetInstance(dict, key); }
    // The constraint leaves int lists to the index overload; without it, a call with an int list
    // and an int would be ambiguous. The value must have exactly the list's element type: with a
    // list of floats, GetNextIndex(list, 1) takes 1 as an index.
    template <class T>
        requires(!std::is_same_v<T, int>)
    static int GetNextIndex(const std::vector<T>& list, const T& value) { return Collections::GetNextIndex(list, value); }
    template <class T>
    static int GetNextIndex(const std::vector<T>& list, int currentIndex) { return Collections::GetNextIndex(list, currentIndex); }
    template <class T>
    static bool isIntersectWith(const std::vector<T>& list, const std::vector<T>& other) {
        return Collections::isIntersectWith(list, other);
    }
    template <class C>
    static int GetCursorCount(const C& collection, int from, int to) { return Collections::GetCursorCount(collection, from, to); }
    template <class C>
    static std::vector<int> GetCursores(const C& collection, int from, int to) { return Collections::GetCursores(collection, from, to); }

    // The items' text forms with the separator between them; empty for none.
    template <class C>
    static std::string Join(const C* collection, const std::string& separator) {
        return Collections::JoinWith(collection, separator,
                                     [](std::string& out, const auto& item) { TextForm::Append(out, item); });
    }
    // The address has type const C*, which picks the pointer overload above, so both forms write
    // the same text.
    template <class C>
    static std::string Join(const C& collection, const std::string& separator) { return Join(&collection, separator); }

    static int ToInt32(std::string_view text) { return Core::ToInt32(text); }
    static std::vector<std::string> SplitStr(std::string_view text) { return Core::SplitStr(text); }
    static std::vector<std::string> ConfigSplit(std::string_view text) { return Core::ConfigSplit(text); }
    static bool SplitReward(std::string_view text, std::string& type, int& value) { return Core::SplitReward(text, type, value); }
    template <class A, class B>
    static bool CheckLength(const std::vector<A>& array1, const std::vector<B>& array2) { return Core::CheckLength(array1, array2); }
    static bool deepEqual(const std::vector<std::vector<int>>& array, const std::vector<std::vector<int>>& other) {
        return Core::deepEqual(array, other);
    }
    static std::string VampZero(int value) { return Core::VampZero(value); }
    // The unit is part of the duration's type, so seconds or milliseconds can be passed without
    // converting first.
    template <class Rep, class Period>
    static std::string GetTimeSpanStr(std::chrono::duration<Rep, Period> span) { return Core::GetTimeSpanStr(span); }
    template <class Rep, class Period>
    static std::string GetTimeSpanStrMMSS(std::chrono::duration<Rep, Period> span) { return Core::GetTimeSpanStrMMSS(span); }
    static std::int64_t ToUnixTime(DateTime dateTime) { return Core::ToUnixTime(dateTime); }
    static DateTime ToDateTime(std::int64_t seconds) { return Core::ToDateTime(seconds); }
    static double GetToTatalDays(DateTime d2, DateTime d1) { return Core::GetToTatalDays(d2, d1); }
    static engine::Color parseColorStr(std::string_view text) { return Core::parseColorStr(text); }
};
