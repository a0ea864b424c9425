/*
 * Tests composite formatting through its three entries: TextUtil, EngineExtension and the LogUtil
 * format calls. They share the same rules for placeholders, so a bad format raises
 * engine::FormatError from each of them. The world fixture supplies the log, which shows what was
 * written and that a failed format writes nothing.
 */
#include "toolkit/TextUtil.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "toolkit/EngineExtension.h"
#include "toolkit/LogUtil.h"
#include "tests/support/TestWorld.h"

using Halvex::EngineExtension;
using Halvex::LogUtil;
using Halvex::TextUtil;

class TextUtilTest : public WorldTest {};

TEST_F(TextUtilTest, FormatsOneToThreeArgumentsAndAList) {
    EXPECT_EQ(TextUtil::Format("{0:D2}:{0}", 7), "07:7");
    // The 4 after the comma is a minimum width, filled with blanks on the left.
    EXPECT_EQ(TextUtil::Format(std::string("{1}/{0,4}"), 3, "of"), "of/   3");
    // 2.25 is exact in binary, so the result shows that halves round away from zero: 2.3, not 2.2.
    EXPECT_EQ(TextUtil::Format("{2:F1} {1} {0}", true, 'x', 2.25f), "2.3 x True");
    const std::vector<engine::FormatArg> list{"a", 10, 0.5};
    // 10 in hex is A, and P0 multiplies 0.5 by 100 and adds a blank and the percent sign.
    EXPECT_EQ(TextUtil::Format("{0}{1:X}{2:P0}", list), "aA50 %");
    EXPECT_EQ(TextUtil::Format("{{{0}}}", "b"), "{b}");
}

TEST_F(TextUtilTest, ANullFormatIsEmptyTextAndEachResultStandsAlone) {
    // The cast picks the overload for C strings; a null there gives an empty text instead of an
    // error.
    EXPECT_EQ(TextUtil::Format(static_cast<const char*>(nullptr), 1), "");
    EXPECT_EQ(TextUtil::Format(static_cast<const char*>(nullptr), TextUtil::Args{}), "");
    std::string first = TextUtil::Format("first {0}", 1);
    std::string second = TextUtil::Format("second {0}", 2);
    // Checked after the second call, so a buffer shared between calls would show up here.
    EXPECT_EQ(first, "first 1");
    EXPECT_EQ(second, "second 2");
}

TEST_F(TextUtilTest, AMalformedFormatGoesToTheCallerAndTheNextFormatIsClean) {
    struct Case {
        const char* format;
    } cases[] = {{"{0"}, {"}"}, {"{1}"}, {"{0:Q}"}, {"{x}"}};
    for (const Case& c : cases) EXPECT_THROW(TextUtil::Format(c.format, 5), engine::FormatError) << c.format;
    // Text gathered before a failure must not leak into the next result.
    EXPECT_EQ(TextUtil::Format("ok {0}", 5), "ok 5");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(TextUtilTest, EngineExtensionFormatsThroughTheToolkitsFormatter) {
    EXPECT_EQ(EngineExtension::Format("{0:N0} coins", 12345), "12,345 coins");
    const std::vector<engine::FormatArg> list{1, 2};
    EXPECT_EQ(EngineExtension::Format(std::string("{1}-{0}"), list), "2-1");
    EXPECT_EQ(EngineExtension::Format(static_cast<const char*>(nullptr), 1), "");
    EXPECT_THROW(EngineExtension::Format("{1}", 1), engine::FormatError);
}

TEST_F(TextUtilTest, LogFormatFormsWriteAtTheirLevel) {
    LogUtil::LogFormat("level {0}", 1);
    LogUtil::LogWarningFormat("slow {0:F2}s", 0.125);
    // A scene object may come first as the context of the line; it takes no placeholder number.
    LogUtil::LogWarningFormat(engine::SceneObject::Create("Panel"), "again {0}", "here");
    LogUtil::LogErrorFormat("{0} failed", "load");
    EXPECT_EQ(log.Count(engine::LogType::Log, "level 1"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "slow 0.13s"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "again here"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "load failed"), 1);
    // A bad format is the caller's failure; no line is written for it.
    EXPECT_THROW(LogUtil::LogErrorFormat("{0", 1), engine::FormatError);
    // Still the one line from "load failed" above.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}
