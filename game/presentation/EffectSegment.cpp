/*
 * Runs one effect from request to removal, and manages the segments played from code. Play loads
 * the delay and duration, Tick counts them down, and the Emit routine asks EffectManager for an
 * object, places it by the effect type and switches it on; Stop hides what was made. Since
 * creation takes time, Stop and each new emission raise _generation, and a routine that wakes with
 * an older number discards its object. EffectSegmentManager fills a new segment from a
 * description, ticks its list and drops segments that are finished and held by nobody else.
 */
#include "game/presentation/EffectSegment.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Time.h"
#include "game/assets/PrefabHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TypeUtils.h"
#include "game/data/DataManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/actors/ActorController.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/presentation/cameras/CameraBehaviourHelper.h"
#include "game/presentation/models/ModelHelper.h"
#include "game/ui/effects/LifeTimeHelper.h"
#include "game/ui/screens/UIModel.h"

namespace {

// Multiplies component by component: (2, 2, 2) and (1, 0.5, 3) give (2, 1, 6).
engine::Vector3 Times(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

engine::Transform* UIRoot(EffectDatabase& description) {
    engine::Canvas* canvas = UIModel::Instance()->GetCanvas(description.UISortingLayerType());
    return canvas ? canvas->GetTransform() : nullptr;
}

}  // namespace

// Copies the setup and leaves out the run state: timers, spawned objects and the generation count.
// Two segments holding the same object would both hide it. The enable_shared_from_this base starts
// fresh, because the copy has an owner of its own.
EffectSegment::EffectSegment(const EffectSegment& other)
    : ICopyInterface(other),
      std::enable_shared_from_this<EffectSegment>(),
      EffectDatabaseValue(other.EffectDatabaseValue),
      Layer(other.Layer),
      IsSetLayerByParent(other.IsSetLayerByParent),
      SourceActorGuid(other.SourceActorGuid),
      ParentTransform(other.ParentTransform) {}

// The target's run state is left alone, so an effect it is showing stays its own to stop.
EffectSegment& EffectSegment::operator=(const EffectSegment& other) {
    if (this == &other) return *this;
    EffectDatabaseValue = other.EffectDatabaseValue;
    Layer = other.Layer;
    IsSetLayerByParent = other.IsSetLayerByParent;
    SourceActorGuid = other.SourceActorGuid;
    ParentTransform = other.ParentTransform;
    return *this;
}

// The pointer is raw and the local shared owner ends here, so it is good only while the actor
// manager keeps the actor. Look it up again after a wait instead of storing it, as Emit does.
IActorController* EffectSegment::SourceActorController() const {
    if (!GUID::IsValid(SourceActorGuid)) return nullptr;
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    auto actor = actors ? actors->GetObjectByGUID(SourceActorGuid) : nullptr;
    return actor.get();
}

// Forgets the objects without hiding them, so they must have been hidden before. _generation and
// _emitting are left as they are, because routines still running compare with the first and count
// down the second.
void EffectSegment::Clear() {
    _isNeedDestroy = false;
    EffectDatabaseValue.Clear();
    IsPlaying = false;
    Layer = 0;
    IsSetLayerByParent = true;
    SourceActorGuid = GUID::GuidInvalidValue;
    ParentTransform = nullptr;
    _effectObject = nullptr;
    _delayTimeInSeconds = _durationTimeInSeconds = 0;
    _bodyPointTransform = nullptr;
    _multipleModelPointObjects.clear();
    _multipleModelPointbodyPointTransforms.clear();
}

void EffectSegment::Play(engine::Transform* trans) {
    const bool wasPlaying = IsPlaying;
    _delayTimeInSeconds = EffectDatabaseValue.DelayTime;
    _durationTimeInSeconds = EffectDatabaseValue.DurationTime;
    // A replay is put off by one frame's time: with no delay and a frame of 0.02 seconds the wait
    // is 0.02, so a later Tick starts the emission instead of this call.
    if (wasPlaying) _delayTimeInSeconds += engine::Time::DeltaTime();
    IsPlaying = true;
    _isNeedDestroy = false;
    // A null argument keeps a parent that is still alive, which allows a replay at the same place.
    if (!ParentTransform || trans) ParentTransform = trans;
    // A marker on the parent names the actor and overrides a SourceActorGuid set earlier.
    if (engine::Transform* parent = ParentTransform.Get())
        if (auto* marker = parent->GetSceneObject()->GetComponent<PrefabHelper>()) SourceActorGuid = marker->Guid;
    if (_delayTimeInSeconds <= 0) StartEmission();
}

void EffectSegment::StartEmission() {
    // The routine runs apart from this call and may go on after Stop; Emit holds the segment alive
    // for that time.
    ContextEntranceUtils::StaticStartRoutine(Emit());
}

// The delay runs first and the duration waits for it. With a delay of 0.5, a duration of 1 and
// ticks of 0.25, the second tick starts the emission and the sixth stops the segment. Time beyond
// the end of the delay is not carried over into the duration.
void EffectSegment::Tick(float deltaTimeInSecond) {
    if (!IsPlaying) return;
    if (_delayTimeInSeconds > 0) {
        _delayTimeInSeconds -= deltaTimeInSecond;
        if (_delayTimeInSeconds <= 0) {
            _delayTimeInSeconds = 0;
            StartEmission();
        }
        return;
    }
    // A duration of 0 means no timed stop, unless Emit sets one from the object's lifetime helper.
    if (_durationTimeInSeconds > 0) {
        _durationTimeInSeconds -= deltaTimeInSecond;
        if (_durationTimeInSeconds <= 0) {
            _durationTimeInSeconds = 0;
            Stop(true);
            return;
        }
    }
    // The other types need no work per tick: bound objects move with their parent, and born ones
    // stay where they were placed.
    if (EffectDatabaseValue.EffectType() != EffectType::FollowBodyPoint) return;
    engine::SceneObject* main = _effectObject.Get();
    engine::Transform* point = _bodyPointTransform.Get();
    if (!main || !point) return;
    const EffectDatabase& d = EffectDatabaseValue;
    engine::Transform* t = main->GetTransform();
    t->SetLocalPosition(point->Position() + d.PositionOffset);
    t->SetEulerAngles(point->EulerAngles() + d.RotationEulerAngle);
    t->SetLocalScale(Times(point->LocalScale(), d.EffectScale));
    // The two lists run in parallel, object i belonging to point i. A pair with a dead member is
    // skipped, not removed, so the indices keep matching.
    for (std::size_t i = 0; i < _multipleModelPointObjects.size() && i < _multipleModelPointbodyPointTransforms.size(); ++i) {
        engine::SceneObject* extra = _multipleModelPointObjects[i].Get();
        engine::Transform* p = _multipleModelPointbodyPointTransforms[i].Get();
        if (!extra || !p) continue;
        extra->GetTransform()->SetLocalPosition(p->Position() + d.PositionOffset);
        extra->GetTransform()->SetEulerAngles(d.RotationEulerAngle);
        extra->GetTransform()->SetLocalScale(Times(p->LocalScale(), d.EffectScale));
    }
}

// An object listed by the source actor has to leave through RemoveEffect, so that the actor learns
// of it; others go straight to the effect manager.
void EffectSegment::HideObject(engine::SceneObject* effectObject, bool isFadeOut) {
    if (!engine::IsLive(effectObject)) return;
    if (IActorController* actor = SourceActorController()) {
        const auto& listed = actor->IActor().Effects;
        if (std::any_of(listed.begin(), listed.end(), [&](const auto& e) { return e.Get() == effectObject; })) {
            actor->RemoveEffect(effectObject, isFadeOut);
            return;
        }
    }
    if (::EffectManager* effects = ManagerMediator::EffectManager()) effects->HideEffect(effectObject, isFadeOut);
}

void EffectSegment::Stop(bool isFadeOut) {
    // Set even when nothing is shown yet, so that Discard can recognise an object arriving after
    // the stop.
    _isNeedDestroy = true;
    // Makes emissions in flight outdated: when their object arrives they see a different number
    // and discard it.
    ++_generation;
    if (!IsPlaying && !_effectObject) return;
    IsPlaying = false;
    // Fades only when the caller asks for it and the description allows it.
    const bool fade = isFadeOut && EffectDatabaseValue.IsFadeOut();
    if (engine::SceneObject* main = _effectObject.Get()) {
        HideObject(main, fade);
        _isNeedDestroy = false;
    }
    _effectObject = nullptr;
    _bodyPointTransform = nullptr;
    for (const auto& extra : _multipleModelPointObjects) HideObject(extra.Get(), fade);
    _multipleModelPointObjects.clear();
    _multipleModelPointbodyPointTransforms.clear();
    // Cleared last, because HideObject above finds the actor through this guid.
    SourceActorGuid = GUID::GuidInvalidValue;
}

// Takes an object that arrived too late. It was not placed or added to an actor yet, so it goes
// straight back without a fade. When the segment was stopped and not played again, its remaining
// state is cleared too.
void EffectSegment::Discard(engine::SceneObject* effectObject) {
    if (::EffectManager* effects = ManagerMediator::EffectManager()) effects->HideEffect(effectObject, false);
    if (_isNeedDestroy && !IsPlaying) Clear();
}

// Turns the callback of CreateAsync into a result the caller can await; made stays as it was when
// there is no effect manager.
engine::Routine EffectSegment::CreateOne(engine::Ref<engine::SceneObject>& made) {
    ::EffectManager* effects = ManagerMediator::EffectManager();
    if (!effects) co_return;
    // Shared with the creation routine, which may outlive this one.
    auto delivered = std::make_shared<engine::Ref<engine::SceneObject>>();
    // A separate flag, because an empty reference alone cannot tell an object that has not arrived
    // from one that arrived and was destroyed since.
    auto arrived = std::make_shared<bool>(false);
    // The wait below ends on the callback or on the end of this routine. The second test is needed
    // because CreateAsync can finish without calling back, for example while IsShowEffect is
    // false.
    engine::RoutineHandle creation = ContextEntranceUtils::StaticStartRoutine(
        effects->CreateAsync(EffectDatabaseValue.EffectResourcePath, [delivered, arrived](engine::SceneObject* go) {
            *delivered = go;
            *arrived = true;
        }));
    while (!*arrived && creation) co_await engine::NextFrame{};
    made = *delivered;
}

// Creates and places the objects of one emission. It suspends while objects are made, so after
// each wait the generation is checked before the segment is changed, and actor and points are
// looked up anew.
engine::Routine EffectSegment::Emit() {
    // Keeps the segment alive across the waits. It requires a segment owned by a shared_ptr; on a
    // stack object shared_from_this would throw.
    std::shared_ptr<EffectSegment> self = shared_from_this();
    const std::uint64_t generation = ++_generation;
    ++_emitting;
    // The destructor lowers the count on every way out, early returns included. It is declared
    // after self, so it runs while the segment is still held.
    struct Done {
        EffectSegment* s;
        ~Done() { --s->_emitting; }
    } done{this};

    const EffectType type = EffectDatabaseValue.EffectType();
    // An unset or unknown type ends here before anything is spawned.
    if (!TypeUtils::IsEnumDefined(type)) co_return;
    const BodyPoint bodyPoint = EffectDatabaseValue.BodyPoint();
    // Returns null when the actor, its model helper or its vent points are missing. It is called
    // again after each wait, as an earlier pointer may no longer be valid.
    auto ventPoints = [this]() -> const std::vector<engine::Ref<engine::Transform>>* {
        IActorController* actor = SourceActorController();
        ModelHelper* helper = actor ? actor->IActor().ModelHelper.Get() : nullptr;
        return helper && !helper->GasVentModelPoints.empty() ? &helper->GasVentModelPoints : nullptr;
    };
    // Vents apply to types that use a body point. If the actor has no vent points, the branch for
    // a single object handles the effect.
    const bool gasVent = type != EffectType::BornInWorld && type != EffectType::BindToTransform &&
                         bodyPoint == BodyPoint::FX_GasVent && ventPoints();
    // The objects a newer emission replaces, hidden once the new one is placed.
    std::vector<engine::Ref<engine::SceneObject>> replaced;
    // Empties the segment's slots but leaves the old objects visible; they stay in replaced until
    // hideReplaced gives them back.
    auto takeOver = [&] {
        if (_effectObject) replaced.push_back(_effectObject);
        for (const auto& extra : _multipleModelPointObjects) replaced.push_back(extra);
        _effectObject = nullptr;
        _bodyPointTransform = nullptr;
        _multipleModelPointObjects.clear();
        _multipleModelPointbodyPointTransforms.clear();
    };
    auto hideReplaced = [&] {
        for (const auto& go : replaced) HideObject(go.Get(), EffectDatabaseValue.IsFadeOut());
        replaced.clear();
    };

    if (gasVent) {
        // Done before creating, because an empty _effectObject is how the loop below recognises
        // the first object placed.
        takeOver();
        const std::size_t count = ventPoints()->size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto* points = ventPoints();
            // The list may have shrunk during the last wait, so the index is checked against its
            // present size.
            if (!points || i >= points->size() || !(*points)[i]) continue;
            engine::Ref<engine::SceneObject> made;
            co_await CreateOne(made);
            if (!made) continue;
            // Stop or a newer emission ran during the wait. Objects this loop already placed are
            // held by the segment and handled there; the new one and those in replaced are known
            // only here.
            if (generation != _generation) {
                Discard(made.Get());
                hideReplaced();
                co_return;
            }
            points = ventPoints();
            engine::Transform* point = points && i < points->size() ? (*points)[i].Get() : nullptr;
            made->SetActive(false);
            // On false the object has already been given back, so it must not be stored.
            if (!Emit(made.Get(), point)) continue;
            // The first object placed becomes the main one and the rest go to the parallel lists.
            // With three vents and the second one gone, vent 0 holds the main object and vent 2
            // the first extra.
            if (!_effectObject) {
                _effectObject = made;
                _bodyPointTransform = point;
                hideReplaced();
            } else {
                _multipleModelPointObjects.push_back(made);
                _multipleModelPointbodyPointTransforms.emplace_back(point);
            }
        }
    } else {
        engine::Ref<engine::SceneObject> made;
        co_await CreateOne(made);
        if (made && generation != _generation) {
            Discard(made.Get());
            co_return;
        }
        if (!made) co_return;
        // Here the takeover waits for the new object, so the old one stays visible during loading,
        // and stays for good if none could be made.
        takeOver();
        // Kept off until it is placed, so it does not show for a moment where it was before.
        made->SetActive(false);
        engine::Transform* point = nullptr;
        if (type != EffectType::BindToTransform && type != EffectType::BornInWorld && TypeUtils::IsEnumDefined(bodyPoint)) {
            // With an actor its own model points are asked; the search below the parent is for
            // segments without one.
            if (IActorController* actor = SourceActorController()) point = actor->GetModelPointTransform(bodyPoint);
            else if (ParentTransform) point = TransformHelper::GetBodyPointTransform(ParentTransform.Get(), bodyPoint);
        }
        // A point that was not found falls back to the parent, which is also what BindToTransform
        // uses.
        if (!point) point = ParentTransform.Get();
        if (Emit(made.Get(), point)) {
            _effectObject = made;
            _bodyPointTransform = point;
        }
        hideReplaced();
    }
    // The shorter positive time wins: a duration of 0 or 5 with a lifetime of 2 becomes 2, while a
    // duration of 1 stays. The effect manager has emptied the helper's end action, so this
    // countdown is what takes the object away.
    if (engine::SceneObject* main = _effectObject.Get())
        if (auto* lifeTime = main->GetComponent<LifeTimeHelper>())
            if (_durationTimeInSeconds <= 0 || _durationTimeInSeconds > lifeTime->LifeTimeInSeconds)
                _durationTimeInSeconds = lifeTime->LifeTimeInSeconds;
}

