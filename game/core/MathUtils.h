#pragma once
// Small numeric helpers: float comparison against the engine's epsilon (the smallest positive
// float), divisions that give 0 instead of failing, overflow-checked additions, clamping
// between bounds given in either order, rounding to decimals, random picks through the
// engine's generator (main thread only), degree-based trigonometry and single-bit access.
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Vector.h"
#include "game/core/Errors.h"

class MathUtils {
public:
    static constexpr short ShortInvalid = -1;
    static constexpr int IntInvalid = -1;
    static constexpr std::int64_t LongInvalid = -1;
    static constexpr float FloatInvalid = -1;
    static constexpr double DoubleInvalid = -1;
    static constexpr std::uint32_t UIntInvalid = 4294967295u;
    static constexpr std::uint64_t ULongInvalid = 18446744073709551615ull;
    static constexpr int IntZero = 0;
    static constexpr std::uint32_t UIntZero = 0;
    static constexpr std::int64_t LongZero = 0;
    static constexpr std::uint64_t ULongZero = 0;
    static constexpr float FloatZero = 0;
    static constexpr double DoubleZero = 0;
    static constexpr int IntOne = 1;
    static constexpr float FloatOne = 1, FloatMinusOne = -1;
    static constexpr std::int64_t IntTen = 10, IntThousand = 1000;
    static constexpr int IntMaxValue = 2147483647;
    static constexpr float FloatHalf = 0.5f, FloatOnePercent = 0.01f, FloatOneQianPercent = 0.001f,
                           FloatOneWanPercent = 0.0001f;
    static constexpr int True = 1, False = 0;
    static constexpr int BytesPerKb = 1024, KbPerMb = 1024, BytesPerMb = 1048576;
    static constexpr float KbPerByte = 1.0f / 1024, MbPerKb = 1.0f / 1024, MbPerByte = 1.0f / 1048576;
    static constexpr float CircleDegree = 360, HalfCircleDegree = 180;

    static bool IsEqual(float sfloat, float dfloat);
    static bool IsEqual(double sdouble, double ddouble);
    static bool IsBetweenTwo(float value, float leftValue, float rightValue);

    static float SafeDivideFloat(float numerator, float denominator);
    static double SafeDivideDouble(double numerator, double denominator);
    static int SafeDivideInt(int numerator, int denominator);
    static std::int64_t SafeDivideLong(std::int64_t numerator, std::int64_t denominator);

    static bool IsShortAddOverflow(short a, short b);
    static bool IsIntAddOverflow(int a, int b);
    static bool IsLongAddOverflow(std::int64_t a, std::int64_t b);
    // The sum; on overflow the type's maximum, or its minimum when two negatives overflow.
    static short SafeAddShort(short a, short b);
    static int SafeAddInt(int a, int b);
    static std::int64_t SafeAddLong(std::int64_t a, std::int64_t b);

    static float MinMax(float value, float left, float right);
    static std::int64_t MinMax(std::int64_t value, std::int64_t left, std::int64_t right);
    static int MinMax(int value, int left, int right);

    // Rounded in double to `precision` decimals, ties to even. A precision outside 0..15
    // throws ArgumentOutOfRangeError.
    static float HoldPrecision(float value, int precision);
    static engine::Vector2 HoldPrecision(engine::Vector2 value, int precision);
    static engine::Vector3 HoldPrecision(engine::Vector3 value, int precision);
    static engine::Vector4 HoldPrecision(engine::Vector4 value, int precision);

    static bool IsOdd(std::int64_t n) { return (n & 1) != 0; }
    static bool IntToBool(int value) { return value == 1; }
    static int BoolToInt(bool value) { return value ? 1 : 0; }
    static int GetIntSomeBit(int src, int mask);
    static int SetIntSomeBit(int& src, int mask, bool flag);

    // The standard number parse ("1.5", " -2e3 "); malformed text throws FormatError.
    static float StringToFloat(std::string_view value);

    static float Random(float min, float max) { return engine::Random::Range(min, max); }
    static int Random(int min, int max) { return engine::Random::Range(min, max); }
    static float Random(const std::vector<engine::Vector2>& ranges);
    template <class T>
    static T Random(const std::vector<T>& values) {
        if (values.empty()) return T{};
        return values[static_cast<std::size_t>(Random(0, static_cast<int>(values.size())))];
    }
    // `count` elements drawn one at a time and removed from `values`; the list itself (a copy
    // of it, unchanged) when it holds fewer than `count` or count <= 0.
    template <class T>
    static std::vector<T> Random(std::vector<T>& values, int count) {
        if (count <= 0 || values.empty() || static_cast<int>(values.size()) < count) return values;
        std::vector<T> picked;
        picked.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto at = static_cast<std::size_t>(Random(0, static_cast<int>(values.size())));
            picked.push_back(std::move(values[at]));
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return picked;
    }

    static float Sin(float value, float angle);
    static float Cos(float value, float angle);
    static double AngleOfPoint(engine::Vector2 startPos, engine::Vector2 endPos);
};
