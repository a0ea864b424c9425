/*
 * Keeps a set of moving values keyed by motion id and hides which profile class stands behind
 * each. Init looks the profile up in a shared type table, creates the value through reflection and
 * starts it; later calls restart the same object. The owner then calls Tick once per frame, reads
 * the results with GetCurrentValue and uses IsAllMoveEnd to learn when to stop.
 */
#include "game/presentation/cameras/CameraMotionController.h"

#include <string>

#include "game/core/ReflectionUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

template <class T>
const TypeInfo* Describe(const char* name) {
    // Registration must come before TypeOf, and the constructor and base are what New needs to
    // create the class and hand it back as AbsCameraMotionParam.
    ReflectionUtils::Register<T>(name).Constructor().template Base<AbsCameraMotionParam>();
    return ReflectionUtils::TypeOf<T>();
}

std::string MotionTypeName(MotionType type) {
    switch (type) {
        case MotionType::Uniform: return "Uniform";
        case MotionType::UniformRetarded: return "UniformRetarded";
        case MotionType::UniformAcceleration: return "UniformAcceleration";
    }
    // A value outside the enum still gives a readable log entry, its number.
    return std::to_string(static_cast<int>(type));
}

}  // namespace

const std::map<MotionType, const TypeInfo*>& CameraMotionController::s_TypeDict() {
    // Built on the first call, so the reflection registrations run once and the pointers are
    // shared by all controllers.
    static const std::map<MotionType, const TypeInfo*> dict{
        {MotionType::Uniform, Describe<UniformMotion>("UniformMotion")},
        {MotionType::UniformRetarded, Describe<UniformRetardedMotion>("UniformRetardedMotion")},
        {MotionType::UniformAcceleration, Describe<UniformAccelerationMotion>("UniformAccelerationMotion")},
    };
    return dict;
}

void CameraMotionController::Init(MotionType motionType, MotionId motionId, float startValue, float endValue,
                                  float moveTime) {
    // The subscript inserts a null entry for a new id. Both failure paths below erase it, because
    // Tick and IsAllMoveEnd dereference every stored pointer.
    auto& slot = _cameraMotionParams[static_cast<int>(motionId)];
    if (!slot) {
        const auto& dict = s_TypeDict();
        auto type = dict.find(motionType);
        if (type == dict.end()) {
            _cameraMotionParams.erase(static_cast<int>(motionId));
            LogManager::LogError(MotionTypeName(motionType), "未定义");
            return;
        }
        slot = ReflectionUtils::New<AbsCameraMotionParam>(type->second);
        if (!slot) {
            _cameraMotionParams.erase(static_cast<int>(motionId));
            return;
        }
    }
    // Reached for new and existing values alike; for an existing one motionType has not been
    // looked at.
    slot->Init(startValue, endValue, moveTime);
}

void CameraMotionController::Tick(float deltaTime, int excuteCountPerFrame) {
    for (auto& [id, param] : _cameraMotionParams)
        if (!param->IsMoveEnd()) param->Tick(deltaTime, excuteCountPerFrame);
}

bool CameraMotionController::IsAllMoveEnd() const {
    for (const auto& [id, param] : _cameraMotionParams)
        if (!param->IsMoveEnd()) return false;
    return true;
}

const AbsCameraMotionParam* CameraMotionController::Param(MotionId motionId) const {
    auto it = _cameraMotionParams.find(static_cast<int>(motionId));
    return it == _cameraMotionParams.end() ? nullptr : it->second.get();
}

float CameraMotionController::GetCurrentValue(MotionId motionId) const {
    if (const AbsCameraMotionParam* param = Param(motionId)) return param->CurrentValue();
    LogManager::LogError("该运动类型未注册", static_cast<int>(motionId));
    // -1 can also be a genuine value, such as a yaw, so only the log line tells the two apart.
    return -1;
}

float CameraMotionController::GetEndValue(MotionId motionId) const {
    if (const AbsCameraMotionParam* param = Param(motionId)) return param->EndValue;
    LogManager::LogError("该运动类型未注册", static_cast<int>(motionId));
    return -1;
}
