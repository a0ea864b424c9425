/*
 * Turns one gift row into a buyable cell: Init stores the row and derives icon and count from its
 * item type, and a click later passes that same stored row to ShopManager. The cell keeps a bare
 * pointer, so the row must outlive it.
 */
#include "game/meta/BuyToolItem.h"

#include <optional>
#include <string>

#include "game/assets/loaders/RSpriteLoader.h"
#include "game/data/tables/TableTemplates.h"
#include "game/meta/shop/ShopManager.h"

namespace {

struct PackLook {
    SpriteId icon;
    int count;
};

std::optional<PackLook> LookOf(const TableTemplateShopgift& gift) {
    switch (gift.ItemType) {
        case GameItem::Hint: return PackLook{SpriteId::Icon_140_Prompt, gift.Hint};
        case GameItem::Freeze: return PackLook{SpriteId::Icon_140_Freeze, gift.Freeze};
        case GameItem::Undo: return PackLook{SpriteId::Icon_140_Undo, gift.Undo};
        case GameItem::Shuffle: return PackLook{SpriteId::Icon_140_Shuffle, gift.Shuffle};
        case GameItem::InfiniteHeart: return PackLook{SpriteId::Icon_140_Heart8, gift.InfiniteHeartHour};
        default: return std::nullopt;
    }
}

}  // namespace

void BuyToolItem::Awake() {
    if (!BuyButton) return;
    engine::Ref<BuyToolItem> self(this);
    // Clearing first leaves a single handler on the button, so one click can't start two
    // purchases.
    BuyButton->OnClickDelegate.Clear();
    BuyButton->OnClickDelegate.Add([self](engine::SceneObject*, engine::PointerEventData&) {
        if (self) self->BuyHandler();
    });
}

void BuyToolItem::Init(TableTemplateShopgift* gift) {
    // Stored before the null check: Init(nullptr) leaves the old look in place, but BuyHandler
    // then does nothing.
    _data = gift;
    if (!gift) return;
    if (PriceText) PriceText->SetText(gift->LocalPrice());
    const std::optional<PackLook> look = LookOf(*gift);
    if (!look) return;
    if (IconImage) RSpriteLoader::SetSprite(IconImage.Get(), look->icon);
    BuyCount = look->count;
    if (CountText)
        CountText->SetText(gift->ItemType == GameItem::InfiniteHeart ? std::to_string(BuyCount) + "h" : "x" + std::to_string(BuyCount));
}

void BuyToolItem::BuyHandler() {
    if (_data) ShopManager::Instance()->Buy(_data);
}
