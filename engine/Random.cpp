/*
 * Turns a seed into a repeatable sequence: both Range overloads and value() draw through NextUInt,
 * which steps the shared state, so the order of calls decides the results.
 */
#include "engine/Random.h"

namespace engine {

std::uint32_t Random::s_state[4] = {kStartState[0], kStartState[1], kStartState[2], kStartState[3]};

void Random::ResetForTests() {
    for (int i = 0; i < 4; ++i) s_state[i] = kStartState[i];
}

void Random::InitState(std::int32_t seed) {
    s_state[0] = static_cast<std::uint32_t>(seed);
    // Adding i keeps the state from being all zero, where the generator would stick: seed 0 gives
    // 1 as the second word.
    for (std::uint32_t i = 1; i < 4; ++i)
        s_state[i] = 1812433253u * (s_state[i - 1] ^ (s_state[i - 1] >> 30)) + i;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = s_state[0] ^ (s_state[0] << 11);
    s_state[0] = s_state[1];
    s_state[1] = s_state[2];
    s_state[2] = s_state[3];
    s_state[3] = s_state[3] ^ (s_state[3] >> 19) ^ t ^ (t >> 8);
    return s_state[3];
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the full span, 4294967295, fits 32 bits only unsigned.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
