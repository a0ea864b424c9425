/*
 * Takes effect objects from prefab pools and returns them there, keeping a list by resource path
 * in between. CreateAsync preloads the pool, spawns an object, silences and lists it, then hands
 * it to the caller, who places it and calls Play. Hiding runs through DestroyEffect, which either
 * unlists and returns the object at once or starts a fade whose end calls DestroyEffect again
 * without one. A fade switches particle looping off and remembers the old flags in _fading, so
 * they can be given back before the object is reused. EffectStats counts the requests per path on
 * the side.
 */
#include "game/presentation/EffectManager.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/assets/PrefabHelper.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/ui/effects/LifeTimeHelper.h"

// An existing child of that name is reused, so a second manager under the same transform shares
// the root. Without a rootTransform the new root is created with no parent.
EffectManager::EffectManager(engine::Transform* rootTransform) {
    engine::Transform* found = rootTransform ? rootTransform->Find(RootName) : nullptr;
    if (!found) {
        found = engine::SceneObject::Create(RootName)->GetTransform();
        if (rootTransform) found->SetParent(rootTransform, false);
    }
    _rootTransform = found;
}

engine::Routine EffectManager::PreloadAsync(std::string resourcePath) {
    ::PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager();
    if (!pools) co_return;
    co_await pools->PreloadAsync(resourcePath, nullptr, nullptr, nullptr, false, -1, PrefabPriority::Medium, nullptr);
}

// The action runs at most once. Each early exit leaves it uncalled, so a caller that waits for the
// object must also watch for the end of the routine.
engine::Routine EffectManager::CreateAsync(std::string resourcePath, CreateAction action) {
    if (!IsShowEffect) co_return;
    if (resourcePath.empty()) {
        LogManager::LogError("无效的特效路径");
        co_return;
    }
    engine::Transform* root = _rootTransform.Get();
    if (!root || !root->GetSceneObject()->ActiveSelf()) co_return;
    // Awaited first because GetPrefabPool below looks up the pool that this preload is meant to
    // have made. The pool manager is fetched again afterwards, since it may have changed during
    // the wait.
    co_await PreloadAsync(resourcePath);
    ::PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager();
    std::shared_ptr<PrefabPool> pool = pools ? pools->GetPrefabPool(resourcePath) : nullptr;
    if (!pool) {
        LogManager::LogError("没有生成过特效池", resourcePath);
        co_return;
    }
    EffectStats::Instance()->Stats(resourcePath);
    engine::Ref<engine::SceneObject> made;
    // Capturing the local by reference works because this routine stays suspended, with its frame
    // alive, until the spawn is over.
    co_await pool->SpawnAsync(false, nullptr, [&made](engine::SceneObject* copy) { made = copy; });
    if (!made) {
        LogManager::LogError("从池中生成特效失败", resourcePath);
        co_return;
    }
    engine::SceneObject* go = made.Get();
    PlayOrStopParticleSystem(go, false);
    _effects.emplace(resourcePath, made);
    // The path is stored on the object itself, so GetEffectResourcePath can find it later without
    // searching the list.
    if (auto* marker = SceneObjectHelper::TouchComponent<PrefabHelper>(go)) marker->ResourcePath = resourcePath;
    if (action) action(go);
}

void EffectManager::PlayOrStopParticleSystem(engine::SceneObject* effect, bool isPlay) {
    if (!engine::IsLive(effect)) return;
    if (auto* lifeTime = effect->GetComponent<LifeTimeHelper>()) {
        // A pooled object is never destroyed by its own timer.
        lifeTime->SetEndAction([] {});
        lifeTime->SetEnabled(isPlay);
    }
    SceneObjectHelper::SetActiveSilent(effect, isPlay);
    const engine::Vector3 scale = effect->GetTransform()->LocalScale();
    // The squared length is compared with the squared limit, so the limit is a length of 0.00001.
    // A smaller scale, such as zero, is logged and the call goes on.
    if (scale.sqrMagnitude() < 0.00001f * 0.00001f) LogManager::LogError(effect->Name(), " localScale = ", scale);
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        if (isPlay) particles->Play(true);
        else particles->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
    }
}

