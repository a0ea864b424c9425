/*
 * Covers the cached formatter, version numbers, the percentage holder, global constants and the
 * text fade. Failures are checked through both the returned fallback and the log, which must stay
 * empty where input is valid. The version tests work as a pair: one joins the digits into a
 * number, the other orders versions by their parts.
 */
#include "game/core/TextUtils.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/core/Global.h"
#include "game/core/HMPData.h"
#include "game/core/Version.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

class TextUtilsTest : public WorldTest {};

TEST_F(TextUtilsTest, FormatFillsTheCachedBuilder) {
    EXPECT_EQ(TextUtils::Format("{0:D2}:{1:D2}", 5, 7), "05:07");
    EXPECT_EQ(TextUtils::Format("{0}", "x"), "x");
    // 2.25 is exact in binary, so this shows that halves round away from zero; rounding to even
    // would give 2.2.
    EXPECT_EQ(TextUtils::Format(std::string("{0:F1}"), 2.25), "2.3");
    // Kept across the next call on purpose: a result that still pointed into the shared builder
    // would change to "9".
    std::string first = TextUtils::Format("{0}-{1}-{2}", 1, 2, 3);
    std::string second = TextUtils::Format("{0}", 9);
    EXPECT_EQ(first, "1-2-3");
    EXPECT_EQ(second, "9");
    std::vector<FormatArg> args{1, "b"};
    // A pointer to a list supplies the arguments one by one, and does not count as a single
    // argument.
    EXPECT_EQ(TextUtils::Format("{1}{0}", &args), "b1");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TextUtilsTest, NullFormatOrArgumentsWarnOnTheEngineLog) {
    const char* none = nullptr;
    EXPECT_EQ(TextUtils::Format(none, 1), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Format is invalid."), 1);
    // The cast selects the overload taking a list, which a bare nullptr would not do clearly.
    EXPECT_EQ(TextUtils::Format("{0}", static_cast<const std::vector<FormatArg>*>(nullptr)), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Args is invalid."), 1);
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(TextUtilsTest, VersionNumbersJoinTheirDigits) {
    EXPECT_EQ(Version::GetVersionNum("1.0.0"), 100);
    EXPECT_EQ(Version::GetVersionNum(" 1.2 "), 12);
    EXPECT_EQ(Version::GetVersionNum("2"), 2);
    EXPECT_EQ(Version::GetVersionNum("1.2.10"), 1210);
    EXPECT_TRUE(log.Entries().empty());
    // Removing the points leaves "100-beta", whose minus follows digits, so the integer parser
    // logs and returns -1.
    EXPECT_EQ(Version::GetVersionNum("1.0.0-beta"), -1);
    EXPECT_EQ(ClientLines(log, engine::LogType::Error), std::vector<std::string>{" StringToInt error from 100-beta"});
    engine::Application::SetVersion("3.4.5");
    EXPECT_EQ(Version::GetVersionNum(), 345);
    EXPECT_EQ(Version::GetAppVersion(), "3.4.5");
    EXPECT_EQ(Version::GetAndroidAppVersion(), "3.4.5");
}

// Missing parts count as zero, so "1.2" equals "1.2.0", and a suffix such as "-beta" does not
// affect the order. The 23-digit parts must compare without overflow.
TEST_F(TextUtilsTest, VersionsOrderPartByPart) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"2.0.0", "1.10.0", 1},  // joined digits would call 200 older than 1100
        {"1.10.0", "1.9.9", 1},
        {"1.2.3", "1.2.4", -1},
        {"1.2.3", "1.2.3", 0},
        {"1.2", "1.2.0", 0},
        {"1.2", "1.2.1", -1},
        {"1.2.10", "1.2.9", 1},
        {" 1.3 ", "1.2.99", 1},
        {"1.0.0-beta", "1.0.0", 0},
        {"", "0.0.1", -1},
        {"99999999999999999999999.1", "99999999999999999999999.0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Version::Compare(c.a, c.b), c.order);
        // Swapping the arguments must flip the sign, which catches a comparison that handles only
        // one side's missing parts.
        EXPECT_EQ(Version::Compare(c.b, c.a), -c.order);
    }
    EXPECT_TRUE(log.Entries().empty());
}

// A zero maximum gives 0 instead of a division by zero, and a negative value also gives 0. There
// is no upper cap: 5 of 4 is 1.25.
TEST_F(TextUtilsTest, HMPDataPercent) {
    HMPData d;
    d.Value = 5;
    d.MaxValue = 0;
    EXPECT_EQ(d.GetPercent(), 0.0f);
    d.MaxValue = 4;
    EXPECT_EQ(d.GetPercent(), 1.25f);
    d.Value = -1;
    EXPECT_EQ(d.GetPercent(), 0.0f);
    d.Clear();
    EXPECT_EQ(d.Value, 0);
    EXPECT_EQ(d.MaxValue, 0);
}

TEST_F(TextUtilsTest, GlobalValues) {
    EXPECT_EQ(Global::s_DefaultUnfrozenPosition, engine::Vector3(1, 0, 1));
    EXPECT_EQ(Global::s_BornRotation, engine::Quaternion::identity());
    EXPECT_EQ(Global::ColorConverter, 0.003921568859368563f);
    EXPECT_EQ(Global::UTF8.Preamble(), "\xEF\xBB\xBF");
}

}  // namespace

TEST_F(TextUtilsTest, MakeAlphaSetsOneMinusTheAmountAndKeepsTheColour) {
    auto* text = engine::SceneObject::Create("Label")->AddComponent<engine::Text>();
    text->color = engine::Color(1, 0.5f, 0, 1);
    // The amount is taken away from full opacity: 1 - 0.25 = 0.75.
    TextUtils::MakeAlpha(text, true, 0.25f);
    EXPECT_EQ(text->color, engine::Color(1, 0.5f, 0, 0.75f));
    // With the flag off nothing changes; otherwise the alpha would now be about 0.1.
    TextUtils::MakeAlpha(text, false, 0.9f);
    EXPECT_EQ(text->color, engine::Color(1, 0.5f, 0, 0.75f));
    // A null text must be accepted without a crash.
    TextUtils::MakeAlpha(nullptr, true, 0.5f);
}
