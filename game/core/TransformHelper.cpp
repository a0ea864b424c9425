/*
 * Places, finds and names nodes of the transform tree. An attachment point goes from an enum value
 * through a name table to a prefixed node name, which is then looked up in the subtree; numbered
 * points are tried one index at a time. Name paths and child-index paths are built by climbing
 * from a node to a root and resolved by walking down again. SetSelfScale finishes in a delayed
 * action and RotateTargetZAxis leaves handlers on a listener, so both keep engine::Ref handles and
 * test them before touching the node.
 */
#include "game/core/TransformHelper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "game/core/MathUtils.h"
#include "game/core/StringUtils.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/InputDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/widgets/EventTriggerListener.h"

namespace {

// Indexed by the numeric value of BodyPoint, so the order must match the enum: value 3 is
// FX_Muzzle in both. A member inserted in only one of them shifts the names after it.
constexpr std::array<const char*, 21> kBodyPointNames = {
    "UI_Height",    "Part_Turret",      "Part_Base",        "FX_Muzzle",       "FX_Center",      "FX_MoveSmoke_L",
    "FX_MoveSmoke_R", "FX_GasVent",     "FX_BulletBorn",    "FX_DeathWeak",    "FX_DeathStrong_1", "FX_DeathStrong_2",
    "FX_MuzzleGround", "Buff_OilBox",   "Buff_Motor",       "CloseUp",         "LookAt",         "Shadow_Base",
    "Shadow_Turret", "Other_OilDrum_Up", "Other_OilDrum_Down",
};
// Indexed by HitPoint in the same way; value 3 is AP_MissSky.
constexpr std::array<const char*, 6> kHitPointNames = {
    "AP_MissGround", "AP_Hit_1", "AP_Hit_2", "AP_MissSky", "JiaoFei_Hit_1", "JiaoFei_Hit_2",
};

// A value outside the table, such as a cast integer, gives empty text instead of an index past the
// array. The lookups take that as "no name".
template <std::size_t N>
std::string MemberName(const std::array<const char*, N>& names, int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)] : "";
}

// The numbered points "Point" + prefix + i found in the subtree, in order of i.
std::vector<engine::Transform*> NumberedPoints(engine::Transform* transform, const char* prefix, int start, int count) {
    std::vector<engine::Transform*> out;
    for (int i = start; i < start + count; ++i) {
        // For the prefix "FX_GasVent_" and i = 1 the node sought is "PointFX_GasVent_1".
        std::string name = std::string(TransformHelper::BodyPointNamePrefix) + prefix + std::to_string(i);
        // Missing numbers are skipped, so a place in the list is not the point's number: with
        // points 1 and 3 present, the second entry is point 3. A null transform finds nothing and
        // gives an empty list.
        if (auto* t = TransformHelper::GetComponentByName<engine::Transform>(transform, name, true)) out.push_back(t);
    }
    return out;
}

}  // namespace

// Fills this record and returns a copy of it. The values are relative to the parent, so loading
// them after a re-parenting gives a different world placement.
TransformHelper::TransformData TransformHelper::TransformData::Save(engine::Transform* transform) {
    if (!transform) return TransformData();
    Position = transform->LocalPosition();
    Rotation = transform->LocalEulerAngles();
    Scale = transform->LocalScale();
    return *this;
}

engine::Transform* TransformHelper::TransformData::Load(engine::Transform* transform) const {
    if (!transform) return nullptr;
    transform->SetLocalPosition(Position);
    transform->SetLocalEulerAngles(Rotation);
    transform->SetLocalScale(Scale);
    return transform;
}

// The transform must not be null; the lookups in the header test it before calling.
bool TransformHelper::Matches(const engine::Transform* transform, std::string_view name, bool isSearchPart) {
    const std::string& own = transform->GetSceneObject()->Name();
    return isSearchPart ? own.starts_with(name) : own == name;
}

void TransformHelper::NotFoundError(const engine::Transform* transform, std::string_view name) {
    LogManager::LogError("Can not get ", name, " from ", transform->GetSceneObject()->Name());
}

void TransformHelper::SetParentSilent(engine::Transform* transform, engine::Transform* parent) {
    SetParentSilent(transform, parent, true);
}

void TransformHelper::SetParentSilent(engine::Transform* transform, engine::Transform* parent, bool worldPositionStays) {
    // When the parent already matches, worldPositionStays plays no part and the node is left
    // untouched.
    if (transform && transform->Parent() != parent) transform->SetParent(parent, worldPositionStays);
}