// Places the object by effect type and switches it on. False means it was dead or has already been
// given back, so the caller must not keep it.
bool EffectSegment::Emit(engine::SceneObject* effectObject, engine::Transform* parentTransform) {
    if (!engine::IsLive(effectObject)) return false;
    ::EffectManager* effects = ManagerMediator::EffectManager();
    IActorController* actor = SourceActorController();
    // Listed with the actor before anything can fail; HideObject later uses this list to choose
    // the way back.
    if (actor) actor->AddEffect(effectObject);
    // The actor's model decides the layer, then the parent; without either it is 0.
    int layer = 0;
    if (engine::Transform* model = actor ? actor->IActor().Transform.Get() : nullptr) layer = model->GetSceneObject()->Layer();
    else if (parentTransform) layer = parentTransform->GetSceneObject()->Layer();
    SceneObjectHelper::SetLayer(effectObject, layer, true);

    EffectDatabase& d = EffectDatabaseValue;
    engine::Transform* t = effectObject->GetTransform();
    engine::Transform* root = nullptr;
    if (d.IsUIEffect()) {
        root = UIRoot(d);
        if (!root) {
            // No canvas of that layer (logged by the screen model): nowhere to show it.
            if (actor) actor->RemoveEffect(effectObject, false);
            if (effects) effects->HideEffect(effectObject, false);
            return false;
        }
    } else {
        root = effects ? effects->RootTransform() : nullptr;
    }
    auto noPoint = [&] { LogManager::LogError("There is no body point[", d._bodyPointString, "]"); };
    switch (d.EffectType()) {
        case EffectType::BindToBodyPoint:
        case EffectType::BindToTransform:
            if (!parentTransform) {
                if (d.EffectType() == EffectType::BindToBodyPoint) noPoint();
                else LogManager::LogError("There is no parent transform");
                break;
            }
            // Parented to the point itself, so it follows without help from Tick. Normalize comes
            // before the offsets, which it would otherwise overwrite.
            t->SetParent(parentTransform, false);
            SceneObjectHelper::Normalize(effectObject);
            t->SetLocalPosition(d.PositionOffset);
            t->SetLocalEulerAngles(d.RotationEulerAngle);
            // EffectScale applies to BindToTransform; at a body point the scale left by Normalize
            // stays.
            if (d.EffectType() == EffectType::BindToTransform) t->SetLocalScale(d.EffectScale);
            break;
        // Both types are placed alike here; the difference is that Tick goes on moving a
        // FollowBodyPoint object.
        case EffectType::FollowBodyPoint:
        case EffectType::BornInBodyPoint:
            t->SetParent(root, false);
            SceneObjectHelper::Normalize(effectObject);
            if (!parentTransform) {
                noPoint();
            } else if (d.IsUIEffect()) {
                // Set under the point first so that the offset counts in the point's own space,
                // then moved to the canvas with its world position kept. The last step flattens it
                // onto the canvas: (120, 40, -3) becomes (120, 40, 0).
                t->SetParent(parentTransform, false);
                SceneObjectHelper::Normalize(effectObject);
                t->SetLocalPosition(d.PositionOffset);
                t->SetParent(root, true);
                engine::Vector3 p = t->LocalPosition();
                t->SetLocalPosition({p.x, p.y, 0});
            } else {
                // The offset is added along fixed axes and does not turn with the point: a point
                // at (10, 0, 5) with an offset of (0, 2, 0) gives (10, 2, 5).
                t->SetLocalPosition(parentTransform->Position() + d.PositionOffset);
                t->SetEulerAngles(parentTransform->EulerAngles() + d.RotationEulerAngle);
                t->SetLocalScale(Times(parentTransform->LocalScale(), d.EffectScale));
            }
            break;
        case EffectType::BornInWorld:
            t->SetParent(root, false);
            // The offset is the position itself here, and parentTransform is not used for placing.
            t->SetLocalPosition(d.PositionOffset);
            t->SetEulerAngles(d.RotationEulerAngle);
            t->SetLocalScale(d.EffectScale);
            break;
    }
    if (!d.CameraShakeResourcePath.empty())
        if (engine::Camera* camera = ManagerMediator::SceneCamera())
            if (auto* helper = SceneObjectHelper::TouchComponent<CameraBehaviourHelper>(camera->GetSceneObject()))
                helper->PlayCameraShake(d.CameraShakeResourcePath, d.CameraShakeTime);
    // Comes last, so the object becomes active with its final place, layer and scale.
    if (effects) effects->Play(effectObject);
    return true;
}

