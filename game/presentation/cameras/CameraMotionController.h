#pragma once
// The moving values of one camera state, one per motion id, advanced together each frame.
#include <map>
#include <memory>

#include "game/presentation/cameras/CameraMotionParam.h"

class TypeInfo;

class CameraMotionController {
public:
    // Registers a value of the profile's class under the id the first time, then (re)starts it.
    // A value keeps the class of its first registration.
    void Init(MotionType motionType, MotionId motionId, float startValue, float endValue, float moveTime);
    // Advances every value that has not ended.
    void Tick(float deltaTime, int excuteCountPerFrame);
    // True when every value has ended, and for a controller without values.
    bool IsAllMoveEnd() const;
    // -1 with an error line for an id without a value.
    float GetCurrentValue(MotionId motionId) const;
    float GetEndValue(MotionId motionId) const;
    // The value under the id, or null.
    const AbsCameraMotionParam* Param(MotionId motionId) const;

    // The class of each profile, built once.
    static const std::map<MotionType, const TypeInfo*>& s_TypeDict();

private:
    // Owned here alone; they live as long as the controller.
    std::map<int, std::shared_ptr<AbsCameraMotionParam>> _cameraMotionParams;
};
