#pragma once
// The item popup: a full pack of one booster for real money, offered during a level when the
// last of that booster was used. It holds the level while it shows; its buy button closes it
// and hands the gift row to the shop service, whose answer grants the pack.
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/meta/widgets/SceneObjectPool.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TableTemplateShopgift;

class BuyItemUIView : public UIView {
public:
    engine::Ref<EventTriggerListener> Quit, closeBtn, buyBtn;
    engine::Ref<engine::Text> titleTxt, buyBtnTxt;
    engine::Ref<SceneObjectPool> itemPool;
    TableTemplateShopgift* config = nullptr;
    // This show holds the level behind it.
    bool HoldsLevel = false;

    // Parameter 0: the gift row.
    void InitAfterShow() override;
    void OnHide() override;

    static void InjectFields(AutoUIInjectTable<BuyItemUIView>& t) {
        using V = BuyItemUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Quit"))
            .Field("closeBtn", &V::closeBtn, AutoUIInject::Path("Panel/closeBtn"))
            .Field("titleTxt", &V::titleTxt, AutoUIInject::Path("Panel/Ribbon/Title"))
            .Field("itemPool", &V::itemPool, AutoUIInject::Path("Panel/Items"))
            .Field("buyBtn", &V::buyBtn, AutoUIInject::Path("Panel/buyBtn"))
            .Field("buyBtnTxt", &V::buyBtnTxt, AutoUIInject::Path("Panel/buyBtn/Text"));
    }
};
AUTO_UI_INJECT(BuyItemUIView);

class BuyItemUIMediator : public UIMediator {
public:
    void OnRegister() override;

private:
    BuyItemUIView* View() const { return dynamic_cast<BuyItemUIView*>(GetView()); }
};