// Loads the pool without creating an object; self keeps the segment alive during the load.
engine::Routine EffectSegment::PreloadAsync() {
    std::shared_ptr<EffectSegment> self = shared_from_this();
    if (::EffectManager* effects = ManagerMediator::EffectManager()) co_await effects->PreloadAsync(EffectDatabaseValue.EffectResourcePath);
}

engine::Routine EffectSegment::PreloadShowAsync() {
    std::shared_ptr<EffectSegment> self = shared_from_this();
    ::EffectManager* effects = ManagerMediator::EffectManager();
    if (!effects) co_return;
    engine::Ref<engine::SceneObject> made;
    // A reference to the local is enough here, unlike in CreateOne, because the creation is
    // awaited directly and cannot outlive this frame.
    co_await effects->CreateAsync(EffectDatabaseValue.EffectResourcePath, [&made](engine::SceneObject* go) { made = go; });
    // The object is kept as the main one but not played, so it stays inactive; a later emission
    // replaces it.
    if (made) _effectObject = made;
}

void EffectSegment::PreloadHide() {
    if (engine::SceneObject* main = _effectObject.Get())
        if (::EffectManager* effects = ManagerMediator::EffectManager()) effects->HideEffect(main, false);
}

// ---- The manager.

EffectSegmentManager::SegmentPtr EffectSegmentManager::GetNewSegment() {
    // The list shares ownership with the caller, and a segment the caller still holds is not
    // removed by Tick.
    _segments.push_back(std::make_shared<EffectSegment>());
    return _segments.back();
}

