#pragma once
// A Bloom filter over items of T: m bits and k positions per item from two hashes (double
// hashing). Contains is true for every added item and for some others; false means absent.
// Text and 32-bit integer items have a secondary hash of their own; other item types need one
// given. A filter made from bad sizes or without a secondary hash logs it once and then adds
// nothing and contains nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/frame/log/LogManager.h"

namespace BloomFilterMath {
// ceil(-n ln p / (ln 2)^2); -1 when that does not fit a 32-bit int.
int BestM(int capacity, float errorRate);
// BestM x ln 2 / n, rounded half to even.
int BestK(int capacity, float errorRate);
float BestErrorRate(int capacity);
// Jenkins' one-at-a-time hash over the UTF-16 units of the text.
std::int32_t HashString(const std::string& text);
// Thomas Wang's 32-bit integer hash.
std::int32_t HashInt32(std::int32_t value);
}  // namespace BloomFilterMath

template <class T>
class BloomFilter {
public:
    using HashFunction = std::function<std::int32_t(const T&)>;

    explicit BloomFilter(int capacity) : BloomFilter(capacity, BloomFilterMath::BestErrorRate(capacity), nullptr) {}
    BloomFilter(int capacity, float errorRate) : BloomFilter(capacity, errorRate, nullptr) {}
    BloomFilter(int capacity, HashFunction hashFunction)
        : BloomFilter(capacity, BloomFilterMath::BestErrorRate(capacity), std::move(hashFunction)) {}
    BloomFilter(int capacity, float errorRate, HashFunction hashFunction)
        : BloomFilter(capacity, errorRate, std::move(hashFunction), BloomFilterMath::BestM(capacity, errorRate),
                      BloomFilterMath::BestK(capacity, errorRate)) {}

    BloomFilter(int capacity, float errorRate, HashFunction hashFunction, int m, int k) {
        if (capacity <= 0) LogManager::LogError("capacity", capacity, "capacity must be > 0");
        if (errorRate >= 1 || errorRate <= 0)
            LogManager::LogError("errorRate", errorRate, "errorRate must be between 0 and 1, exclusive. Was ",
                                 errorRate);
        if (m <= 0)
            LogManager::LogError(
                "The provided capacity and errorRate values would result in an array of length > int.MaxValue. "
                "Please reduce either of these values. Capacity: ",
                capacity, ", Error rate: ", errorRate);
        if (hashFunction) {
            _getHashSecondary = std::move(hashFunction);
        } else if constexpr (std::is_same_v<T, std::string>) {
            _getHashSecondary = [](const std::string& s) { return BloomFilterMath::HashString(s); };
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            _getHashSecondary = [](std::int32_t v) { return BloomFilterMath::HashInt32(v); };
        } else {
            LogManager::LogError("hashFunction Please provide a hash function for your type T, when T is not a "
                                 "string or int.");
        }
        _hashFunctionCount = k;
        _hashBits.assign(m > 0 ? static_cast<std::size_t>(m) : 0, false);
    }

    void Add(const T& item) {
        if (!Usable()) return;
        std::int32_t primary = PrimaryHash(item), secondary = _getHashSecondary(item);
        for (int i = 0; i < _hashFunctionCount; ++i) _hashBits[Position(primary, secondary, i)] = true;
    }

    bool Contains(const T& item) const {
        if (!Usable()) return false;
        std::int32_t primary = PrimaryHash(item), secondary = _getHashSecondary(item);
        for (int i = 0; i < _hashFunctionCount; ++i)
            if (!_hashBits[Position(primary, secondary, i)]) return false;
        return true;
    }

    // The share of set bits.
    float Truthiness() const {
        if (_hashBits.empty()) return 0;
        std::size_t set = 0;
        for (bool b : _hashBits) set += b ? 1 : 0;
        return static_cast<float>(set) / static_cast<float>(_hashBits.size());
    }

private:
    bool Usable() const { return !_hashBits.empty() && static_cast<bool>(_getHashSecondary); }

    static std::int32_t PrimaryHash(const T& item) { return static_cast<std::int32_t>(std::hash<T>{}(item)); }

    // |(primary + i x secondary) mod m| in wrapping 32-bit arithmetic.
    std::size_t Position(std::int32_t primary, std::int32_t secondary, int i) const {
        auto h = static_cast<std::int32_t>(static_cast<std::uint32_t>(primary) +
                                           static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(secondary));
        std::int32_t r = h % static_cast<std::int32_t>(_hashBits.size());
        return static_cast<std::size_t>(r < 0 ? -r : r);
    }

    int _hashFunctionCount = 0;
    std::vector<bool> _hashBits;
    HashFunction _getHashSecondary;
};
