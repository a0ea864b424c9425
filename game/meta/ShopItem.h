#pragma once
// The cells of the shop list. A cell shows one shop row (coin packs, the free coins with their
// timer, the coin video, ad removal, bundles) or one gift row (booster packs, infinite hearts,
// the two special-offer packs of the period), with its reward lines, its price and its buy or
// video button. ShopRes, placed once in the shop template, holds the looks the cells take.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RecordFields.h"
#include "engine/SceneObject.h"
#include "engine/Component.h"
#include "engine/Text.h"
#include "game/level/models/ItemReward.h"
#include "game/meta/TemplateCells.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TableTemplateShop;
class TableTemplateShopgift;

// One look of a cell: its background, the panel behind each reward line, the title's outline.
struct ShopItemData {
    engine::Color32 bg{255, 255, 255, 235};
    engine::Color32 panelBg{240, 244, 247, 255};
    engine::Color32 color{36, 50, 63, 255};

    static void RecordFields(engine::RecordTable<ShopItemData>& t) {
        t.Field("bg", &ShopItemData::bg).Field("panelBg", &ShopItemData::panelBg).Field("color", &ShopItemData::color);
    }
};

class ShopRes : public engine::Script {
public:
    // Sprite names of the icon atlas.
    std::vector<std::string> icons;
    std::vector<ShopItemData> itemDatas;
    static inline engine::Ref<ShopRes> res;

    static void Fields(engine::FieldTable<ShopRes>& t) { t.Field("icons", &ShopRes::icons).Field("itemDatas", &ShopRes::itemDatas); }

protected:
    void Awake() override { res = this; }
};
ENGINE_COMPONENT(ShopRes);

class ShopItem : public engine::Script {
public:
    std::string countDownKey;
    TableTemplateShop* config = nullptr;
    TemplateCells itemPool;
    engine::Ref<engine::Text> timeTxt, buyBtnTxt, buyBtnTxtGray, saleTxt, titleTxt;
    engine::Ref<engine::Image> timeBgImg, bgImg, iconImg;
    engine::Ref<EventTriggerListener> buyBtn, buyBtnGray, adBtn;
    // The fixed coin line of small cells; none in large cells.
    engine::Ref<engine::SceneObject> coinItem;
    // The icon of the next bundle row, rotating over the run; icons[0] is the gift rows'.
    static inline int index = 1;
    TableTemplateShopgift* configGift = nullptr;
    int GiftPackUIIndex = 0;
    std::int64_t _time = 0;
    std::vector<engine::Ref<engine::SceneObject>> items;

    void Init(TableTemplateShop* row);
    void Init(TableTemplateShopgift* gift);
    // A special-offer pack by id; false (cell untouched) when no gift pack has that id.
    bool Init(int shopgiftid, int packindex);
    void SetGray(bool value);
    void StartTime(float timeDuration);
    void StopTime();
    void RefreshTime(int seconds);
    void OnBuyClick();
    void OnAdClick();
    // A completed purchase: the ad-removal cell turns grey once ad removal is owned.
    void OnBuyCompleted(TableTemplateShop* row, bool ok);

    static void ResetForTests() { index = 1; }
    // The store's price of a row, or "$" and the table price until the store has given one.
    static std::string PriceText(const TableTemplateShop& row);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BindChildren();
    void BuildRewards(const std::vector<ItemReward>& rewardList);
    void SetSelfItem(const ShopItemData& look, const std::string& icon);
    void SetShown(const engine::Ref<engine::SceneObject>& box, bool shown);
    engine::Ref<engine::SceneObject> timeBox, saleBox;
    bool _bound = false;
    bool _waitingVideo = false;
    bool _starting = false;
};
ENGINE_COMPONENT(ShopItem);