// Reads the argument as a template and plays a new segment, so the argument may be a temporary.
// For a missing template or an empty path it logs and returns an idle segment, not null, which
// Tick drops once it is released.
EffectSegmentManager::SegmentPtr EffectSegmentManager::Play(const EffectSegment* effectSegment) {
    SegmentPtr segment = GetNewSegment();
    if (!effectSegment || effectSegment->EffectDatabaseValue.EffectResourcePath.empty()) {
        LogManager::LogError("无效特效");
        return segment;
    }
    segment->EffectDatabaseValue = effectSegment->EffectDatabaseValue;
    segment->SourceActorGuid = effectSegment->SourceActorGuid;
    segment->IsSetLayerByParent = effectSegment->IsSetLayerByParent;
    segment->Layer = effectSegment->Layer;
    segment->ParentTransform = effectSegment->ParentTransform;
    segment->Play(effectSegment->ParentTransform.Get());
    return segment;
}

void EffectSegmentManager::Tick(float deltaTimeInSecond) {
    // By index: a tick may play effects that append segments.
    for (std::size_t i = 0; i < _segments.size(); ++i) {
        // The extra shared_ptr keeps the segment alive if the list grows and moves its elements
        // during the tick.
        SegmentPtr segment = _segments[i];
        segment->Tick(deltaTimeInSecond);
    }
    std::erase_if(_segments, [](const SegmentPtr& s) {
        // A segment goes when it is not playing, shows nothing, has no creation pending and is
        // held by this list alone. Without the IsEmitting test one still waiting for its object
        // could be dropped.
        return !s->IsPlaying && !s->EffectObject() && !s->IsEmitting() && s.use_count() == 1;
    });
}

