#pragma once
// The data a model's object template brings with it: its named points (a body point is kept
// under its member name, "Part_Turret", "FX_Center", ...), the gas-vent and bullet points in
// order, its rigid bodies, colliders, clips and renderers, and a few sizes. The actor controllers and the effect
// segments read it; the actor set-up adds it to the model root when the template has none.
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/RecordFields.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/core/SerializableDictionary.h"
#include "game/core/TransformHelper.h"
#include "game/presentation/models/ModelPointNames.h"
#include "game/presentation/models/QlxAnimation.h"

// A template writes the point dictionary as {"name": {"ref": id}, ...}.
template <>
struct engine::FieldCodec<TransformPointDataSerializableDictionary> {
    static bool Read(const nlohmann::json& j, TransformPointDataSerializableDictionary& out, const TemplateRefs& refs) {
        std::map<std::string, Ref<Transform>> read;
        if (!FieldCodec<std::map<std::string, Ref<Transform>>>::Read(j, read, refs)) return false;
        out.Clear();
        for (const auto& [name, point] : read) out.Add(name, point);
        return true;
    }
    static TransformPointDataSerializableDictionary Copy(const TransformPointDataSerializableDictionary& v, const CloneMap& map) {
        TransformPointDataSerializableDictionary out;
        for (std::size_t i = 0; i < v.Count(); ++i) out.Add(v.Keys()[i], FieldCodec<Ref<Transform>>::Copy(v.Values()[i], map));
        return out;
    }
};

class ModelHelper : public engine::Script {
public:
    int ModelId = -1;
    std::vector<engine::Ref<engine::Rigidbody>> Rigidbodys;
    std::vector<engine::Ref<engine::BoxCollider>> Colliders;
    engine::Ref<::QlxAnimation> QlxAnimation;
    TransformPointDataSerializableDictionary ModelPointDict;
    std::vector<engine::Ref<engine::Transform>> GasVentModelPoints;
    std::vector<engine::Ref<engine::Transform>> BulletBornModelPoints;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> BaseRenderers;
    engine::Ref<engine::SkinnedMeshRenderer> TrackRenderer;
    engine::Vector3 BaseShadowSize{1, 1, 1};
    engine::Vector3 TurretShadowSize{1, 1, 1};
    float MuzzleY = 0;

    // The stored point of a member, else this component's own transform.
    engine::Transform* GetBodyPointTransform(TransformHelper::BodyPoint bodyPoint);
    engine::Transform* GetHitPointTransform(TransformHelper::HitPoint hitPoint);
    // The point stored under the name, or null.
    engine::Transform* GetModelPoint(const std::string& name) const;

    static void Fields(engine::FieldTable<ModelHelper>& t) {
        t.Field("ModelId", &ModelHelper::ModelId)
            .Field("Rigidbodys", &ModelHelper::Rigidbodys)
            .Field("Colliders", &ModelHelper::Colliders)
            .Field("QlxAnimation", &ModelHelper::QlxAnimation)
            .Field("ModelPointDict", &ModelHelper::ModelPointDict)
            .Field("GasVentModelPoints", &ModelHelper::GasVentModelPoints)
            .Field("BulletBornModelPoints", &ModelHelper::BulletBornModelPoints)
            .Field("BaseRenderers", &ModelHelper::BaseRenderers)
            .Field("TrackRenderer", &ModelHelper::TrackRenderer)
            .Field("BaseShadowSize", &ModelHelper::BaseShadowSize)
            .Field("TurretShadowSize", &ModelHelper::TurretShadowSize)
            .Field("MuzzleY", &ModelHelper::MuzzleY);
    }
};
ENGINE_COMPONENT(ModelHelper);