void TransformHelper::MoveAllChildrenToParent(engine::Transform* transform, engine::Transform* parent) {
    if (!transform) return;
    // Without a target the children move up one level and become siblings of the transform.
    if (!parent) parent = transform->Parent();
    // A copy of the list: each move takes the child out of it.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform->Children())) child->SetParent(parent);
}

void TransformHelper::Reset(engine::Transform* transform) {
    if (!transform) return;
    transform->SetLocalPosition(engine::Vector3::zero());
    transform->SetLocalEulerAngles(engine::Vector3::zero());
    transform->SetLocalScale(engine::Vector3::one());
}

// Copies local values, so the two nodes coincide in the world only if their parents are placed
// alike.
void TransformHelper::CopyTo(engine::Transform* source, engine::Transform* target) {
    if (!source || !target) return;
    target->SetLocalPosition(source->LocalPosition());
    target->SetLocalRotation(source->LocalRotation());
    target->SetLocalScale(source->LocalScale());
}

void TransformHelper::Swap(engine::Transform* from, engine::Transform* to) {
    if (!from || !to) return;
    // The first node's values are kept aside because the next three calls overwrite them. Scale is
    // local while position and rotation are world values, so under differently scaled parents the
    // numbers change places, not the visible sizes.
    engine::Vector3 position = from->Position();
    engine::Quaternion rotation = from->Rotation();
    engine::Vector3 scale = from->LocalScale();
    from->SetPosition(to->Position());
    from->SetRotation(to->Rotation());
    from->SetLocalScale(to->LocalScale());
    to->SetPosition(position);
    to->SetRotation(rotation);
    to->SetLocalScale(scale);
}

void TransformHelper::SetSelfScale(engine::Transform* transform) {
    if (!transform) return;
    transform->SetLocalScale(engine::Vector3(1, 1, 1));
    TaskQueueManager* timers = ManagerMediator::TaskQueueManager();
    // Without the task queue the node simply stays at scale one.
    if (!timers) return;
    timers->DelayAction([self = engine::Ref<engine::Transform>(transform)] {
        // The node or its rectangles may be gone by now.
        engine::Transform* t = self.Get();
        engine::Transform* parent = t ? t->Parent() : nullptr;
        // The compensation is measured against the grandparent, and only if that is a
        // RectTransform; otherwise the scale stays as it is.
        auto* rect = dynamic_cast<engine::RectTransform*>(parent ? parent->Parent() : nullptr);
        if (!rect) return;
        engine::Vector3 scale = rect->LocalScale();
        engine::Transform* above = rect->Parent();
        LogManager::LogError(rect->GetSceneObject(), "  ", above ? above->GetSceneObject() : nullptr, "  ",
                             rect->LocalPosition());
        // Each axis within 0.01 of one counts as unscaled.
        if (std::abs(scale.x - 1) <= 0.01f && std::abs(scale.y - 1) <= 0.01f && std::abs(scale.z - 1) <= 0.01f) return;
        engine::Vector3 own = t->LocalScale();
        // Uses the scale the node has by now, not the one set earlier. An own scale of 1 under a
        // grandparent scale of 0.5 becomes 2.
        t->SetLocalScale(engine::Vector3(MathUtils::SafeDivideFloat(own.x, scale.x), MathUtils::SafeDivideFloat(own.y, scale.y),
                                         MathUtils::SafeDivideFloat(own.z, scale.z)));
    }, 0.2f);
}

engine::Transform* TransformHelper::GetBodyPointTransform(engine::Transform* transform, BodyPoint point) {
    if (!transform) return nullptr;
    std::string name = GetBodyPointName(point);
    if (name.empty()) return transform;
    // A named point absent from the subtree gives null, unlike a value without a name, so callers
    // must handle both results.
    return GetComponentByName<engine::Transform>(transform, name, true);
}

std::string TransformHelper::GetBodyPointName(BodyPoint point) {
    std::string member = MemberName(kBodyPointNames, static_cast<int>(point));
    // FX_Muzzle becomes "PointFX_Muzzle". An empty member stays empty rather than becoming the
    // bare prefix, because GetBodyPointTransform tests for that.
    return member.empty() ? member : BodyPointNamePrefix + member;
}

engine::Transform* TransformHelper::GetHitPointTransform(engine::Transform* transform, HitPoint point) {
    if (!transform) return nullptr;
    std::string name = GetHitPointName(point);
    if (name.empty()) return transform;
    return GetComponentByName<engine::Transform>(transform, name, true);
}

std::string TransformHelper::GetHitPointName(HitPoint point) {
    std::string member = MemberName(kHitPointNames, static_cast<int>(point));
    // AP_Hit_1 becomes "PointHit_AP_Hit_1"; empty text is passed on for GetHitPointTransform to
    // test.
    return member.empty() ? member : HitPointNamePrefix + member;
}

