/*
 * Gives the effects and their controller kinds fixed integer values and registers the names of
 * both sets, so that code elsewhere can look up the name of a value at run time.
 */
#pragma once
// The named UI dynamic effects and the kinds of controller that play them; -1 is none.
#include <cstdint>

#include "game/core/EnumRegistry.h"

enum class UIDynamicEffectName : std::int32_t {
    Prompt = 0,
    QiPao = 1,
    SmokePuff = 2,
    YunMove = 3,
    EliminateEffect = 4,
    EliminateStreakEffect = 5,
    ConsumeTiLi = 6,
    GoldEffect = 7,
    BonusGoldEffect = 8,
    EliminateCellFlyEffect = 9,
    JiFlyEffect = 10,
    BurstEffect = 11,
    RotateBuffEffect = 12,
    ScorePop = 13,
    EliminateCellPuffEffect = 14,
    JinbiEffect = 15,
};
// The enumerators are listed again by hand, so a new effect goes into the enum and into this list.
GAME_ENUM(UIDynamicEffectName, Prompt, QiPao, SmokePuff, YunMove, EliminateEffect, EliminateStreakEffect, ConsumeTiLi,
          GoldEffect, BonusGoldEffect, EliminateCellFlyEffect, JiFlyEffect, BurstEffect, RotateBuffEffect, ScorePop,
          EliminateCellPuffEffect, JinbiEffect)

enum class UIDynamicEffectControllerType : std::int32_t {
    Default = 0,
    Move2To2D = 1,
    Move2To3D = 2,
    Move3To2D = 3,
    Move3To3D = 4,
    MoveAndRotate3To3D = 5,
    MoveLineRenderMove2To2 = 6,
};
// The same double entry holds here for a new controller kind.
GAME_ENUM(UIDynamicEffectControllerType, Default, Move2To2D, Move2To3D, Move3To2D, Move3To3D, MoveAndRotate3To3D,
          MoveLineRenderMove2To2)
