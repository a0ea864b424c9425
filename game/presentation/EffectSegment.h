#pragma once
// One timed appearance of one effect object: when played it waits the description's delay, has
// the effect manager make the object, places it by the description's type against a parent or
// a body point of the source actor's model, starts the description's camera shake, keeps a
// following effect on its point every tick, counts the duration and then hides the object
// (fading when the description allows it).
//
// No object outlives its segment: an object that arrives after a stop, or after a newer play
// took over, goes back at once; an object replaced by a newer emission is hidden as a stop
// hides it.
//
// Segments are shared (the emission routine holds its segment); copies are fresh, idle
// segments with the same description and settings.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/RecordFields.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/core/ContainerUtils.h"
#include "game/core/GUID.h"
#include "game/presentation/EffectDatabase.h"

class IActorController;

class EffectSegment : public ICopyInterface, public std::enable_shared_from_this<EffectSegment> {
public:
    EffectDatabase EffectDatabaseValue;
    bool IsPlaying = false;
    int Layer = 0;
    bool IsSetLayerByParent = true;
    std::uint64_t SourceActorGuid = GUID::GuidInvalidValue;
    engine::Ref<engine::Transform> ParentTransform;

    EffectSegment() = default;
    EffectSegment(const EffectSegment& other);
    EffectSegment& operator=(const EffectSegment& other);

    // The live actor registered under SourceActorGuid, or null.
    IActorController* SourceActorController() const;

    // Back to idle; hides nothing.
    void Clear();
    void Play(engine::Transform* trans);
    void Tick(float deltaTimeInSecond);
    void Stop(bool isFadeOut);

    engine::Routine PreloadAsync();
    // The created object, inactive, becomes the main object.
    engine::Routine PreloadShowAsync();
    void PreloadHide();

    // The shown object, its point, the extra gas-vent objects.
    engine::SceneObject* EffectObject() const { return _effectObject.Get(); }
    engine::Transform* BodyPointTransform() const { return _bodyPointTransform.Get(); }
    const std::vector<engine::Ref<engine::SceneObject>>& MultipleModelPointObjects() const { return _multipleModelPointObjects; }
    float RemainingDelay() const { return _delayTimeInSeconds; }
    float RemainingDuration() const { return _durationTimeInSeconds; }
    // An emission is on its way: the segment is needed by it.
    bool IsEmitting() const { return _emitting > 0; }

    std::shared_ptr<ICopyInterface> ShallowCopy() const override { return std::make_shared<EffectSegment>(*this); }
    std::shared_ptr<ICopyInterface> DeepCopy() const override { return std::make_shared<EffectSegment>(*this); }

    static void RecordFields(engine::RecordTable<EffectSegment>& t) {
        t.Field("EffectDatabaseValue", &EffectSegment::EffectDatabaseValue)
            .Field("Layer", &EffectSegment::Layer)
            .Field("IsSetLayerByParent", &EffectSegment::IsSetLayerByParent)
            .Field("ParentTransform", &EffectSegment::ParentTransform);
    }

private:
    engine::Routine Emit();
    // Places one object; false when it had nowhere to go and was given back.
    bool Emit(engine::SceneObject* effectObject, engine::Transform* parentTransform);
    void StartEmission();
    // Hidden as a stop hides it: through the actor when there is one.
    void HideObject(engine::SceneObject* effectObject, bool isFadeOut);
    // An object of a superseded emission given back at once; after a stop that came before any
    // object, the description is emptied as well.
    void Discard(engine::SceneObject* effectObject);
    engine::Routine CreateOne(engine::Ref<engine::SceneObject>& made);

    engine::Ref<engine::SceneObject> _effectObject;
    float _delayTimeInSeconds = 0;
    float _durationTimeInSeconds = 0;
    engine::Ref<engine::Transform> _bodyPointTransform;
    bool _isNeedDestroy = false;
    std::vector<engine::Ref<engine::SceneObject>> _multipleModelPointObjects;
    std::vector<engine::Ref<engine::Transform>> _multipleModelPointbodyPointTransforms;
    // Bumped by every emission start and every stop: an emission that finds it changed lost its
    // segment.
    std::uint64_t _generation = 0;
    int _emitting = 0;
};

// Plays effects by path, by table id or by description, each as a fresh listed segment, and
// ticks the listed ones every frame. A segment that is stopped or idle, with no emission on
// its way and nobody else holding it, leaves the list at the next tick; one a caller kept
// stays listed and can be played again.
class EffectSegmentManager {
public:
    using SegmentPtr = std::shared_ptr<EffectSegment>;

    SegmentPtr GetNewSegment();
    // A copy of the segment played as a new listed segment, returned (idle, logged "无效特效",
    // for a missing description or path).
    SegmentPtr Play(const EffectSegment* effectSegment);
    void Tick(float deltaTimeInSecond);

    void PlayWorldEffect(const std::string& path, engine::Vector3 postion, engine::Vector3 rotationEulerAngle,
                         engine::Vector3 bornScale, std::uint64_t sourceActorGuid);
    SegmentPtr PlayWorldEffect(EffectId effectID, engine::Vector3 postion, engine::Vector3 rotationEulerAngle,
                               std::uint64_t sourceActorGuid);
    SegmentPtr PlayEffect(const std::string& path, engine::Transform* parent, EffectType effectType,
                          engine::Vector3 rotationEulerAngle, engine::Vector3 bornScale, std::uint64_t sourceActorGuid);
    SegmentPtr PlayEffect(EffectId effectID, engine::Transform* parent, std::uint64_t sourceActorGuid);
    SegmentPtr PlayEffect(const EffectDatabase& effectDatabase, engine::Transform* parent, std::uint64_t sourceActorGuid);

    // Every listed segment stopped without fade (the scene change, before the objects go back).
    void StopAll();
    const std::vector<SegmentPtr>& Segments() const { return _segments; }

private:
    std::vector<SegmentPtr> _segments;
};