void EffectSegmentManager::StopAll() {
    // Works on a copy in case a stop changes the list. The segments stay listed until the next
    // Tick removes them.
    for (const SegmentPtr& segment : std::vector<SegmentPtr>(_segments)) segment->Stop(false);
}

void EffectSegmentManager::PlayWorldEffect(const std::string& path, engine::Vector3 postion, engine::Vector3 rotationEulerAngle,
                                           engine::Vector3 bornScale, std::uint64_t sourceActorGuid) {
    if (path.empty()) return;
    // Serves as a template for Play and is not played itself, so it may live on the stack.
    EffectSegment temp;
    temp.EffectDatabaseValue.EffectResourcePath = path;
    temp.EffectDatabaseValue.SetEffectType(EffectType::BornInWorld);
    temp.EffectDatabaseValue.PositionOffset = postion;
    temp.EffectDatabaseValue.RotationEulerAngle = rotationEulerAngle;
    temp.EffectDatabaseValue.EffectScale = bornScale;
    ::EffectManager* effects = ManagerMediator::EffectManager();
    temp.ParentTransform = effects ? effects->RootTransform() : nullptr;
    temp.SourceActorGuid = sourceActorGuid;
    Play(&temp);
}

namespace {
// Null when the data manager, the row or its description is missing. The pointer leads into the
// table's own data, so callers copy it before changing anything.
const EffectDatabase* Row(EffectId id) {
    ::DataManager* data = ManagerMediator::DataManager();
    const auto* row = data ? data->GetTableData<TableTemplateEffect>(static_cast<int>(id)) : nullptr;
    return row && row->EffectDatabaseValue ? row->EffectDatabaseValue.get() : nullptr;
}
}  // namespace

