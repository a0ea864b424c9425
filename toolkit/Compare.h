#pragma once
// An equality comparer for hashed containers built from an equality callback. The hash is
// that of the item's text form, so the callback may call two items equal only when their
// text forms are equal.
#include <functional>
#include <string>

#include "toolkit/TextOf.h"

namespace Halvex {

template <class T>
class Compare {
public:
    using EqualsComparer = std::function<bool(const T&, const T&)>;

    explicit Compare(EqualsComparer equalsComparer = {}) : _equalsComparer(std::move(equalsComparer)) {}

    // False when no callback was given.
    bool Equals(const T& x, const T& y) const { return _equalsComparer ? _equalsComparer(x, y) : false; }
    std::size_t GetHashCode(const T& item) const { return std::hash<std::string>{}(TextOf::Of(item)); }

    // The two halves in the form the standard hashed containers take.
    struct Hash {
        const Compare* compare;
        std::size_t operator()(const T& item) const { return compare->GetHashCode(item); }
    };
    struct Equal {
        const Compare* compare;
        bool operator()(const T& x, const T& y) const { return compare->Equals(x, y); }
    };

private:
    EqualsComparer _equalsComparer;
};

}  // namespace Halvex
