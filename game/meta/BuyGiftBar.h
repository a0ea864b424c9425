#pragma once
// An offer bar placed in other screens (level complete, the star claim): either the special offer
// with ad removal, or one of the two special-offer packs of the period. It refreshes itself each
// time it is enabled, and after the purchase of what it shows it hides itself or shows the other
// pack. The object holding it stays active; `root`, its "Root" child, is what shows or hides.
// Its parts are found by name under Root: "Title", "BuyBtn" with "Text", the fixed coin cell
// "Rewards/Coin", the pool template "Rewards/RewardCell" and the fixed cells under "Items".
#include <any>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/meta/TemplateCells.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TableTemplateShop;
class TableTemplateShopgift;

class BuyGiftBar : public engine::Script {
public:
    enum class GiftType : int { SpecialAD = 0, Gift = 1 };

    std::vector<engine::Ref<engine::SceneObject>> items;
    engine::Ref<EventTriggerListener> buyBtn;
    engine::Ref<engine::Text> buyBtnTxt, titleTxt;
    engine::Ref<engine::SceneObject> coinItem, root;
    GiftType giftType = GiftType::SpecialAD;
    TableTemplateShop* shopConfig = nullptr;
    TableTemplateShopgift* shopGiftConfig = nullptr;
    TemplateCells itemPool;
    TableTemplateShop* buyCompleted = nullptr;

    bool IsShowing() const { return _isShowing; }
    // Decides what the bar offers now, and shows or hides it.
    void Init();
    void SetAcitve(bool active);
    void OnBuyClick();

    static void Fields(engine::FieldTable<BuyGiftBar>& t) { t.Field("giftType", &BuyGiftBar::giftType); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BindChildren();
    void InitGift();
    void InitSpecialAD();
    void BuildGiftRewards();
    void OnBuyCompleted(const std::any& payload);
    void Listen(bool on);
    bool _bound = false;
    bool _isShowing = false;
    bool _listening = false;
};
ENGINE_COMPONENT(BuyGiftBar);