void EffectManager::HideEffect(engine::SceneObject* effect, bool isFadeOut) {
    if (!engine::IsLive(effect)) return;
    // The object goes back to its pool and is not destroyed. With a LifeTimeHelper the fade
    // request is dropped and the object goes back at once.
    DestroyEffect(effect, false, isFadeOut && !effect->GetComponent<LifeTimeHelper>());
}

void EffectManager::DestroyEffect(engine::SceneObject* effect, bool destroy, bool isFadeOut) {
    if (!engine::IsLive(effect)) return;
    DestroyEffect(effect, GetEffectResourcePath(effect), destroy, isFadeOut);
}

// With a fade this runs twice: the first pass starts the fade and returns with the object still
// active and listed, the second comes from the end action with isFadeOut false and does the
// removal.
void EffectManager::DestroyEffect(engine::SceneObject* effect, const std::string& resourcePath, bool destroy, bool isFadeOut) {
    if (!engine::IsLive(effect)) return;
    // Must come before a new fade reads the loop flags. Otherwise it would record the false values
    // set by the running fade as the originals, and looping would stay off in the pooled object.
    CancelFade(effect);
    if (isFadeOut) {
        // The object may be destroyed by other code during the fade, so a checked reference is
        // kept instead of the raw pointer.
        engine::Ref<engine::SceneObject> ref(effect);
        FadeOut(effect, [this, ref, resourcePath, destroy] {
            if (ref) DestroyEffect(ref.Get(), resourcePath, destroy, false);
        });
        return;
    }
    // Both path and object must match, because several live objects can be listed under one path.
    for (auto it = _effects.begin(); it != _effects.end();) {
        if (it->first == resourcePath && it->second.Get() == effect) it = _effects.erase(it);
        else ++it;
    }
    if (destroy) {
        SceneObjectHelper::Destroy(effect);
        return;
    }
    // Switched off before it enters the pool; if no pool is found the object is left inactive and
    // unlisted.
    PlayOrStopParticleSystem(effect, false);
    ::PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager();
    if (std::shared_ptr<PrefabPool> pool = pools ? pools->GetPrefabPool(resourcePath) : nullptr) {
        pool->Despawn(effect);
    } else {
        LogManager::LogError("没有生成过特效池", resourcePath);
    }
}

std::string EffectManager::FadeGroup(engine::SceneObject* effect) { return SceneObjectHelper::ToString(effect); }

void EffectManager::FadeOut(engine::SceneObject* effect, std::function<void()> endAction) {
    // An inactive effect counts as hidden already, so a repeated hide never gives it back twice.
    if (!engine::IsLive(effect) || !effect->ActiveSelf()) return;
    ParticleLoops loops;
    float duration = 0;
    for (engine::ParticleSystem* p : effect->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        loops.emplace_back(p, p->loop);
        p->loop = false;
        duration = std::max(duration, p->duration);
    }
    // The longest system decides: durations of 2 and 3.5 seconds with bfb at 1 give a wait of 3.5
    // seconds.
    duration *= bfb;
    // With no particle systems, or with bfb at 0, there is nothing to wait for, so the end action
    // runs before this call returns.
    if (duration <= 0) {
        ResetLoop(loops);
        if (endAction) endAction();
        return;
    }
    const std::string group = FadeGroup(effect);
    ::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks) {
        ResetLoop(loops);
        if (endAction) endAction();
        return;
    }
    tasks->StopGroup(group);
    // The id is captured instead of the object, so the delayed action can find and drop its entry
    // even when the object is gone.
    const std::int32_t id = effect->InstanceId();
    _fading[id] = loops;
    tasks->DelayAction(
        [this, id, endAction = std::move(endAction)] {
            auto it = _fading.find(id);
            if (it != _fading.end()) {
                // Flags go back before endAction, because that action may hand the object to its
                // pool, from where it can be spawned again.
                ResetLoop(it->second);
                _fading.erase(it);
            }
            if (endAction) endAction();
        },
        duration, group);
}

