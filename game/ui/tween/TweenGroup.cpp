/*
 * Plays and stops the Tween components below one object as a single effect and works out how long
 * that effect lasts. Init collects the children once, and Play and GetUIActorsFromType call it
 * themselves, so no separate set-up call is needed. The collected list holds references that may
 * have gone empty, so each use checks them again.
 */
#include "game/ui/tween/TweenGroup.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/StringUtils.h"

// A type set in code wins; otherwise the authored string decides, with Default as the fallback.
UIActorGroupType TweenGroup::GetUiActorGroupType() const {
    if (_uiActorGroupType != UIActorGroupType::Default) return _uiActorGroupType;
    return StringUtils::ToEnum(_widgetActorGroupTypeString, UIActorGroupType::Default);
}

void TweenGroup::SetUiActorGroupType(UIActorGroupType type) {
    _uiActorGroupType = type;
    _widgetActorGroupTypeString = StringUtils::LinkText(type);
}

// The presence of _tweens marks the work as done, so children added later are not picked up.
void TweenGroup::Init() {
    if (_tweens) return;
    _tweens.emplace();
    for (Tween* t : GetSceneObject()->GetComponentsInChildren<Tween>(true)) _tweens->emplace_back(t);
    TimeInSeconds = 0;
    // Every child stays collected; only the length scan ends at a looping one.
    for (const auto& t : *_tweens) {
        if (!t) continue;
        if (t->TweenData.IsLoop) {
            _isLoop = true;
            // -1 stands for endless. Otherwise the longest child counts: lengths of 1.5 and 4.5
            // give 4.5.
            TimeInSeconds = -1;
            break;
        }
        TimeInSeconds = std::max(TimeInSeconds, t->TotalTime());
    }
}

void TweenGroup::Play(bool isReverse) {
    Init();
    const auto children = *_tweens;  // a play may change the hierarchy
    for (const auto& ref : children) {
        Tween* t = ref.Get();
        // Also skips children under an inactive parent, which the tween's own ActiveSelf test
        // would let through.
        if (!t || !t->GetSceneObject()->ActiveInHierarchy()) continue;
        if (isReverse) t->PerformReverseActing();
        else t->PerformActing();
    }
}

void TweenGroup::StopPlay() {
    // Nothing was collected yet, so this group has started nothing.
    if (!_tweens) return;
    engine::Log::Warning("TweenGroup StopPlay Called" + UIDynamicEffectName);
    const auto children = *_tweens;
    for (const auto& ref : children) {
        Tween* t = ref.Get();
        if (t && t->GetSceneObject()->ActiveInHierarchy()) t->KillActing();
    }
}

std::optional<std::vector<Tween*>> TweenGroup::GetUIActorsFromType(ActingType type) {
    // Collected here too, so an effect can prepare its tweens before the group's first play.
    Init();
    // No tweens at all gives nullopt, whereas tweens of other kinds only give an empty list.
    if (_tweens->empty()) return std::nullopt;
    std::vector<Tween*> out;
    for (const auto& ref : *_tweens)
        if (Tween* t = ref.Get(); t && t->GetActingType() == type) out.push_back(t);
    return out;
}

std::string TweenGroup::ToString() const { return SceneObjectHelper::ToString(GetSceneObject()); }

// The collected list is left out, so a copy gathers its own children on first use.
void TweenGroup::CopyFrom(const TweenGroup& o, const engine::CloneMap&) {
    TimeInSeconds = o.TimeInSeconds;
    UIDynamicEffectName = o.UIDynamicEffectName;
    _widgetActorGroupTypeString = o._widgetActorGroupTypeString;
    _uiActorGroupType = o._uiActorGroupType;
}
