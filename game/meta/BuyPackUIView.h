#pragma once
// The gift pack: one gift row for sale in one of two page layouts. Home opens the two
// special-offer packs of the period (with their countdown; the end of the period closes the
// popup); the booster popup opens a tool pack or the heart pack when it closes without a buy.
// A booster pack shown over a level holds the level while it shows.
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/meta/TemplateCells.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TableTemplateShopgift;

class BuyPackUIView : public UIView {
public:
    static constexpr int SaleOff = 300;

    engine::Ref<EventTriggerListener> Quit, bg1CloseBtn, bg2CloseBtn, buyBtn;
    engine::Ref<engine::SceneObject> bg1, bg2, rewardCell;
    engine::Ref<engine::Text> bg1TitleTxt, bg2TitleTxt, bg1TimeTxt, bg2TimeTxt, buyBtnTxt, originalTxt, saleTxt;
    TemplateCells itemPool;
    TableTemplateShopgift* config = nullptr;
    int page = 1;
    std::string countDownKey;
    std::int64_t _time = 0;
    // This show holds the level behind it.
    bool HoldsLevel = false;

    void InitAfterShow() override;
    void OnHide() override;
    void RefreshTime(int seconds);
    void StopTime();
    // The close buttons: a heart pack declined over a level leaves the level for Home.
    void CloseHandler();

    static void InjectFields(AutoUIInjectTable<BuyPackUIView>& t) {
        using V = BuyPackUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Quit"))
            .Field("bg1", &V::bg1, AutoUIInject::Path("Panel/Bg1"))
            .Field("bg2", &V::bg2, AutoUIInject::Path("Panel/Bg2"))
            .Field("bg1CloseBtn", &V::bg1CloseBtn, AutoUIInject::Path("Panel/Bg1/Close"))
            .Field("bg2CloseBtn", &V::bg2CloseBtn, AutoUIInject::Path("Panel/Bg2/Close"))
            .Field("bg1TitleTxt", &V::bg1TitleTxt, AutoUIInject::Path("Panel/Bg1/Band/Title"))
            .Field("bg2TitleTxt", &V::bg2TitleTxt, AutoUIInject::Path("Panel/Bg2/Band/Title"))
            .Field("bg1TimeTxt", &V::bg1TimeTxt, AutoUIInject::Path("Panel/Bg1/TimeBox/TimeText"))
            .Field("bg2TimeTxt", &V::bg2TimeTxt, AutoUIInject::Path("Panel/Bg2/TimeBox/TimeText"))
            .Field("rewardCell", &V::rewardCell, AutoUIInject::Path("Panel/Rewards/RewardCell"))
            .Field("buyBtn", &V::buyBtn, AutoUIInject::Path("Panel/BuyBtn"))
            .Field("buyBtnTxt", &V::buyBtnTxt, AutoUIInject::Path("Panel/BuyBtn/Text"))
            .Field("originalTxt", &V::originalTxt, AutoUIInject::Path("Panel/OriginalText"))
            .Field("saleTxt", &V::saleTxt, AutoUIInject::Path("Panel/SaleBox/SaleText"));
    }

protected:
    void OnDestroy() override;

private:
    // A tool pack or the four-booster pack shown while the level screen is the current one.
    bool IsLevelOffer() const;
};
AUTO_UI_INJECT(BuyPackUIView);

class BuyPackUIMediator : public UIMediator {
public:
    void OnRegister() override;

private:
    BuyPackUIView* View() const { return dynamic_cast<BuyPackUIView*>(GetView()); }
};
