#include "engine/CompositeFormat.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

// The full table of format parts is in the game's tests; here, what the engine's side decides.
namespace {

enum class Plain : unsigned char { A = 1, B = 200 };

struct Point {
    int x, y;
};

}  // namespace

template <>
struct engine::FormatArgOf<Point> {
    static FormatArg Make(const Point& p) { return FormatArg("(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"); }
};

template <>
struct engine::FormatArgOf<Plain> {
    static FormatArg Make(Plain v) { return FormatArg::NamedMember(v, v == Plain::A ? "A" : "B"); }
};

namespace {

enum Untaught : short { Low = -3 };

TEST(CompositeFormatTest, ValuesALayerAboveTeachesAndThoseItDoesNot) {
    using engine::CompositeFormat;
    EXPECT_EQ(CompositeFormat::Format("{0} {0:D} {0:X}", Low), "-3 -3 FFFD");
    // A named member's "X" has two digits per byte of its size; other format parts are refused.
    EXPECT_EQ(CompositeFormat::Format("{0} {0:D} {0:X}", Plain::B), "B 200 C8");
    EXPECT_THROW(CompositeFormat::Format("{0:X4}", Plain::B), engine::FormatError);
    EXPECT_EQ(CompositeFormat::Format("at {0,8}", Point{1, 2}), "at    (1,2)");
    EXPECT_EQ(CompositeFormat::Format("[{0}]", std::optional<Point>()), "[]");
    EXPECT_EQ(CompositeFormat::Format("[{0}]", std::optional<Point>(Point{3, 4})), "[(3,4)]");
}

TEST(CompositeFormatTest, AlignmentCountsUtf16Units) {
    // "é" is one unit, "𝄞" (outside the basic plane) two.
    EXPECT_EQ(engine::CompositeFormat::Format("{0,3}|{1,-4}|", "é", "𝄞"), "  é|𝄞  |");
}

TEST(CompositeFormatTest, ABadFormatThrowsAndLeavesTheTextAsItWas) {
    std::string out = "kept";
    const engine::FormatArg args[] = {1};
    EXPECT_THROW(engine::CompositeFormat::AppendFormat(out, "{0} {1}", args), engine::FormatError);
    EXPECT_EQ(out, "kept");
}

}  // namespace
