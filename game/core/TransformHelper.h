#pragma once
// The transform tree: re-parenting only on a change, resetting, copying and keeping local
// placement, components by object name, the named attachment points of models, a node's
// place below a root as a name path or a child-index path, and a few alignment computations.
// Null transforms give null (or empty text, -1, or the transform itself, as each says).
#include <functional>
#include <memory>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/assets/loaders/RInstancePrefabLoader.h"
#include "game/core/TypeUtils.h"
#include "game/frame/log/LogManager.h"

class EventTriggerListener;

class TransformHelper {
public:
    // Instantiates the template at the path (shown, no parent, kept after completion) and hands
    // its T to the copy action; the caller owns the loader and releases it.
    template <class T>
    static std::shared_ptr<RInstancePrefabLoader> LoadComponentFromPrefab(const std::string& resourcePath,
                                                                           std::function<void(T*)> copyAction) {
        return RInstancePrefabLoader::Load(
            resourcePath, true, nullptr,
            [resourcePath, copyAction](bool, engine::Object* result) {
                auto* go = dynamic_cast<engine::SceneObject*>(result);
                if (!go) {
                    LogManager::LogError("无效的预设", resourcePath);
                    return;
                }
                T* component = go->GetComponent<T>();
                if (!component) {
                    LogManager::LogError(resourcePath, "找不到", TypeUtils::GetTypeNameWithoutNamespace<T>());
                    return;
                }
                if (copyAction) copyAction(component);
            },
            false);
    }

    static constexpr const char* TankDeadShowPartName = "Base";
    static constexpr const char* TankMoveShowPartName = "Track";
    static constexpr const char* BodyPointNamePrefix = "Point";
    static constexpr const char* HitPointNamePrefix = "PointHit_";
    static constexpr const char* GasVentBodyPointNamePrefix = "FX_GasVent_";
    static constexpr const char* BulletBornBodyPointNamePrefix = "FX_BulletBorn_";
    static constexpr int GasVentBodyPointStartIndex = 1;
    static constexpr int GasVentBodyPointMaxCount = 5;
    static constexpr int BulletBornBodyPointStartIndex = 1;
    static constexpr int BulletBornBodyPointMaxCount = 6;
    static constexpr int MaxTransformHierarchy = 5;

    // The attachment points of a model; the node is named "Point" + the member name.
    enum class BodyPoint {
        UI_Height, Part_Turret, Part_Base, FX_Muzzle, FX_Center, FX_MoveSmoke_L, FX_MoveSmoke_R, FX_GasVent,
        FX_BulletBorn, FX_DeathWeak, FX_DeathStrong_1, FX_DeathStrong_2, FX_MuzzleGround, Buff_OilBox, Buff_Motor,
        CloseUp, LookAt, Shadow_Base, Shadow_Turret, Other_OilDrum_Up, Other_OilDrum_Down,
    };
    // The hit points; the node is named "PointHit_" + the member name.
    enum class HitPoint { AP_MissGround, AP_Hit_1, AP_Hit_2, AP_MissSky, JiaoFei_Hit_1, JiaoFei_Hit_2 };

    // A transform's local placement, kept to be put back later.
    struct TransformData {
        engine::Vector3 Position;
        engine::Vector3 Rotation;  // local Euler angles in degrees
        engine::Vector3 Scale;

        TransformData() = default;
        explicit TransformData(engine::Transform* transform) { Save(transform); }
        // For a null transform the record stays as it is and an all-zero one is returned.
        TransformData Save(engine::Transform* transform);
        engine::Transform* Load(engine::Transform* transform) const;

        // Stored in scene and stage-map configs.
        static auto JsonFields() {
            return std::make_tuple(engine::JsonField("Position", &TransformData::Position),
                                   engine::JsonField("Rotation", &TransformData::Rotation),
                                   engine::JsonField("Scale", &TransformData::Scale));
        }
    };

    // Re-parents only when the parent differs (keeping the world placement unless told).
    static void SetParentSilent(engine::Transform* transform, engine::Transform* parent);
    static void SetParentSilent(engine::Transform* transform, engine::Transform* parent, bool worldPositionStays);
    // Moves every child of the transform, in order, under the parent (null: the transform's own).
    static void MoveAllChildrenToParent(engine::Transform* transform, engine::Transform* parent);
    static void Reset(engine::Transform* transform);
    static void CopyTo(engine::Transform* source, engine::Transform* target);
    // Exchanges world position, world rotation and local scale.
    static void Swap(engine::Transform* from, engine::Transform* to);
    // Local scale to one now; 0.2 s later, unless the grandparent rectangle is at scale one,
    // divides it by that rectangle's scale so the node keeps its own size on screen.
    static void SetSelfScale(engine::Transform* transform);

    // The T of the node whose name matches: the transform itself, else (isSearch) the first in
    // the whole subtree, inactive included, else the direct child or "/" path `name`.
    // isSearchPart: the name need only begin with `name`.
    template <class T>
    static T* GetComponentByName(engine::Transform* transform, std::string_view name, bool isSearch = false,
                                 bool isSearchPart = false) {
        if (!transform) return nullptr;
        if (Matches(transform, name, isSearchPart)) return transform->GetComponent<T>();
        if (isSearch) {
            for (T* c : transform->GetSceneObject()->GetComponentsInChildren<T>(true))
                if (Matches(c->GetTransform(), name, isSearchPart)) return c;
            return nullptr;
        }
        if (engine::Transform* found = transform->Find(name)) return found->GetComponent<T>();
        NotFoundError(transform, name);
        return nullptr;
    }

