/*
 * XORs bytes with a repeating code, with all variants ending in GetSelfXorBytes, which does the
 * checks and the masking.
 */
#include "toolkit/EncryptionUtil.h"

#include <stdexcept>

namespace Halvex {

void EncryptionUtil::GetSelfXorBytes(Bytes* bytes, const Bytes* code, int length) {
    if (!bytes) return;
    if (!code) throw std::invalid_argument("Code is invalid.");
    if (code->empty()) throw std::invalid_argument("Code length is invalid.");
    // A length of 0 masks nothing, and 220 on a 100-byte array masks all 100.
    std::size_t n = length < 0 || static_cast<std::size_t>(length) > bytes->size() ? bytes->size() : static_cast<std::size_t>(length);
    // With a 3-byte code, byte 4 meets code byte 1.
    for (std::size_t i = 0; i < n; ++i) (*bytes)[i] ^= (*code)[i % code->size()];
}

std::optional<EncryptionUtil::Bytes> EncryptionUtil::GetXorBytes(const Bytes* bytes, const Bytes* code, int length) {
    if (!bytes) return std::nullopt;
    Bytes copy = *bytes;
    // A null or empty code still throws from here, as only null bytes give nullopt.
    GetSelfXorBytes(&copy, code, length);
    return copy;
}

void EncryptionUtil::GetQuickSelfXorBytes(Bytes* bytes, const Bytes* code) { GetSelfXorBytes(bytes, code, QuickEncryptLength); }

std::optional<EncryptionUtil::Bytes> EncryptionUtil::GetQuickXorBytes(const Bytes* bytes, const Bytes* code) {
    return GetXorBytes(bytes, code, QuickEncryptLength);
}

}  // namespace Halvex
