#pragma once
// Effects set up by hand in object templates: an effect object groups the segments of one
// composite effect, stored in the template. NormalEffectObject plays on request or in a loop;
// AnimationEffectObject belongs to a clip and is played and stopped with it. Their segments are
// ticked by the component that holds them, not by the segment manager. Copies are deep: a copy
// runs its own segments beside the original's.
#include <memory>
#include <string>
#include <vector>

#include "engine/RecordFields.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "game/presentation/EffectSegment.h"

class EffectObjects {
public:
    std::vector<std::shared_ptr<EffectSegment>> EffectSegments;

    EffectObjects() = default;
    EffectObjects(const EffectObjects& other);
    EffectObjects& operator=(const EffectObjects& other);
    virtual ~EffectObjects() = default;

    virtual std::shared_ptr<EffectObjects> ShallowCopy() const;
    virtual std::shared_ptr<EffectObjects> DeepCopy() const;
    virtual void Tick(float deltaTimeInSecond);
    virtual void Play(engine::Transform* trans);
    virtual void Stop(bool isFadeOut);
    virtual bool IsValid() const { return true; }

    bool IsPlaying() const;
    engine::Routine PreloadAsync();
    engine::Routine PreloadShowAsync();
    void PreloadHide();

    static void RecordFields(engine::RecordTable<EffectObjects>& t) { t.Field("EffectSegments", &EffectObjects::EffectSegments); }
};

class NormalEffectObject : public EffectObjects {
public:
    bool _isPlayAutomatically = false;
    bool _isLoop = false;
    float _loopDelay = 0;
    float _durationTime = 0;
    engine::Ref<engine::Transform> _parent;

    NormalEffectObject() = default;
    NormalEffectObject(const NormalEffectObject& other);
    NormalEffectObject& operator=(const NormalEffectObject& other) = default;

    std::shared_ptr<EffectObjects> ShallowCopy() const override { return std::make_shared<NormalEffectObject>(*this); }
    std::shared_ptr<EffectObjects> DeepCopy() const override { return std::make_shared<NormalEffectObject>(*this); }
    void SetTransform(engine::Transform* parent) { _parent = parent; }
    void OnEnable();
    // The segments' tick, then the loop: played again every _loopDelay seconds.
    void Tick(float deltaTimeInSecond) override;

    static void RecordFields(engine::RecordTable<NormalEffectObject>& t) {
        t.Field("EffectSegments", &NormalEffectObject::EffectSegments)
            .Field("IsPlayAutomatically", &NormalEffectObject::_isPlayAutomatically)
            .Field("IsLoop", &NormalEffectObject::_isLoop)
            .Field("LoopDelay", &NormalEffectObject::_loopDelay);
    }
};

class AnimationEffectObject : public EffectObjects {
public:
    // Stopped when its clip stops.
    bool IsAnimationEndPlayEffect = true;
    std::string _animationResourcePath;

    std::shared_ptr<EffectObjects> ShallowCopy() const override { return std::make_shared<AnimationEffectObject>(*this); }
    std::shared_ptr<EffectObjects> DeepCopy() const override { return std::make_shared<AnimationEffectObject>(*this); }
    // Without a clip path it neither plays, ticks nor stops.
    bool IsValid() const override { return !_animationResourcePath.empty(); }
    // The clip's name: the file name of its path without extension.
    std::string AnimationName() const;
    bool Equals(const std::string& name) const { return IsValid() && name == AnimationName(); }
    // The clip's animation: the text after the first underscore of its name ("Walk" of "DemoTank_Walk").
    std::string AnimationType() const;

    static void RecordFields(engine::RecordTable<AnimationEffectObject>& t) {
        t.Field("EffectSegments", &AnimationEffectObject::EffectSegments)
            .Field("IsAnimationEndPlayEffect", &AnimationEffectObject::IsAnimationEndPlayEffect)
            .Field("AnimationResourcePath", &AnimationEffectObject::_animationResourcePath);
    }
};