    // The Ts of the nodes whose names match any of `names` (see GetComponentByName); entries
    // are null where a matched node carries no T. Empty for a null transform.
    template <class T>
    static std::vector<T*> GetComponentsByNames(engine::Transform* transform, const std::vector<std::string>& names,
                                                bool isIncludeInactive = false, bool isSearch = false,
                                                bool isSearchPart = false) {
        std::vector<T*> out;
        if (!transform) return out;
        auto matchesAny = [&](engine::Transform* t) {
            for (const std::string& n : names)
                if (Matches(t, n, isSearchPart)) return true;
            return false;
        };
        if (matchesAny(transform)) out.push_back(transform->GetComponent<T>());
        if (isSearch) {
            for (T* c : transform->GetSceneObject()->GetComponentsInChildren<T>(isIncludeInactive))
                if (matchesAny(c->GetTransform())) out.push_back(c);
            return out;
        }
        for (const std::string& n : names) {
            engine::Transform* found = transform->Find(n);
            if (found && (isIncludeInactive || found->GetSceneObject()->ActiveInHierarchy()))
                out.push_back(found->GetComponent<T>());
        }
        return out;
    }

    // The T of the nearest ancestor (the transform itself excluded) that carries one and is
    // active in the hierarchy (any with includeInactive).
    template <class T>
    static T* GetComponentInParent(engine::Transform* transform, bool includeInactive = false) {
        return transform ? FirstUpwards<T>(transform->Parent(), includeInactive) : nullptr;
    }
    template <class T>
    static T* GetComponentInSelfAndParent(engine::Transform* transform, bool includeInactive = false) {
        return FirstUpwards<T>(transform, includeInactive);
    }

    // Calls the action with the T of every descendant that carries one, depth first.
    template <class T>
    static void Recursive(engine::Transform* transform, const std::function<void(T*)>& action) {
        if (!transform) return;
        for (engine::Transform* child : std::vector<engine::Transform*>(transform->Children())) {
            if (T* c = child->GetComponent<T>()) action(c);
            Recursive<T>(child, action);
        }
    }

    // Attachment points: the subtree node of the point's name, the transform itself for a value
    // without a name.
    static engine::Transform* GetBodyPointTransform(engine::Transform* transform, BodyPoint point);
    static std::string GetBodyPointName(BodyPoint point);
    static engine::Transform* GetHitPointTransform(engine::Transform* transform, HitPoint point);
    static std::string GetHitPointName(HitPoint point);
    // The numbered gas vents (1 to 5) and bullet origins (1 to 6) found in the subtree.
    static std::vector<engine::Transform*> GetGasVentBodyPointName(engine::Transform* transform);
    static std::vector<engine::Transform*> GetBulletBornBodyPointTransform(engine::Transform* transform);
    static std::string GetGasVentBodyPointName(int index);
    static std::string GetBulletBornBodyPointName(int index);

    // The chain from the root (or the topmost ancestor) down to the child.
    static std::vector<engine::Transform*> GetHierarchyStructureFromChild(engine::Transform* child,
                                                                          engine::Transform* root);
    // At most MaxTransformHierarchy steps up.
    static engine::Transform* GetTopParentOfTransform(engine::Transform* transform);
    // "A/B/C" below the root; empty for the root itself.
    static std::string GetInternalPath(engine::Transform* transform, engine::Transform* root);
    static engine::Transform* FindByInternalPath(engine::Transform* transform, std::string_view internalPath);
    // "0_2_1": the child positions below the root.
    static std::string GetInternalChildIndexPath(engine::Transform* transform, engine::Transform* root);
    static int GetChildIndexOfParent(engine::Transform* transform);
    static engine::Transform* FindByInternalChildIndexPath(engine::Transform* transform, std::string_view indexPath);

    // Per axis, `to` moved by 360 so that the turn from `from` takes the short way.
    static engine::Vector3 LimitToSmallRotation(engine::Vector3 from, engine::Vector3 to);
    static void AlignChildByMoveParent(engine::Transform* child, engine::Transform* alignTarget);
    static void AlignToOffsetOfTransform(engine::Transform* transform, engine::Transform* parent,
                                         engine::Vector3 positionOffset, engine::Vector3 eulerOffset);
    // The Euler angles that look from the transform to the point.
    static engine::Vector3 GetLookAtEuler(engine::Transform* transform, engine::Vector3 target);
    // The Y angle still to turn to face the target, 0 to 180 degrees.
    static float LookAtTargetAngleY(engine::Transform* transform, engine::Transform* target);
    // Turns the target about its Y axis while the pointer drags over the listener's object, at
    // the client config's rotation speed; replaces the listener's down, up and drag handlers.
    static void RotateTargetZAxis(EventTriggerListener* listener, engine::Transform* target);

private:
    static bool Matches(const engine::Transform* transform, std::string_view name, bool isSearchPart);
    static void NotFoundError(const engine::Transform* transform, std::string_view name);

    template <class T>
    static T* FirstUpwards(engine::Transform* from, bool includeInactive) {
        for (engine::Transform* t = from; t; t = t->Parent()) {
            if (!includeInactive && !t->GetSceneObject()->ActiveInHierarchy()) continue;
            if (T* c = t->GetComponent<T>()) return c;
        }
        return nullptr;
    }
};
