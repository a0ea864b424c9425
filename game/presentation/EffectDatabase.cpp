#include "game/presentation/EffectDatabase.h"

#include "game/data/tables/ITableSerializer.h"

void EffectDatabase::MapData(ITableSerializer& serializer, int lineIndex) {
    serializer.Parse(lineIndex, EffectResourcePath)
        .Parse(lineIndex, _effectTypeString)
        .Parse(lineIndex, _bodyPointString)
        .Parse(lineIndex, DelayTime)
        .Parse(lineIndex, DurationTime)
        .Parse(lineIndex, PositionOffset.x)
        .Parse(lineIndex, PositionOffset.y)
        .Parse(lineIndex, PositionOffset.z)
        .Parse(lineIndex, _isFadeOut)
        .Parse(lineIndex, CameraShakeResourcePath)
        .Parse(lineIndex, CameraShakeTime);
}
