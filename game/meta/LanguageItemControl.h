#pragma once
// One entry of the language list: the language's own name, a mark while it is the chosen one,
// and a tap that reports the entry to the list.
#include <functional>
#include <memory>

#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/data/remote/BaseTableVO.h"
#include "game/ui/widgets/EventTriggerListener.h"

class LanguageItemControl : public engine::Script {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::SceneObject> selectMark;
    engine::Ref<EventTriggerListener> button;

    // Fills the entry from its row and selects it when the row is the player's language.
    void SetData(std::shared_ptr<LanguageItemVO> row, std::function<void(LanguageItemControl*)> onClick);
    void Selected(bool selected);
    bool Selected() const { return _selected; }
    const std::shared_ptr<LanguageItemVO>& Data() const { return _data; }

    static void Fields(engine::FieldTable<LanguageItemControl>& t) {
        t.Field("nameText", &LanguageItemControl::nameText)
            .Field("selectMark", &LanguageItemControl::selectMark)
            .Field("button", &LanguageItemControl::button);
    }

protected:
    void OnDestroy() override;

private:
    void OnClick(engine::SceneObject*, engine::PointerEventData&);

    std::shared_ptr<LanguageItemVO> _data;
    std::function<void(LanguageItemControl*)> _onClick;
    bool _selected = false;
    bool _listens = false;
};
ENGINE_COMPONENT(LanguageItemControl);
