/*
 * Declares the popup's view, which holds the injected controls and the row on sale, and its
 * mediator, which handles the clicks and the purchase result.
 */
#pragma once
// The special offer: the ad-removal row that also gives coins and boosters. Home opens it from
// its button and its popup chain; any completed purchase closes it.
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/TemplateCells.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TableTemplateShop;

class SpecialOfferUIView : public MatchBaseUIView {
public:
    // Put into the localized sale text as its format argument; it does not affect the price.
    static constexpr int SaleOff = 300;

    engine::Ref<EventTriggerListener> Quit, buyBtn;
    engine::Ref<engine::Text> buyBtnTxt, saleTxt;
    engine::Ref<engine::SceneObject> rewardCell;
    TemplateCells itemPool;
    // The row on sale, not owned here. Null before the first show or when the table has no such
    // row.
    TableTemplateShop* config = nullptr;

    void InitAfterShow() override;
    void OnHide() override;

    static void InjectFields(AutoUIInjectTable<SpecialOfferUIView>& t) {
        using V = SpecialOfferUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("buyBtn", &V::buyBtn, AutoUIInject::Path("Panel/BuyBtn"))
            .Field("buyBtnTxt", &V::buyBtnTxt, AutoUIInject::Path("Panel/BuyBtn/Text"))
            .Field("saleTxt", &V::saleTxt, AutoUIInject::Path("Panel/SaleBox/SaleText"))
            .Field("rewardCell", &V::rewardCell, AutoUIInject::Path("Panel/Rewards/RewardCell"));
    }
};
AUTO_UI_INJECT(SpecialOfferUIView);

class SpecialOfferUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    // Null when the mediator has no view or one of another type, so callers check before use.
    SpecialOfferUIView* View() const { return dynamic_cast<SpecialOfferUIView*>(GetView()); }
    void OnBuyCompleted(TableTemplateShop* row, bool ok);
};
