/*
 * Exercises byte masking by XOR with a repeating code, both in place and on a copy. Applying the
 * same code twice restores the data, which the tests use to check the way back. The quick forms
 * mask only the front of the data, and missing arguments are handled differently depending on
 * which one is missing.
 */
#include "toolkit/EncryptionUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Halvex::EncryptionUtil;
using Bytes = EncryptionUtil::Bytes;

namespace {

Bytes Count(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
    return b;
}

TEST(EncryptionUtilTest, CodeRepeatsOverTheBytes) {
    Bytes bytes = {0x10, 0x20, 0x30, 0x40, 0x50};
    const Bytes code = {0x01, 0x02, 0x03};
    EncryptionUtil::GetSelfXorBytes(&bytes, &code);
    // The code starts over at the fourth byte: 0x40 with 0x01 gives 0x41, and 0x50 with 0x02 gives
    // 0x52.
    EXPECT_EQ(bytes, (Bytes{0x11, 0x22, 0x33, 0x41, 0x52}));
    EncryptionUtil::GetSelfXorBytes(&bytes, &code);
    EXPECT_EQ(bytes, (Bytes{0x10, 0x20, 0x30, 0x40, 0x50}));

    // A length past the end masks everything; a short one only the front.
    const Bytes source = {0, 0, 0, 0};
    EXPECT_EQ(EncryptionUtil::GetXorBytes(&source, &code, 99), (Bytes{1, 2, 3, 1}));
    EXPECT_EQ(EncryptionUtil::GetXorBytes(&source, &code, 2), (Bytes{1, 2, 0, 0}));
    EXPECT_EQ(source, (Bytes{0, 0, 0, 0}));
}

TEST(EncryptionUtilTest, QuickFormsMaskTheFirst220Bytes) {
    const Bytes code = {0xff};
    for (std::size_t n : {100u, 1000u}) {
        Bytes original = Count(n);
        auto masked = EncryptionUtil::GetQuickXorBytes(&original, &code);
        ASSERT_TRUE(masked);
        std::size_t changed = 0;
        // A code of 0xff flips every bit, so each masked byte is sure to differ and the count
        // equals the masked length: 100 of 100, then 220 of 1000.
        for (std::size_t i = 0; i < n; ++i) changed += (*masked)[i] != original[i];
        EXPECT_EQ(changed, std::min<std::size_t>(n, 220));
        EncryptionUtil::GetQuickSelfXorBytes(&*masked, &code);
        EXPECT_EQ(*masked, original);
    }
}

TEST(EncryptionUtilTest, MissingBytesOrCode) {
    const Bytes code = {1};
    const Bytes empty;
    Bytes bytes = {1, 2};
    // Missing bytes are quietly accepted, whereas a missing or empty code throws.
    EXPECT_NO_THROW(EncryptionUtil::GetSelfXorBytes(nullptr, &code));
    EXPECT_EQ(EncryptionUtil::GetXorBytes(nullptr, &code), std::nullopt);
    try {
        EncryptionUtil::GetSelfXorBytes(&bytes, nullptr);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Code is invalid.");
    }
    try {
        EncryptionUtil::GetSelfXorBytes(&bytes, &empty);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Code length is invalid.");
    }
    // The code is checked before any byte is touched, so both failed calls leave the data as it
    // was.
    EXPECT_EQ(bytes, (Bytes{1, 2}));
}

}  // namespace
