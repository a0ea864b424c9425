/*
 * Works out a Bloom filter's bit count and hash count from its capacity and error rate, and
 * supplies secondary hashes for text and 32-bit integers in wrapping 32-bit arithmetic.
 */
#include "game/core/BloomFilter.h"

#include <cmath>
#include <limits>

#include "game/core/Utf16.h"

namespace BloomFilterMath {

namespace {

constexpr double kLn2 = 0.6931471805599453;

std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

int BestM(int capacity, float errorRate) {
    double m = std::ceil(capacity * (std::log(static_cast<double>(errorRate)) / std::log(1.0 / std::pow(2.0, kLn2))));
    // Written as a negated test so that NaN, which fails every ordered comparison, also gives -1.
    if (!(m <= static_cast<double>(std::numeric_limits<int>::max())) ||
        m < static_cast<double>(std::numeric_limits<int>::min()))
        return -1;
    return static_cast<int>(m);
}

int BestK(int capacity, float errorRate) {
    if (capacity == 0) return 0;
    // For 1000 items at 0.01, BestM gives 9586, and 9586 x 0.693 / 1000 = 6.64 rounds to 7.
    return static_cast<int>(std::nearbyint(BestM(capacity, errorRate) * kLn2 / capacity));
}

float BestErrorRate(int capacity) {
    float c = capacity == 0 ? std::numeric_limits<float>::infinity() : 1.0f / static_cast<float>(capacity);
    if (std::fabs(c) <= std::numeric_limits<float>::denorm_min())
        return static_cast<float>(std::pow(0.6185, 2147483648.0 / capacity));
    return c;
}

std::int32_t HashString(const std::string& text) {
    std::int32_t h = 0;
    for (char16_t c : Utf16::FromUtf8(text)) {
        h = Wrap((static_cast<std::int64_t>(h) + c) * 1025);
        // h is signed, so this shift copies the sign bit; an unsigned h would give other hashes
        // for the same text.
        h ^= h >> 6;
    }
    h = Wrap(static_cast<std::int64_t>(h) * 9);
    h ^= h >> 11;
    h = Wrap(static_cast<std::int64_t>(h) * 32769);
    return h;
}

std::int32_t HashInt32(std::int32_t value) {
    // Unsigned, so that overflow wraps and right shifts bring in zeros.
    auto x = static_cast<std::uint32_t>(value);
    x = ~x + (x << 15);
    x ^= x >> 12;
    x += x << 2;
    x ^= x >> 4;
    x *= 2057;
    x ^= x >> 16;
    return static_cast<std::int32_t>(x);
}

}  // namespace BloomFilterMath
