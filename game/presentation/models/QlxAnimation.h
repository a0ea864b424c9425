#pragma once
// The older game's model clips: QlxAnimationBase knows a model's clips by resource path, loads
// each on first use into the object's legacy animation component and plays it by name, list
// index or animation id (a clip "Prefix_Stand" is the Stand clip). QlxAnimation adds the
// preloading of the effects tied to the clips; AnimationUtils plays and stops a clip together
// with its effects. QlxAnimationNormal plays an object's default clip a little after the object
// is enabled and rewinds it when the object is disabled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/RecordFields.h"
#include "engine/Routine.h"
#include "game/presentation/actors/IActorController.h"

class RAnimationClipLoader;

class QlxAnimationBase : public engine::Script {
public:
    struct AnimationClipAssetPath {
        std::string ResourcePath;
        // The file name without folders and extension: the clip's name in the component.
        std::string Name() const;

        static void RecordFields(engine::RecordTable<AnimationClipAssetPath>& t) {
            t.Field("ResourcePath", &AnimationClipAssetPath::ResourcePath);
        }
    };

    std::vector<AnimationClipAssetPath> Anims;

    // The name of the clip, or empty text when there is none. A clip that still loads starts
    // when it arrives.
    std::string Play(AnimationId animationId, engine::WrapMode wrapMode = engine::WrapMode::Default);
    std::string Play(int animationIndex, engine::WrapMode wrapMode = engine::WrapMode::Default);
    void Play(const std::string& animName, engine::WrapMode wrapMode = engine::WrapMode::Default);
    // Starts a clip the component holds: the others stop; a wrap mode other than the default
    // goes on the clip's state.
    void Play(engine::Animation* selfAnimation, const std::string& animationName, engine::WrapMode wrapMode);
    std::string GetAnimationName(AnimationId animationId) const;
    std::string GetAnimationName(int animationIndex) const;
    const AnimationClipAssetPath* IsContains(const std::string& animName) const;
    // Poses the model at the first, respectively last, frame of its clips.
    void ResetAll();
    void ResetAllAtLastFrame();
    // The playing clip, when the name is empty or its own.
    void Stop(AnimationId animationId);
    void Stop(const std::string& animationName);
    bool IsPlaying() const;
    bool IsPlaying(AnimationId animationId) const;
    // action(length) once, possibly later: -1 for a looping clip, 0 for none.
    void GetLength(AnimationId animationId, std::function<void(float)> action);
    engine::Routine PreloadBattleAnimationsAsync();
    virtual engine::Routine PreloadAsync(std::vector<AnimationId> animationIds);
    virtual engine::Routine PreloadEffectShowAsync(std::vector<AnimationId> animationIds);
    virtual void PreloadEffectHide() {}

    engine::Animation* AnimationComponent() const { return _animationComponent.Get(); }
    const std::string& PlayingAnimationName() const { return _playingAnimationName; }

    static void Fields(engine::FieldTable<QlxAnimationBase>& t) { t.Field("Anims", &QlxAnimationBase::Anims); }

protected:
    void Awake() override;

private:
    std::shared_ptr<RAnimationClipLoader> LoadClip(const std::string& path,
                                                   std::function<void(std::shared_ptr<engine::AnimationClip>)> done);

    engine::Ref<engine::Animation> _animationComponent;
    std::string _playingAnimationName;
    // Loaded clips stay referenced for the object's life.
    std::vector<std::shared_ptr<RAnimationClipLoader>> _clipLoaders;
};
ENGINE_COMPONENT(QlxAnimationBase);

class QlxAnimation : public QlxAnimationBase {
public:
    engine::Routine PreloadAsync(std::vector<AnimationId> animationIds) override;
    engine::Routine PreloadEffectShowAsync(std::vector<AnimationId> animationIds) override;
    void PreloadEffectHide() override;

    static void Fields(engine::FieldTable<QlxAnimation>& t) {
        t.Field("Anims", static_cast<std::vector<AnimationClipAssetPath> QlxAnimation::*>(&QlxAnimation::Anims));
    }
};
ENGINE_COMPONENT(QlxAnimation);

class QlxAnimationNormal : public engine::Script {
public:
    float _delayTime = 0;

    void PlayAnimation();

    static void Fields(engine::FieldTable<QlxAnimationNormal>& t) {
        t.Field("_delayTime", &QlxAnimationNormal::_delayTime).Method("PlayAnimation", &QlxAnimationNormal::PlayAnimation);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
ENGINE_COMPONENT(QlxAnimationNormal);

// The actor controller's entry to a model's clips and their effects; every call accepts a
// missing component.
class AnimationUtils {
public:
    static std::string GetAnimationName(QlxAnimation* qlxAnimation, AnimationId animationId);
    static AnimationId GetAnimationType(const std::string& animationName);
    static bool PlayAnimation(QlxAnimation* qlxAnimation, const std::string& animationName, bool isPlayEffect);
    static bool PlayAnimation(QlxAnimation* qlxAnimation, AnimationId animationId, bool isPlayEffect);
    static void StopPlayAnimation(QlxAnimation* qlxAnimation, const std::string& animationName, bool isFadeOut);
    static void StopPlayAnimation(QlxAnimation* qlxAnimation, AnimationId animationId, bool isFadeOut);
    static void GetAnimationLength(QlxAnimation* qlxAnimation, const std::string& animationName,
                                   std::function<void(float)> action);
    static void GetAnimationLength(QlxAnimation* qlxAnimation, AnimationId animationId, std::function<void(float)> action);
    // Not for screen clips ("UI") nor close-ups ("ZhuiJi").
    static bool IsAnimationForBattle(const std::string& animationName);
};
