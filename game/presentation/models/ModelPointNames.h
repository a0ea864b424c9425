#pragma once
// The member names of the model point enums, by which a model keeps its points
// ("Part_Turret", "AP_Hit_1", ...).
#include "game/core/EnumRegistry.h"
#include "game/core/TransformHelper.h"

GAME_ENUM(TransformHelper::BodyPoint, UI_Height, Part_Turret, Part_Base, FX_Muzzle, FX_Center, FX_MoveSmoke_L,
          FX_MoveSmoke_R, FX_GasVent, FX_BulletBorn, FX_DeathWeak, FX_DeathStrong_1, FX_DeathStrong_2, FX_MuzzleGround,
          Buff_OilBox, Buff_Motor, CloseUp, LookAt, Shadow_Base, Shadow_Turret, Other_OilDrum_Up, Other_OilDrum_Down)
GAME_ENUM(TransformHelper::HitPoint, AP_MissGround, AP_Hit_1, AP_Hit_2, AP_MissSky, JiaoFei_Hit_1, JiaoFei_Hit_2)
