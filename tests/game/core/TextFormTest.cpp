/*
 * Checks how single values become text and how parts are joined, for floating-point numbers,
 * enums, nulls, bools, characters and exceptions.
 */
#include "game/core/TextForm.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

// Deliberately has no registered names, so joining it must fall back to its number.
enum class Unnamed { A = 4 };

TEST(TextFormTest, FloatsInTheirShortestGeneralForm) {
    struct Row {
        float value;
        const char* text;
    };
    const Row rows[] = {
        {0.1f, "0.1"},          {1.0f / 3.0f, "0.33333334"}, {16777216.0f, "16777216"}, {1e9f, "1E+09"},
        {123456789.0f, "123456790"}, {0.0001f, "0.0001"}, {1e-5f, "1E-05"},      {-2.5f, "-2.5"},
        {3.0f, "3"},            {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    // The shortest digits that identify the float are used: 123456789 is stored as 123456792 and
    // written as 123456790.
    for (const Row& r : rows) EXPECT_EQ(TextForm::Float(r.value), r.text) << r.text;
    EXPECT_EQ(TextForm::Double(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(TextForm::Double(1e15), "1E+15");
    EXPECT_EQ(TextForm::Double(-1.5e-300), "-1.5E-300");
}

TEST(TextFormTest, RegisteredEnumsWriteTheirNames) {
    EXPECT_EQ(TextForm::Join(ClientLogType::Warning), "Warning");
    EXPECT_EQ(TextForm::Join(Tag::MainCamera, "/", Entrance::EditorBuilder), "MainCamera/EditorBuilder");
    // An unlisted value of a registered enum is written as its number.
    EXPECT_EQ(TextForm::Join(static_cast<ClientLogType>(-1)), "-1");
    EXPECT_EQ(TextForm::Join(Unnamed::A), "4");
}

TEST(TextFormTest, PartsJoinWithoutSeparators) {
    EXPECT_EQ(TextForm::Join("a", nullptr, 5, false, 'c', 2.0), "a5Falsec2");
    // An exception contributes its type name, with a dot for the scope, before its message.
    EXPECT_EQ(TextForm::Join(std::runtime_error("boom")), "std.runtime_error: boom");
}

}  // namespace
