/*
 * Does the arithmetic behind the numeric helpers that are too long to sit inline. The tolerance
 * comparison also serves the range test and the floating-point divisions, the overflow checks
 * decide when the additions saturate, and the scalar rounding does the work for the vector
 * overloads. Nothing here keeps state of its own; only the random pick depends on the engine's
 * generator.
 */
#include "game/core/MathUtils.h"

#include <charconv>
#include <cmath>

#include "game/core/Errors.h"

namespace {
constexpr double kPi = 3.141592653589793;
// The float tolerance widened to double, so both IsEqual overloads use the same bound.
constexpr double kEpsilon = engine::Mathf::Epsilon;
}  // namespace

bool MathUtils::IsEqual(float sfloat, float dfloat) {
    float d = sfloat - dfloat;
    // A NaN operand makes both comparisons false, so NaN equals nothing, itself included.
    return d >= -engine::Mathf::Epsilon && d <= engine::Mathf::Epsilon;
}

bool MathUtils::IsEqual(double sdouble, double ddouble) {
    double d = sdouble - ddouble;
    return d >= -kEpsilon && d <= kEpsilon;
}

bool MathUtils::IsBetweenTwo(float value, float leftValue, float rightValue) {
    if (IsEqual(value, leftValue) || IsEqual(value, rightValue)) return true;
    // Strictly between the bounds, exactly one difference is positive, whichever bound is larger.
    // For 5 between 10 and 1, 5-1 is positive and 5-10 is not, so the result is true; for 12 both
    // are positive and it is false.
    return (value - rightValue > 0) != (value - leftValue > 0);
}

float MathUtils::SafeDivideFloat(float numerator, float denominator) {
    // The tolerance is so small that only a denominator of practically zero is caught; 0.001 still
    // divides normally.
    return IsEqual(denominator, 0.0f) ? 0.0f : numerator / denominator;
}

double MathUtils::SafeDivideDouble(double numerator, double denominator) {
    return IsEqual(denominator, 0.0) ? 0.0 : numerator / denominator;
}

int MathUtils::SafeDivideInt(int numerator, int denominator) {
    if (denominator == 0) return 0;
    // The minimum divided by -1 does not fit in an int and would be undefined. Negating in
    // unsigned wraps instead, so -2147483648 gives itself and 7 gives -7.
    if (denominator == -1) return static_cast<int>(0u - static_cast<unsigned>(numerator));
    return numerator / denominator;
}

std::int64_t MathUtils::SafeDivideLong(std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) return 0;
    if (denominator == -1) return static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(numerator));
    return numerator / denominator;
}

bool MathUtils::IsShortAddOverflow(short a, short b) {
    // The sum is cut back to 16 bits so that a wrap shows in its sign: 32767 + 1 becomes -32768.
    // Operands of different sign cannot overflow, hence the test for equal signs first.
    auto sum = static_cast<short>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b));
    return (a >= 0) == (b >= 0) && (sum >= 0) != (a >= 0);
}

bool MathUtils::IsIntAddOverflow(int a, int b) {
    // Added as unsigned because signed overflow is undefined and could not be tested afterwards.
    auto sum = static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    return (a >= 0) == (b >= 0) && (sum >= 0) != (a >= 0);
}

bool MathUtils::IsLongAddOverflow(std::int64_t a, std::int64_t b) {
    auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    return (a >= 0) == (b >= 0) && (sum >= 0) != (a >= 0);
}

short MathUtils::SafeAddShort(short a, short b) {
    // Overflow needs two operands of the same sign, so the sign of a alone picks the limit: 30000
    // + 10000 gives 32767.
    if (IsShortAddOverflow(a, b)) return a < 0 ? std::numeric_limits<short>::min() : std::numeric_limits<short>::max();
    return static_cast<short>(a + b);
}

int MathUtils::SafeAddInt(int a, int b) {
    if (IsIntAddOverflow(a, b)) return a < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return a + b;
}

std::int64_t MathUtils::SafeAddLong(std::int64_t a, std::int64_t b) {
    if (IsLongAddOverflow(a, b))
        return a < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return a + b;
}

float MathUtils::MinMax(float value, float left, float right) {
    // The bounds are sorted first, so MinMax(5, 10, 1) clamps to 1..10 and returns 5.
    float lo = left < right ? left : right, hi = left < right ? right : left;
    return value < lo ? lo : (value > hi ? hi : value);
}