void EffectManager::CancelFade(engine::SceneObject* effect) {
    if (::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager()) tasks->StopGroup(FadeGroup(effect));
    // A cancelled fade would otherwise send the object back to its pool with looping off.
    auto it = _fading.find(effect->InstanceId());
    if (it == _fading.end()) return;
    ResetLoop(it->second);
    _fading.erase(it);
}

bool EffectManager::IsFading(engine::SceneObject* effect) const {
    return engine::IsLive(effect) && _fading.count(effect->InstanceId()) > 0;
}

void EffectManager::ResetLoop(const ParticleLoops& particleSystems) {
    for (const auto& [system, loop] : particleSystems)
        if (system) system->loop = loop;
}

// The marker is preferred; the list search is a linear fallback. The result is empty for a dead
// object or one found in neither place.
std::string EffectManager::GetEffectResourcePath(engine::SceneObject* effect) const {
    if (!engine::IsLive(effect)) return {};
    if (auto* marker = effect->GetComponent<PrefabHelper>()) return marker->ResourcePath;
    for (const auto& [path, go] : _effects)
        if (go.Get() == effect) return path;
    return {};
}

bool EffectManager::IsActive(engine::SceneObject* effect) { return engine::IsLive(effect) && effect->ActiveSelf(); }

void EffectManager::Clear() {
    EffectStats::Instance()->Clear();
    // DestroyEffect erases from _effects, which would invalidate an iterator over it, so the
    // objects are copied out first. Running fades are cancelled on the way.
    std::vector<engine::Ref<engine::SceneObject>> listed;
    for (const auto& [path, go] : _effects) listed.push_back(go);
    for (const auto& go : listed)
        if (go) DestroyEffect(go.Get(), false, false);
    // Drops the entries whose objects were already gone and were therefore skipped above.
    _effects.clear();
}

EffectStats::SingleEffect::SingleEffect(std::string name, int count)
    : EffectName(std::move(name)), EffectCount(count), EffectTime(engine::Time::UnscaledSeconds()) {}

void EffectStats::SingleEffect::AddCount() {
    ++EffectCount;
    LastTime = engine::Time::UnscaledSeconds();
}

void EffectStats::Stats(const std::string& resourcePath) {
    for (SingleEffect& e : _singleEffects) {
        if (e.EffectName == resourcePath) {
            e.AddCount();
            return;
        }
    }
    SingleEffect e(resourcePath, 1);
    // First and latest time start equal, so a path spawned once prints a time of 0.
    e.LastTime = e.EffectTime;
    _singleEffects.push_back(std::move(e));
}

int EffectStats::CompareFun(const SingleEffect* a, const SingleEffect* b) {
    if (!a && !b) return 0;
    if (!a) return 1;
    if (!b) return -1;
    if (a->EffectCount == b->EffectCount) return 0;
    return a->EffectCount > b->EffectCount ? -1 : 1;
}

void EffectStats::Print() {
    // Reorders the stored records themselves, not a copy. Equal counts compare as 0 both ways, so
    // the stable sort leaves them in their present order.
    std::stable_sort(_singleEffects.begin(), _singleEffects.end(),
                     [](const SingleEffect& a, const SingleEffect& b) { return CompareFun(&a, &b) < 0; });
    std::string text = "EffectStats:\n";
    int all = 0;
    for (const SingleEffect& e : _singleEffects) {
        text += StringUtils::LinkText("Name:", e.EffectName, ",Count:", e.EffectCount, ",Time:",
                                      (e.LastTime - e.EffectTime) / static_cast<float>(e.EffectCount), ";\n");
        all += e.EffectCount;
    }
    text += StringUtils::LinkText("All:", all, ", Num:", static_cast<int>(_singleEffects.size()), "\n");
    LogManager::Log(text);
}
