#pragma once
// The components that hold hand-made effect objects and drive them from the engine's steps:
// - NormalEffectComponent: effects that play on their own, on request or in a loop;
// - NormalEffectArrayComponent: a group of those that plays one frame after it is enabled and
//   is preloaded with the scene dressing;
// - AnimationEffectComponent: effects tied to clips, played and stopped with them.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/RecordFields.h"
#include "engine/Routine.h"
#include "game/presentation/EffectObjects.h"

class NormalEffectComponent : public engine::Script {
public:
    std::vector<std::shared_ptr<NormalEffectObject>> EffectObjects;

    void PlayAll();
    void DelayPlay(float delay, int index);
    void Play(int index);
    // With retainPlaying, an object still playing runs a copy beside it.
    void Play(bool retainPlaying, int index);
    void Stop(int index);
    // Running copies finish on their own.
    void StopAll();
    engine::Routine PreloadAsync();
    const std::vector<std::shared_ptr<NormalEffectObject>>& SequencesTemp() const { return _sequencesTemp; }

    static void Fields(engine::FieldTable<NormalEffectComponent>& t) { t.Field("EffectObjects", &NormalEffectComponent::EffectObjects); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine SynDelayPlay(float delay, int index);
    bool Has(int index) const { return index >= 0 && index < static_cast<int>(EffectObjects.size()) && EffectObjects[index]; }
    std::vector<std::shared_ptr<NormalEffectObject>> _sequencesTemp;
};
ENGINE_COMPONENT(NormalEffectComponent);

class NormalEffectArrayComponent : public engine::Script {
public:
    std::vector<engine::Ref<NormalEffectComponent>> EffectObjects;

    void Play();
    engine::Routine PreloadAsync();

    static void Fields(engine::FieldTable<NormalEffectArrayComponent>& t) {
        t.Field("EffectObjects", &NormalEffectArrayComponent::EffectObjects);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SyncOnEnable();
};
ENGINE_COMPONENT(NormalEffectArrayComponent);

class AnimationEffectComponent : public engine::Script {
public:
    std::vector<std::shared_ptr<AnimationEffectObject>> _effectObjects;

    // The last configured object of the clip name, or a copy of it while it plays; listed once.
    std::shared_ptr<AnimationEffectObject> GetNewEffectObject(const std::string& effectName);
    bool PlayEffect(const std::string& effectName, float speedRate);
    void StopEffect(const std::string& effectName, bool isFadeOut);
    void StopAll(bool isFadeOut);
    // Without names every configured object; with names only those whose clip's animation
    // (the text after the first underscore of the clip name) is listed.
    engine::Routine PreloadAsync(std::vector<std::string> animationNames = {});
    engine::Routine PreloadShowEffectsAsync(std::vector<std::string> animationNames);
    void PreloadHideEffects();
    const std::vector<std::shared_ptr<AnimationEffectObject>>& SequencesTemp() const { return _sequencesTemp; }

    static void Fields(engine::FieldTable<AnimationEffectComponent>& t) {
        t.Field("EffectObjects", &AnimationEffectComponent::_effectObjects);
    }

protected:
    void OnDisable() override { StopAll(true); }
    void Update() override;

private:
    std::vector<std::shared_ptr<AnimationEffectObject>> _sequencesTemp;
};
ENGINE_COMPONENT(AnimationEffectComponent);
