#pragma once
// The description of one visual effect: the column set of the "effect" table, also stored by
// hand inside the effect segments of object templates and built in code for effects played by
// path. The enums are kept as the texts the table holds and parsed when first read.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/RecordFields.h"
#include "engine/Vector.h"
#include "game/core/ContainerUtils.h"
#include "game/core/EnumRegistry.h"
#include "game/core/TransformHelper.h"
#include "game/presentation/models/ModelPointNames.h"
#include "game/ui/SortingLayerType.h"

class ITableSerializer;

// How a segment places its object (see EffectSegment).
enum class EffectType : std::int32_t {
    BindToBodyPoint = 0,
    FollowBodyPoint = 1,
    BornInBodyPoint = 2,
    BindToTransform = 3,
    BornInWorld = 4,
};
GAME_ENUM(EffectType, BindToBodyPoint, FollowBodyPoint, BornInBodyPoint, BindToTransform, BornInWorld)

using BodyPoint = TransformHelper::BodyPoint;

// The rows of the effect table that code plays by id.
enum class EffectId : std::int32_t {
    BattleStartSeparator = 0,
    Buff_Fire = 1,
    Buff_Smoke = 2,
    Other_AddEnergy = 10000,
    Other_FullEnergy = 10001,
    Other_BaoDou = 10002,
};
GAME_ENUM(EffectId, BattleStartSeparator, Buff_Fire, Buff_Smoke, Other_AddEnergy, Other_FullEnergy, Other_BaoDou)

class EffectDatabase : public ICopyInterface {
public:
    std::string EffectResourcePath;
    SortingLayerType _sortingLayerType = SortingLayerType::Default;
    std::string _sortingLayerTypeString = "Default";
    std::string _effectTypeString = "-1";
    std::string _bodyPointString = "-1";
    float DelayTime = 0;
    float DurationTime = 0;
    engine::Vector3 PositionOffset;
    engine::Vector3 RotationEulerAngle;
    engine::Vector3 EffectScale{1, 1, 1};
    std::string CameraShakeResourcePath;
    float CameraShakeTime = 0;
    std::int32_t _isFadeOut = 0;
    ::EffectType _effectType = static_cast<::EffectType>(-1);
    ::BodyPoint _bodyPoint = static_cast<::BodyPoint>(-1);

    // A UI template: placed under a UI canvas instead of the effect root.
    bool IsUIEffect() const;
    // The template's file name without folders and extension.
    std::string EffectName() const;
    bool IsFadeOut() const { return _isFadeOut != 0; }
    void SetIsFadeOut(bool value) { _isFadeOut = value ? 1 : 0; }

    // Parsed from the stored name when it no longer matches the cached value.
    ::EffectType EffectType();
    void SetEffectType(::EffectType value);
    ::BodyPoint BodyPoint();
    SortingLayerType UISortingLayerType();
    void SetUISortingLayerType(SortingLayerType value);

    // Reads the row's cells after its name column, continuing where the row stopped.
    void MapData(ITableSerializer& serializer, int lineIndex);
    // Back to an empty description; the cached type and the sorting layer stay (the lazy parse
    // makes the stale type harmless).
    void Clear();

    std::shared_ptr<ICopyInterface> ShallowCopy() const override { return std::make_shared<EffectDatabase>(*this); }
    std::shared_ptr<ICopyInterface> DeepCopy() const override { return std::make_shared<EffectDatabase>(*this); }

    // Stored in templates by the texts, as the table holds them.
    static void RecordFields(engine::RecordTable<EffectDatabase>& t) {
        t.Field("EffectResourcePath", &EffectDatabase::EffectResourcePath)
            .Field("SortingLayerType", &EffectDatabase::_sortingLayerTypeString)
            .Field("EffectType", &EffectDatabase::_effectTypeString)
            .Field("BodyPoint", &EffectDatabase::_bodyPointString)
            .Field("DelayTime", &EffectDatabase::DelayTime)
            .Field("DurationTime", &EffectDatabase::DurationTime)
            .Field("PositionOffset", &EffectDatabase::PositionOffset)
            .Field("RotationEulerAngle", &EffectDatabase::RotationEulerAngle)
            .Field("EffectScale", &EffectDatabase::EffectScale)
            .Field("CameraShakeResourcePath", &EffectDatabase::CameraShakeResourcePath)
            .Field("CameraShakeTime", &EffectDatabase::CameraShakeTime)
            .Field("IsFadeOut", &EffectDatabase::_isFadeOut);
    }
};
