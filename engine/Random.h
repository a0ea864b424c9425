#pragma once
// The engine's seedable random generator (xorshift128). One shared state, main thread only;
// tests seed it for repeatable runs.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::int32_t seed);
    // An integer in [minInclusive, maxExclusive); min when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();
    static std::uint32_t NextUInt();
    // Back to the state a new process starts with.
    static void ResetForTests();

private:
    static constexpr std::uint32_t kStartState[4] = {1, 1812433254u, 3713081631u, 1168936162u};
    static std::uint32_t s_state[4];
};

}  // namespace engine
