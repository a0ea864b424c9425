#pragma once
// The kinds of a screen's actor groups (tween groups played together).
#include <cstdint>

#include "game/core/EnumRegistry.h"

enum class UIActorGroupType : std::int32_t {
    Invalid = -1,
    Default = 0,
    TankSkillSelectShowSkillButton = 1,
    TankSkillSelectShowTargetSelectPanel = 2,
    Count = 3,
};
GAME_ENUM(UIActorGroupType, Invalid, Default, TankSkillSelectShowSkillButton, TankSkillSelectShowTargetSelectPanel,
          Count)
