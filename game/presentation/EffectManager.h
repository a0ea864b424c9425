#pragma once
// Owns every effect object: spawns them from the general pool manager's pools, lists them by
// resource path, switches them and their particles on and off, hides them (with a fade-out on
// the task queue when asked) and gives them back to their pools; Clear gives all of them back
// at a scene change. The scene-service hub makes the one manager, under its own transform.
//
// An object handed to a creation callback is inactive, listed and silent; the caller places it
// and calls Play.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/Singleton.h"

class EffectManager {
public:
    static constexpr const char* RootName = "EffectRoot";
    // Times the longest particle duration: the fade-out time.
    static inline float bfb = 1;

    using CreateAction = std::function<void(engine::SceneObject*)>;
    using ParticleLoops = std::vector<std::pair<engine::Ref<engine::ParticleSystem>, bool>>;

    // The root is the child "EffectRoot" of rootTransform, made when there is none.
    explicit EffectManager(engine::Transform* rootTransform);

    engine::Transform* RootTransform() const { return _rootTransform.Get(); }
    void SetRootTransform(engine::Transform* root) { _rootTransform = root; }
    // While false no effect object is made.
    bool IsShowEffect = true;

    // Ends with action(object) for one new object, or without a call when none could be made.
    engine::Routine CreateAsync(std::string resourcePath, CreateAction action);
    // The pool of the path made and its template loaded.
    engine::Routine PreloadAsync(std::string resourcePath);

    void Play(engine::SceneObject* effect) { PlayOrStopParticleSystem(effect, true); }
    // An object with a lifetime helper is never faded.
    void HideEffect(engine::SceneObject* effect, bool isFadeOut);
    void DestroyEffect(engine::SceneObject* effect, bool destroy, bool isFadeOut);
    void DestroyEffect(engine::SceneObject* effect, const std::string& resourcePath, bool destroy, bool isFadeOut);
    // Looping off for the object's particle systems (those of active objects); endAction once the
    // longest has had time to end, with the loop flags given back first.
    void FadeOut(engine::SceneObject* effect, std::function<void()> endAction);
    static void ResetLoop(const ParticleLoops& particleSystems);
    void PlayOrStopParticleSystem(engine::SceneObject* effect, bool isPlay);

    std::string GetEffectResourcePath(engine::SceneObject* effect) const;
    static bool IsActive(engine::SceneObject* effect);
    // Every listed object switched off and given back, without fade.
    void Clear();

    // Listed objects, a path once per listing.
    const std::multimap<std::string, engine::Ref<engine::SceneObject>>& Effects() const { return _effects; }
    bool IsFading(engine::SceneObject* effect) const;

private:
    static std::string FadeGroup(engine::SceneObject* effect);
    // A pending fade of the object cancelled, its particles' loop flags given back.
    void CancelFade(engine::SceneObject* effect);

    engine::Ref<engine::Transform> _rootTransform;
    std::multimap<std::string, engine::Ref<engine::SceneObject>> _effects;
    // Instance id of a fading object to the loop flags its fade took.
    std::map<std::int32_t, ParticleLoops> _fading;
};

// Spawn counts per resource path, for diagnostics.
class EffectStats : public Singleton<EffectStats> {
public:
    struct SingleEffect {
        std::string EffectName;
        int EffectCount = 0;
        float EffectTime = 0;  // unscaled seconds at the first spawn
        float LastTime = 0;    // and at the latest
        SingleEffect(std::string name, int count);
        void AddCount();
    };

    void Stats(const std::string& resourcePath);
    // The records by count, largest first, with the average interval between spawns.
    void Print();
    // Below 0 when a sorts first: the larger count first, equal counts equal, a null record
    // after any record.
    static int CompareFun(const SingleEffect* a, const SingleEffect* b);
    void Clear() { _singleEffects.clear(); }
    const std::vector<SingleEffect>& SingleEffects() const { return _singleEffects; }

private:
    std::vector<SingleEffect> _singleEffects;
};
