/*
 * Finds a model's stored points: the body and hit point getters look up the enum value's member
 * name through GetModelPoint and fall back to the component's own transform when the value has no
 * name or the model no such point.
 */
#include "game/presentation/models/ModelHelper.h"

#include "game/core/TypeUtils.h"

engine::Transform* ModelHelper::GetModelPoint(const std::string& name) const {
    engine::Ref<engine::Transform> point;
    return ModelPointDict.TryGetValue(name, point) ? point.Get() : nullptr;
}

engine::Transform* ModelHelper::GetBodyPointTransform(TransformHelper::BodyPoint bodyPoint) {
    if (const std::string* name = EnumTableOf<TransformHelper::BodyPoint>().NameOf(bodyPoint))
        if (engine::Transform* point = GetModelPoint(*name)) return point;
    return GetTransform();
}

engine::Transform* ModelHelper::GetHitPointTransform(TransformHelper::HitPoint hitPoint) {
    if (const std::string* name = EnumTableOf<TransformHelper::HitPoint>().NameOf(hitPoint))
        if (engine::Transform* point = GetModelPoint(*name)) return point;
    return GetTransform();
}