EffectSegmentManager::SegmentPtr EffectSegmentManager::PlayWorldEffect(EffectId effectID, engine::Vector3 postion,
                                                                        engine::Vector3 rotationEulerAngle,
                                                                        std::uint64_t sourceActorGuid) {
    const EffectDatabase* row = Row(effectID);
    if (!row) return nullptr;
    EffectSegment temp;
    // A copy, so the changes below do not reach the table. Type, position, rotation and scale of
    // the row are replaced; path, times, fade and camera shake stay.
    temp.EffectDatabaseValue = *row;
    temp.EffectDatabaseValue.SetEffectType(EffectType::BornInWorld);
    temp.EffectDatabaseValue.PositionOffset = postion;
    temp.EffectDatabaseValue.RotationEulerAngle = rotationEulerAngle;
    temp.EffectDatabaseValue.EffectScale = engine::Vector3::one();
    if (temp.EffectDatabaseValue.IsUIEffect()) {
        engine::Canvas* canvas = UIModel::Instance()->GetCanvas(SortingLayerType::Default);
        temp.ParentTransform = canvas ? canvas->GetTransform() : nullptr;
    } else if (::EffectManager* effects = ManagerMediator::EffectManager()) {
        temp.ParentTransform = effects->RootTransform();
    }
    temp.SourceActorGuid = sourceActorGuid;
    return Play(&temp);
}

