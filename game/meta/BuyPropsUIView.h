#pragma once
// The booster popup: one item sold for coins (3 of a booster, or 5 hearts), or one for a rewarded
// video, and lists the matching packs for real money. It opens for a booster tapped with none
// left (the button holds the level first) and for hearts when a level is to start without one;
// closing it resumes a held level and offers a pack in the gift-pack popup.
#include <cstdint>
#include <vector>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/level/models/GameItem.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/BuyToolItem.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class BuyPropsUIView : public MatchBaseUIView {
public:
    static constexpr int BoosterCost = 90, BoosterCount = 3;
    static constexpr int HeartCost = 60, HeartBuyCount = 5;
    static constexpr int PackSlots = 2;

    engine::Ref<EventTriggerListener> Quit, BuyButton, BuyButtonGreen, AdFreeNutton;
    engine::Ref<engine::Text> CostCoinText, CostCoinTextGreen, TitleText, InfoText;
    engine::Ref<engine::SceneObject> ImageContent, HeartContent;
    engine::Ref<engine::Image> IconImage, IconImageSmall;
    engine::Ref<engine::Text> HeartCountText, HeartInfoText, HeartTimeText;
    std::vector<engine::Ref<BuyToolItem>> items;

    GameItem Item = GameItem::NONE;
    int CostCount = 0;
    engine::Ref<engine::Transform> FlyEffectTrans;
    int BuyCount = BoosterCount;
    int HeartCount = 0;
    // A purchase or video of this show already led on: the popup is closing.
    bool HasBought = false;
    // A video of this show is on its way: the video button starts no second one.
    bool WaitingVideo = false;

    void InitAfterShow() override;
    void OnHide() override;
    void HeartTick(int heartvalue, std::int64_t lefttime);
    // One of the four boosters, whose popup holds the level.
    bool IsBooster() const;

    static void InjectFields(AutoUIInjectTable<BuyPropsUIView>& t) {
        using V = BuyPropsUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("TitleText", &V::TitleText, AutoUIInject::Path("Panel/Ribbon/TitleText"))
            .Field("ImageContent", &V::ImageContent, AutoUIInject::Path("Panel/ImageContent"))
            .Field("IconImage", &V::IconImage, AutoUIInject::Path("Panel/ImageContent/IconImage"))
            .Field("InfoText", &V::InfoText, AutoUIInject::Path("Panel/ImageContent/InfoText"))
            .Field("HeartContent", &V::HeartContent, AutoUIInject::Path("Panel/HeartContent"))
            .Field("HeartCountText", &V::HeartCountText, AutoUIInject::Path("Panel/HeartContent/HeartIcon/HeartCountText"))
            .Field("HeartTimeText", &V::HeartTimeText, AutoUIInject::Path("Panel/HeartContent/HeartTimeText"))
            .Field("HeartInfoText", &V::HeartInfoText, AutoUIInject::Path("Panel/HeartContent/HeartInfoText"))
            .Field("BuyButton", &V::BuyButton, AutoUIInject::Path("Panel/BuyButton"))
            .Field("IconImageSmall", &V::IconImageSmall, AutoUIInject::Path("Panel/BuyButton/IconImageSmall"))
            .Field("CostCoinText", &V::CostCoinText, AutoUIInject::Path("Panel/BuyButton/CostCoinText"))
            .Field("BuyButtonGreen", &V::BuyButtonGreen, AutoUIInject::Path("Panel/BuyButtonGreen"))
            .Field("CostCoinTextGreen", &V::CostCoinTextGreen, AutoUIInject::Path("Panel/BuyButtonGreen/CostCoinTextGreen"))
            .Field("AdFreeNutton", &V::AdFreeNutton, AutoUIInject::Path("Panel/AdFreeNutton"))
            .Field("items", &V::items, AutoUIInject::Range("Panel/Packs/BuyToolItem?", 1, PackSlots));
    }

protected:
    void OnDestroy() override;

private:
    void ListenHeartTick(bool listen);
    void FillPacks();
    bool _listensHeartTick = false;
};
AUTO_UI_INJECT(BuyPropsUIView);

class BuyPropsUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    BuyPropsUIView* View() const { return dynamic_cast<BuyPropsUIView*>(GetView()); }
    void BuyForCoins();
    void BuyForVideo();
    // Closing without a buy offers a pack in the gift-pack popup.
    void CloseAndOffer();
    static constexpr int ToolPackOffers = 2;
};
