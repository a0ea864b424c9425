#pragma once
// Plays and stops the Tween components below one object together: the view of a UI effect and
// of a screen's actor groups.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "game/ui/tween/TweenBase.h"
#include "game/ui/tween/UIActorGroupType.h"

class TweenGroup : public engine::Script {
public:
    float TimeInSeconds = 0;
    // The member name of the UI effect that plays the group.
    std::string UIDynamicEffectName;

    UIActorGroupType GetUiActorGroupType() const;
    void SetUiActorGroupType(UIActorGroupType type);

    // Collects the Tween children once: the group's length is the longest child's total time,
    // -1 when a child loops.
    void Init();
    void Play(bool isReverse);
    void StopPlay();
    // The collected children of that acting type, in collection order; none when the group has
    // no children.
    std::optional<std::vector<Tween*>> GetUIActorsFromType(ActingType type);
    bool IsLoop() const { return _isLoop; }
    std::string ToString() const;

    void CopyFrom(const TweenGroup& original, const engine::CloneMap& map);
    static void Fields(engine::FieldTable<TweenGroup>& t) {
        t.Field("_widgetActorGroupTypeString", &TweenGroup::_widgetActorGroupTypeString)
            .Field("TimeInSeconds", &TweenGroup::TimeInSeconds)
            .Field("UIDynamicEffectName", &TweenGroup::UIDynamicEffectName);
    }

private:
    std::string _widgetActorGroupTypeString = "Default";
    UIActorGroupType _uiActorGroupType = UIActorGroupType::Default;
    std::optional<std::vector<engine::Ref<Tween>>> _tweens;
    bool _isLoop = false;
};
ENGINE_COMPONENT(TweenGroup);