// Unlike the overloads below, this one accepts a null parent. No body point is set, so a type that
// uses one is placed at the parent itself.
EffectSegmentManager::SegmentPtr EffectSegmentManager::PlayEffect(const std::string& path, engine::Transform* parent,
                                                                   EffectType effectType, engine::Vector3 rotationEulerAngle,
                                                                   engine::Vector3 bornScale, std::uint64_t sourceActorGuid) {
    if (path.empty()) return nullptr;
    EffectSegment temp;
    temp.EffectDatabaseValue.EffectResourcePath = path;
    temp.EffectDatabaseValue.SetEffectType(effectType);
    temp.EffectDatabaseValue.RotationEulerAngle = rotationEulerAngle;
    temp.EffectDatabaseValue.EffectScale = bornScale;
    temp.ParentTransform = parent;
    temp.SourceActorGuid = sourceActorGuid;
    return Play(&temp);
}

EffectSegmentManager::SegmentPtr EffectSegmentManager::PlayEffect(EffectId effectID, engine::Transform* parent,
                                                                   std::uint64_t sourceActorGuid) {
    if (!parent) return nullptr;
    const EffectDatabase* row = Row(effectID);
    if (!row) return nullptr;
    return PlayEffect(*row, parent, sourceActorGuid);
}

// Keeps the description's own effect type and offsets, unlike PlayWorldEffect, which replaces
// them. A null parent is refused with a null result.
EffectSegmentManager::SegmentPtr EffectSegmentManager::PlayEffect(const EffectDatabase& effectDatabase, engine::Transform* parent,
                                                                   std::uint64_t sourceActorGuid) {
    if (!parent) return nullptr;
    EffectSegment temp;
    temp.EffectDatabaseValue = effectDatabase;
    temp.ParentTransform = parent;
    temp.SourceActorGuid = sourceActorGuid;
    return Play(&temp);
}