std::int64_t MathUtils::MinMax(std::int64_t value, std::int64_t left, std::int64_t right) {
    std::int64_t lo = std::min(left, right), hi = std::max(left, right);
    return value < lo ? lo : (value > hi ? hi : value);
}

int MathUtils::MinMax(int value, int left, int right) {
    int lo = std::min(left, right), hi = std::max(left, right);
    return value < lo ? lo : (value > hi ? hi : value);
}

float MathUtils::HoldPrecision(float value, int precision) {
    if (precision < 0 || precision > 15)
        throw ArgumentOutOfRangeError("Rounding digits must be between 0 and 15, inclusive.");
    double v = value;
    if (!std::isfinite(v)) return value;
    double scale = std::pow(10.0, precision);
    double scaled = v * scale;
    // Beyond 2^52 a double has no fraction left to round.
    if (std::fabs(scaled) >= 4503599627370496.0) return value;
    // With the default rounding mode a tie goes to the even neighbour: 0.125 at precision 2 scales
    // to 12.5, rounds to 12 and returns 0.12.
    return static_cast<float>(std::nearbyint(scaled) / scale);
}

engine::Vector2 MathUtils::HoldPrecision(engine::Vector2 v, int precision) {
    return {HoldPrecision(v.x, precision), HoldPrecision(v.y, precision)};
}

engine::Vector3 MathUtils::HoldPrecision(engine::Vector3 v, int precision) {
    return {HoldPrecision(v.x, precision), HoldPrecision(v.y, precision), HoldPrecision(v.z, precision)};
}

engine::Vector4 MathUtils::HoldPrecision(engine::Vector4 v, int precision) {
    return {HoldPrecision(v.x, precision), HoldPrecision(v.y, precision), HoldPrecision(v.z, precision),
            HoldPrecision(v.w, precision)};
}

int MathUtils::GetIntSomeBit(int src, int mask) {
    // Despite its name, mask is a bit index, reduced to 0..31 so that the shift stays defined; 33
    // addresses bit 1.
    unsigned bit = static_cast<unsigned>(mask) & 31u;
    return static_cast<int>((static_cast<std::uint32_t>(src) >> bit) & 1u);
}

int MathUtils::SetIntSomeBit(int& src, int mask, bool flag) {
    unsigned bit = static_cast<unsigned>(mask) & 31u;
    auto u = static_cast<std::uint32_t>(src);
    // With src 5, setting bit 1 gives 7 and clearing bit 0 gives 4. The result is both stored in
    // src and returned.
    u = flag ? (u | (1u << bit)) : (u & ~(1u << bit));
    src = static_cast<int>(u);
    return src;
}

float MathUtils::StringToFloat(std::string_view value) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::string_view t = value;
    while (!t.empty() && white(t.front())) t.remove_prefix(1);
    while (!t.empty() && white(t.back())) t.remove_suffix(1);
    // from_chars accepts no leading plus sign, so it is removed here. In "+-1" it stays, which
    // makes the parse fail.
    if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
    float v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as the standard parse does.
        double d = 0;
        std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
        return static_cast<float>(d);
    }
    // The whole text must be consumed: "1.5x" stops at the x and is refused.
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        throw FormatError("Input string was not in a correct format.");
    return v;
}

float MathUtils::Random(const std::vector<engine::Vector2>& ranges) {
    if (ranges.empty()) return 0;
    // The range is picked by index, so its width has no influence on which one is taken; the value
    // is then drawn between its x and y.
    const engine::Vector2& r = ranges[static_cast<std::size_t>(Random(0, static_cast<int>(ranges.size())))];
    return Random(r.x, r.y);
}

// The angle is in degrees and value scales the result, so Sin(2, 30) is about 1.
float MathUtils::Sin(float value, float angle) { return static_cast<float>(value * std::sin(angle * kPi / 180.0)); }
float MathUtils::Cos(float value, float angle) { return static_cast<float>(value * std::cos(angle * kPi / 180.0)); }

double MathUtils::AngleOfPoint(engine::Vector2 startPos, engine::Vector2 endPos) {
    double dx = static_cast<double>(endPos.x) - startPos.x;
    double dy = static_cast<double>(endPos.y) - startPos.y;
    // The direction from startPos to endPos in degrees, from -180 to 180: straight up the y axis
    // is 90, and identical points give 0.
    return std::atan2(dy, dx) * 180.0 / kPi;
}