std::vector<engine::Transform*> TransformHelper::GetGasVentBodyPointName(engine::Transform* transform) {
    // Gives the nodes themselves, while the overload taking an index gives a name.
    return NumberedPoints(transform, GasVentBodyPointNamePrefix, GasVentBodyPointStartIndex, GasVentBodyPointMaxCount);
}

std::vector<engine::Transform*> TransformHelper::GetBulletBornBodyPointTransform(engine::Transform* transform) {
    return NumberedPoints(transform, BulletBornBodyPointNamePrefix, BulletBornBodyPointStartIndex,
                          BulletBornBodyPointMaxCount);
}

// The text starts at "FX_GasVent_", without the "Point" that NumberedPoints puts in front.
std::string TransformHelper::GetGasVentBodyPointName(int index) { return GasVentBodyPointNamePrefix + std::to_string(index); }

std::string TransformHelper::GetBulletBornBodyPointName(int index) {
    return BulletBornBodyPointNamePrefix + std::to_string(index);
}

std::vector<engine::Transform*> TransformHelper::GetHierarchyStructureFromChild(engine::Transform* child,
                                                                                engine::Transform* root) {
    std::vector<engine::Transform*> chain;
    for (engine::Transform* t = child; t; t = t->Parent()) {
        chain.push_back(t);
        // The test comes after the push, so the root itself is part of the chain. A null child
        // gives an empty chain.
        if (t == root) break;
    }
    // The climb collects the child first; callers get the root first.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

engine::Transform* TransformHelper::GetTopParentOfTransform(engine::Transform* transform) {
    if (!transform) return nullptr;
    engine::Transform* t = transform;
    // The limit can stop the climb early: a node seven levels down gets its ancestor five levels
    // up, not the topmost one.
    for (int step = 0; step < MaxTransformHierarchy && t->Parent(); ++step) t = t->Parent();
    return t;
}

std::string TransformHelper::GetInternalPath(engine::Transform* transform, engine::Transform* root) {
    std::string path;
    // Names are met from the bottom up, so each goes in front of the path. If the root is not an
    // ancestor, the climb runs to the top and the path includes the topmost node's name.
    for (engine::Transform* t = transform; t && t != root; t = t->Parent())
        path = path.empty() ? t->GetSceneObject()->Name() : t->GetSceneObject()->Name() + "/" + path;
    return path;
}

engine::Transform* TransformHelper::FindByInternalPath(engine::Transform* transform, std::string_view internalPath) {
    // An empty path stands for the starting node, which matches what GetInternalPath gives for the
    // root.
    if (!transform || internalPath.empty()) return transform;
    return transform->Find(internalPath);
}

std::string TransformHelper::GetInternalChildIndexPath(engine::Transform* transform, engine::Transform* root) {
    std::string path;
    for (engine::Transform* t = transform; t && t != root; t = t->Parent()) {
        // The third child of the root's first child gives "0_2". A node without a parent
        // contributes -1, which happens when the root is not among the ancestors.
        std::string index = std::to_string(GetChildIndexOfParent(t));
        path = path.empty() ? index : index + "_" + path;
    }
    return path;
}

// The index is the node's present place among its siblings, so a stored index path goes stale when
// siblings are added, removed or reordered before it.
int TransformHelper::GetChildIndexOfParent(engine::Transform* transform) {
    if (!transform || !transform->Parent()) return -1;
    const auto& siblings = transform->Parent()->Children();
    auto it = std::find(siblings.begin(), siblings.end(), transform);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

engine::Transform* TransformHelper::FindByInternalChildIndexPath(engine::Transform* transform,
                                                                 std::string_view indexPath) {
    if (!transform || indexPath.empty()) return transform;
    std::vector<int> indices = StringUtils::ToIntArray(indexPath, "_");
    if (indices.empty()) return transform;
    engine::Transform* t = transform;
    for (int index : indices) {
        // Checked at each level, so a path that no longer fits the tree gives null instead of
        // reading past the child list.
        if (index < 0 || index >= t->ChildCount()) return nullptr;
        t = t->Children()[static_cast<std::size_t>(index)];
    }
    return t;
}

engine::Vector3 TransformHelper::LimitToSmallRotation(engine::Vector3 from, engine::Vector3 to) {
    auto axis = [](float f, float t) {
        // From 350 to 10 the difference is -340, so the target becomes 370 and the turn is +20.
        // One correction is made, which is enough while the angles differ by no more than 540.
        if (t - f > 180) t -= 360;
        if (t - f < -180) t += 360;
        return t;
    };
    return {axis(from.x, to.x), axis(from.y, to.y), axis(from.z, to.z)};
}

void TransformHelper::AlignChildByMoveParent(engine::Transform* child, engine::Transform* alignTarget) {
    if (!child || !child->Parent() || !alignTarget) return;
    engine::Transform* parent = child->Parent();
    parent->SetRotation(engine::Quaternion::Inverse(child->Rotation()));
    parent->Rotate(alignTarget->EulerAngles(), engine::Space::World);
    parent->SetPosition(alignTarget->Position() - child->Position());
}

void TransformHelper::AlignToOffsetOfTransform(engine::Transform* transform, engine::Transform* parent,
                                               engine::Vector3 positionOffset, engine::Vector3 eulerOffset) {
    if (!transform || !parent) return;
    transform->SetPosition(positionOffset);
    transform->SetEulerAngles(eulerOffset);
    // Applied after the Euler offset, so the parent's world rotation turns a node that already
    // carries its own offset.
    transform->Rotate(parent->EulerAngles(), engine::Space::World);
    // The position offset is added as it stands, along the world axes, and does not turn with the
    // parent.
    transform->SetPosition(transform->Position() + parent->Position());
}

engine::Vector3 TransformHelper::GetLookAtEuler(engine::Transform* transform, engine::Vector3 target) {
    if (!transform) return engine::Vector3::zero();
    engine::Vector3 e = engine::Quaternion::LookRotation(target - transform->Position()).eulerAngles();
    // Brings negative angles up by one turn, so -30 is returned as 330.
    auto nonNegative = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {nonNegative(e.x), nonNegative(e.y), nonNegative(e.z)};
}

float TransformHelper::LookAtTargetAngleY(engine::Transform* transform, engine::Transform* target) {
    if (!transform || !target) return 0;
    engine::Vector3 direction = (target->Position() - transform->Position()).normalized();
    float y = engine::Quaternion::LookRotation(direction).eulerAngles().y;
    float d = std::fabs(y - transform->EulerAngles().y);
    // Headings of 350 and 10 differ by 340, which is a turn of 20. The result has no sign, so it
    // does not tell which way to turn.
    return d > 180 ? 360 - d : d;
}

void TransformHelper::RotateTargetZAxis(EventTriggerListener* listener, engine::Transform* target) {
    if (!engine::IsLive(target) || !engine::IsLive(listener)) return;
    struct State {
        engine::Ref<engine::Transform> target;
        engine::Vector3 currentAngles;
        engine::Vector3 startPosition;
    };
    // The three handlers share this one state, since what is stored on press and release must be
    // seen by the drag. The angles start from the target's present rotation so that the first drag
    // continues from there.
    auto state = std::make_shared<State>(State{target, target->LocalEulerAngles(), engine::Vector3::zero()});
    auto inputPosition = [] {
        InputDevice* device = InputDevice::Instance();
        engine::Vector2 p = device ? device->GetPosition() : engine::Vector2::zero();
        return engine::Vector3(p.x, p.y, 0);
    };
    // Clearing first means a second call for the same listener replaces the handlers instead of
    // stacking them.
    listener->OnDownDelegate.Clear();
    listener->OnDownDelegate.Add([state, inputPosition](engine::SceneObject*, engine::PointerEventData&) {
        state->startPosition = inputPosition();
    });
    listener->OnUpDelegate.Clear();
    listener->OnUpDelegate.Add([state](engine::SceneObject*, engine::PointerEventData&) {
        // The rotation reached on release becomes the base of the next drag; without this each
        // drag would start again from the old angles.
        if (state->target) state->currentAngles = state->target->LocalEulerAngles();
    });
    listener->OnDragDelegate.Clear();
    listener->OnDragDelegate.Add([state, inputPosition](engine::SceneObject*, engine::PointerEventData&) {
        if (!state->target) return;
        engine::Vector3 end = inputPosition();
        ::ConfigManager* configs = ManagerMediator::ConfigManager();
        // A missing manager or config gives speed 0, and the drag then holds the target at its
        // base angles.
        float speed = configs && configs->ClientGameConfig ? configs->ClientGameConfig->TankArrayTankRotationSpeed : 0;
        float rate = MathUtils::SafeDivideFloat(speed, 100);
        engine::Vector3 c = state->currentAngles;
        // Computed from the base angles and the whole distance since the press, so repeated drag
        // events do not add up. With speed 50 the rate is 0.5, and moving from x 300 to x 200
        // turns the target by +50 degrees.
        state->target->SetLocalEulerAngles({c.x, c.y + rate * (state->startPosition.x - end.x), c.z});
    });
}
