#pragma once
// One pack offer of the booster popup: a gift row of boosters or hours of infinite hearts, for
// real money. The cell shows the pack's icon, its count ("x3", "1h") and its price; its buy
// button hands the gift row to the shop service.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TableTemplateShopgift;

class BuyToolItem : public engine::Script {
public:
    TableTemplateShopgift* _data = nullptr;
    int BuyCount = 0;
    engine::Ref<engine::Text> CountText, PriceText;
    engine::Ref<engine::Image> IconImage;
    engine::Ref<EventTriggerListener> BuyButton;

    // Shows a gift row; an item type the cell has no picture for keeps icon and count as they were.
    void Init(TableTemplateShopgift* gift);
    void BuyHandler();

    static void Fields(engine::FieldTable<BuyToolItem>& t) {
        t.Field("CountText", &BuyToolItem::CountText)
            .Field("PriceText", &BuyToolItem::PriceText)
            .Field("IconImage", &BuyToolItem::IconImage)
            .Field("BuyButton", &BuyToolItem::BuyButton);
    }

protected:
    void Awake() override;
};
ENGINE_COMPONENT(BuyToolItem);
