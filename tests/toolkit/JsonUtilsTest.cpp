/*
 * Pins the exact text JsonUtils writes and the split between input that yields an empty or
 * unchanged text and input that throws. The log is checked only for broken UTF-8, so that case
 * alone needs the test world.
 */
#include "toolkit/JsonUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/TestWorld.h"

using Halvex::JsonUtils;

namespace {

TEST(JsonUtilsTest, KeyValuePairsKeepTheirOrder) {
    EXPECT_EQ(JsonUtils::ConvertKeyValue2Json({"z", "1", "a", "two", "m", ""}), "{\"z\":\"1\",\"a\":\"two\",\"m\":\"\"}");
    EXPECT_EQ(JsonUtils::ConvertKeyValue2Json({}), "");
    // An odd count leaves the last key without a value and gives an empty text; a repeated key
    // throws instead.
    EXPECT_EQ(JsonUtils::ConvertKeyValue2Json({"a", "1", "b"}), "");
    EXPECT_THROW(JsonUtils::ConvertKeyValue2Json({"a", "1", "a", "2"}), std::invalid_argument);
}

using JsonUtilsLogTest = WorldTest;

TEST_F(JsonUtilsLogTest, TextThatIsNoUtf8IsALoggedErrorNotAThrow) {
    std::string json;
    EXPECT_NO_THROW(json = JsonUtils::ConvertKeyValue2Json({"device", "ab\xFF", "\xC3", "x"}));
    // A broken byte becomes U+FFFD (EF BF BD) in keys as well as values, and the two bad texts of
    // one call share one log line.
    EXPECT_EQ(json, "{\"device\":\"ab\xEF\xBF\xBD\",\"\xEF\xBF\xBD\":\"x\"}");
    EXPECT_EQ(log.Count(engine::LogType::Error, "ConvertKeyValue2Json: a text is no UTF-8"), 1);
}

TEST(JsonUtilsTest, ConvertStringToJsonIndentsByFour) {
    EXPECT_EQ(JsonUtils::ConvertStringToJson("{\"b\":[1,{\"c\":\"\xE9\xBA\xBB\"}],\"a\":true}"),
              "{\n    \"b\": [\n        1,\n        {\n            \"c\": \"\xE9\xBA\xBB\"\n        }\n    ],\n    \"a\": true\n}");
    // Blank text comes back as it was, while JSON that is cut off throws.
    EXPECT_EQ(JsonUtils::ConvertStringToJson("  "), "  ");
    EXPECT_EQ(JsonUtils::ConvertStringToJson("null"), "null");
    EXPECT_ANY_THROW(JsonUtils::ConvertStringToJson("{\"a\":"));
}

TEST(JsonUtilsTest, IsJsonLooksAtTheEnds) {
    const std::pair<const char*, bool> cases[] = {
        {"\n{\"a\":1}\r\n", true}, {" [1,2] ", true}, {"{\"a\":1]", false}, {"[}", false},
        {"\t{}", false},  // only blanks and line breaks are trimmed
        {"", false},      {"{", false},   {"text", false},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(JsonUtils::IsJson(text), expected) << text;
}

}  // namespace
