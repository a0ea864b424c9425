/*
 * Drives effect objects from the components' Update and passes play, stop and preload calls on to
 * them. An object that is busy can be played again through a deep copy, and _sequencesTemp holds
 * such copies until Update finds them finished. NormalEffectComponent ticks its configured objects
 * every time and the copies besides, whereas AnimationEffectComponent ticks only what is in its
 * list, so objects enter it through GetNewEffectObject. NormalEffectArrayComponent has no effects
 * of its own and forwards to a group of NormalEffectComponents.
 */
#include "game/presentation/EffectComponents.h"

#include <algorithm>

#include "engine/Time.h"

// ---- NormalEffectComponent

void NormalEffectComponent::Awake() {
    for (const auto& o : EffectObjects)
        if (o) o->SetTransform(GetTransform());
}

void NormalEffectComponent::Update() {
    const float dt = engine::Time::DeltaTime();
    // Walks a copy of the list, so a Tick that leads to a change of EffectObjects cannot
    // invalidate the loop.
    for (const auto& o : std::vector<std::shared_ptr<NormalEffectObject>>(EffectObjects))
        if (o) o->Tick(dt);
    // Runs backwards so that an erase shifts only entries already visited: with A, B, C and B
    // finished, C slides into slot 1 and A at 0 is next. The test before the decrement also keeps
    // the unsigned index right for an empty list.
    for (std::size_t i = _sequencesTemp.size(); i-- > 0;) {
        std::shared_ptr<NormalEffectObject> copy = _sequencesTemp[i];
        if (copy->IsPlaying()) copy->Tick(dt);
        else _sequencesTemp.erase(_sequencesTemp.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void NormalEffectComponent::PlayAll() {
    for (const auto& o : EffectObjects)
        if (o) o->OnEnable();
}

void NormalEffectComponent::DelayPlay(float delay, int index) { StartRoutine(SynDelayPlay(delay, index)); }

engine::Routine NormalEffectComponent::SynDelayPlay(float delay, int index) {
    co_await engine::WaitForSeconds{delay};
    // The index is checked after the delay, against the list as it is by then.
    Play(index);
}

void NormalEffectComponent::Play(int index) {
    if (Has(index)) EffectObjects[index]->Play(GetTransform());
}

void NormalEffectComponent::Play(bool retainPlaying, int index) {
    if (retainPlaying) {
        if (!Has(index)) return;
        // While the original is playing, two more calls add two copies. Once it has finished, the
        // original itself is used again through Play below.
        if (EffectObjects[index]->IsPlaying()) {
            auto copy = std::static_pointer_cast<NormalEffectObject>(EffectObjects[index]->DeepCopy());
            copy->Play(GetTransform());
            _sequencesTemp.push_back(std::move(copy));
            return;
        }
    }
    Play(index);
}

void NormalEffectComponent::Stop(int index) {
    if (Has(index)) EffectObjects[index]->Stop(true);
}

void NormalEffectComponent::StopAll() {
    for (const auto& o : EffectObjects)
        if (o) o->Stop(true);
}

engine::Routine NormalEffectComponent::PreloadAsync() {
    // The routine keeps its own list, so the objects stay alive and the loop stays valid if
    // EffectObjects changes during a wait. They load one after another.
    const auto objects = EffectObjects;
    for (const auto& o : objects)
        if (o) co_await o->PreloadAsync();
}

// ---- NormalEffectArrayComponent

void NormalEffectArrayComponent::OnEnable() {
    // Removes a start still pending from an earlier enable, so that only one is ever waiting.
    StopRoutine("SyncOnEnable");
    StartRoutine(SyncOnEnable(), "SyncOnEnable");
}

engine::Routine NormalEffectArrayComponent::SyncOnEnable() {
    if (EffectObjects.empty()) co_return;
    co_await engine::NextFrame{};
    Play();
}

void NormalEffectArrayComponent::OnDisable() {
    // The pending start is cancelled first; otherwise effects could begin after the group was
    // disabled.
    StopRoutine("SyncOnEnable");
    for (const auto& c : EffectObjects)
        if (c) c->StopAll();
}

void NormalEffectArrayComponent::Play() {
    for (const auto& c : EffectObjects)
        if (c) c->PlayAll();
}

engine::Routine NormalEffectArrayComponent::PreloadAsync() {
    // The copied handles do not keep the components alive, so each is tested when its turn comes,
    // after the earlier waits.
    const auto components = EffectObjects;
    for (const auto& c : components)
        if (c) co_await c->PreloadAsync();
}

// ---- AnimationEffectComponent

void AnimationEffectComponent::Update() {
    const float dt = engine::Time::DeltaTime();
    for (std::size_t i = _sequencesTemp.size(); i-- > 0;) {
        std::shared_ptr<AnimationEffectObject> o = _sequencesTemp[i];
        if (o->IsPlaying()) o->Tick(dt);
        else _sequencesTemp.erase(_sequencesTemp.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::shared_ptr<AnimationEffectObject> AnimationEffectComponent::GetNewEffectObject(const std::string& effectName) {
    std::shared_ptr<AnimationEffectObject> chosen;
    // The loop runs on after a match, so among objects of the same name the last one wins.
    for (const auto& o : _effectObjects)
        if (o && o->Equals(effectName)) chosen = o;
    if (!chosen) return nullptr;
    if (chosen->IsPlaying()) chosen = std::static_pointer_cast<AnimationEffectObject>(chosen->DeepCopy());
    // Stopped and played again in one frame, it is listed already: listed twice it would tick
    // twice a frame.
    if (std::find(_sequencesTemp.begin(), _sequencesTemp.end(), chosen) == _sequencesTemp.end()) _sequencesTemp.push_back(chosen);
    // It is listed but not yet started: the caller must play it before the next Update, which
    // drops entries that are not playing.
    return chosen;
}

bool AnimationEffectComponent::PlayEffect(const std::string& effectName, float) {
    std::shared_ptr<AnimationEffectObject> o = GetNewEffectObject(effectName);
    if (!o) return false;
    o->Play(GetTransform());
    return true;
}

void AnimationEffectComponent::StopEffect(const std::string& effectName, bool isFadeOut) {
    if (effectName.empty()) return;
    for (const auto& o : _sequencesTemp) {
        // Only the first listed match is stopped, so a copy further back plays on. Objects without
        // the flag are left to end by themselves. The entry stays in the list, and Update keeps
        // ticking it until it no longer plays.
        if (o->IsAnimationEndPlayEffect && o->Equals(effectName)) {
            o->Stop(isFadeOut);
            return;
        }
    }
}

void AnimationEffectComponent::StopAll(bool isFadeOut) {
    for (std::size_t i = _sequencesTemp.size(); i-- > 0;) _sequencesTemp[i]->Stop(isFadeOut);
    // Unlike after StopEffect, the objects leave the list at once and get no further Tick from
    // here, even when stopped with a fade.
    _sequencesTemp.clear();
}

engine::Routine AnimationEffectComponent::PreloadAsync(std::vector<std::string> animationNames) {
    const auto objects = _effectObjects;
    for (const auto& o : objects) {
        if (!o) continue;
        const std::string type = o->AnimationType();
        // An empty list of names means no filter here.
        if (!animationNames.empty() && std::find(animationNames.begin(), animationNames.end(), type) == animationNames.end())
            continue;
        co_await o->PreloadAsync();
    }
}

engine::Routine AnimationEffectComponent::PreloadShowEffectsAsync(std::vector<std::string> animationNames) {
    const auto objects = _effectObjects;
    for (const auto& o : objects) {
        if (!o) continue;
        const std::string type = o->AnimationType();
        // Here an empty list of names selects nothing, in contrast to PreloadAsync.
        if (std::find(animationNames.begin(), animationNames.end(), type) == animationNames.end()) continue;
        co_await o->PreloadShowAsync();
    }
}

void AnimationEffectComponent::PreloadHideEffects() {
    for (const auto& o : _effectObjects)
        if (o) o->PreloadHide();
}
