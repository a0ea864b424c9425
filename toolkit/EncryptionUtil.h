#pragma once
// XOR masking of bytes with a repeating code; applying the same mask twice restores them.
// Null arrays are null pointers.
#include <cstdint>
#include <optional>
#include <vector>

namespace Halvex {

class EncryptionUtil {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::int32_t QuickEncryptLength = 220;

    // Masks the first `length` bytes (all of them when `length` is negative or past the end)
    // in place. Null bytes: nothing. A null code raises std::invalid_argument "Code is
    // invalid.", an empty one "Code length is invalid.".
    static void GetSelfXorBytes(Bytes* bytes, const Bytes* code, int length = -1);
    // The same on a copy; nothing for null bytes.
    static std::optional<Bytes> GetXorBytes(const Bytes* bytes, const Bytes* code, int length = -1);
    // The same over the first QuickEncryptLength bytes.
    static void GetQuickSelfXorBytes(Bytes* bytes, const Bytes* code);
    static std::optional<Bytes> GetQuickXorBytes(const Bytes* bytes, const Bytes* code);
};

}  // namespace Halvex
