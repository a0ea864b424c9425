#pragma once
// A value with its maximum, and the share of the one in the other.
#include <cstdint>

class HMPData {
public:
    std::int64_t Value = 0;
    std::int64_t MaxValue = 0;

    // Value / MaxValue when both are above 0, else 0; not clamped.
    float GetPercent() const {
        if (Value <= 0 || MaxValue <= 0) return 0;
        return static_cast<float>(Value) / static_cast<float>(MaxValue);
    }
    void Clear() {
        Value = 0;
        MaxValue = 0;
    }
};
