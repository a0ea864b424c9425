#pragma once
// A button that opens a screen by name (the shop and piggy-bank entries of Home). The shop and
// offer screens count the tap as a buy click; the leaderboard entry shows the games service's
// board instead of a screen.
#include <string>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "game/ui/UIDefine.h"
#include "game/ui/widgets/EventTriggerListener.h"

class ButtonOpenUI : public engine::Script {
public:
    UIDefine::Name uiName = UIDefine::Name::Home;
    engine::Ref<EventTriggerListener> btn;
    std::string ShopSource;

    void OnClick();

    static void Fields(engine::FieldTable<ButtonOpenUI>& t) {
        t.Field("uiName", &ButtonOpenUI::uiName).Field("btn", &ButtonOpenUI::btn).Field("ShopSource", &ButtonOpenUI::ShopSource);
    }

protected:
    void Start() override;
};
ENGINE_COMPONENT(ButtonOpenUI);
