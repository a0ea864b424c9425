/*
 * Gathers fixed positions, rotations, scales, colours and tuning numbers as static members, so
 * they are read without an instance. The engine-typed ones are inline objects, while the plain
 * numbers are compile-time constants.
 */
#pragma once
// Shared constant values of the framework.
#include <string_view>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

// How a text file is written: UTF-8, with or without the byte-order mark EF BB BF.
struct TextEncoding {
    bool EmitsByteOrderMark = false;
    // Both views refer to string literals or to nothing, so the result stays valid after the
    // TextEncoding is gone.
    std::string_view Preamble() const { return EmitsByteOrderMark ? std::string_view("\xEF\xBB\xBF") : std::string_view(); }
};

class Global {
public:
    static inline const engine::Vector3 s_DefaultUnfrozenPosition = engine::Vector3::right() + engine::Vector3::forward();
    static inline const engine::Vector3 s_BornPosition{-10000, -10000, -10000};
    static inline const engine::Vector3 s_ZeroPosition{0, 0, 0};
    static inline const engine::Vector3 s_BornRotate{0, 0, 0};
    // Built from s_BornRotate, which must stay declared above it: these members are initialized in
    // order of declaration.
    static inline const engine::Quaternion s_BornRotation = engine::Quaternion::Euler(s_BornRotate);
    static inline const engine::Quaternion s_ZeroRotation = engine::Quaternion::Euler(0, 0, 0);
    static inline const engine::Vector3 s_DefaultScale{1, 1, 1};
    // The negative x flips left and right; y and z keep their size.
    static inline const engine::Vector3 s_UIMirrorHorizontalScale{-1, 1, 1};
    static inline const engine::Color ColorTransparencyWhite{1, 1, 1, 0};
    // Every text file the game writes whole starts with the byte-order mark.
    static inline const TextEncoding UTF8{true};

    static constexpr int MaxBuffCount = 15;
    static constexpr float BuffEffectWidth = 1.0f;
    // Multiplying by this maps a colour byte from 0-255 to 0-1: 255 becomes 1 and 51 becomes about
    // 0.2.
    static constexpr float ColorConverter = 1.0f / 255;
    static constexpr int FrameRate = 60;
    static constexpr int MinAsyncTime = 1;
    static constexpr float WaitForSecondsTime = 0.001f;
    static constexpr float TurnSmoothing = 0.01f;
    static constexpr float RotateSpeed = 30.0f;
    static constexpr int PartDamageUIShowTime = 1200;
    static constexpr bool IsDebugBattle = false;
    static constexpr std::string_view InvalidEnumName = "Invalid";
    static constexpr int MinOverlap = 1;
    static constexpr int DefualtLevel = 1;
    static constexpr float ScrollbarMinValue = 0.0f;
    static constexpr float ScrollbarMaxValue = 1.0f;
    static constexpr int CustomFontDefaultSize = 0;
};
