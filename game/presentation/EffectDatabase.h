#pragma once
// The description of one visual effect: the column set of the "effect" table. The effect
// enums are kept as the texts the table holds; the effect code parses them when it plays.
#include <string>

#include "engine/Vector.h"

class ITableSerializer;

class EffectDatabase {
public:
    std::string EffectResourcePath;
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
    int _isFadeOut = 0;

    bool IsFadeOut() const { return _isFadeOut != 0; }
    // Reads the row's cells after its name column, continuing where the row stopped.
    void MapData(ITableSerializer& serializer, int lineIndex);
};
