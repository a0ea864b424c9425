#pragma once
// What the meta screens share: opening and closing screens through the UI signals, whether a
// screen is built at all (its view type is registered), sounds, and showing widgets.
#include <any>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/data/language/LanguageType.h"
#include "game/data/tables/TableEnums.h"
#include "game/ui/UIDefine.h"

class EventTriggerListener;
class UIView;

class MetaScreens {
public:
    static void Open(UIDefine::Name name, std::vector<std::any> params = {});
    static void Close(UIDefine::Name name);
    static void PlaySound(AudioId id);
    // A button that is not interactable takes no clicks.
    static void SetInteractable(const engine::Ref<EventTriggerListener>& button, bool interactable);

    static void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text);
    // The labels of a screen's template, by child path, in the player's language.
    static void SetTexts(const UIView& view, std::initializer_list<std::pair<const char*, LanguageId>> labels);

    // A component of the child at a "/" separated path below root; null when either is missing.
    template <class C>
    static C* ChildComponent(engine::Transform* root, const char* path) {
        engine::Transform* child = root ? root->Find(path) : nullptr;
        return child ? child->GetComponent<C>() : nullptr;
    }

    template <class C>
    static void SetShown(const engine::Ref<C>& c, bool shown) {
        if (!c) return;
        if constexpr (std::is_same_v<C, engine::SceneObject>) {
            c->SetActive(shown);
        } else {
            c->GetSceneObject()->SetActive(shown);
        }
    }
};
