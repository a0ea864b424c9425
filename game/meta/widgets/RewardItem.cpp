/*
 * Fills a reward cell with an icon and a text. IconOf decides which items can be shown, TextOf
 * words the amount, and the longer Init overloads set the sprite before passing on to the one that
 * writes the labels. SetPanelBG and SetColor change the look without touching icon or text.
 */
#include "game/meta/widgets/RewardItem.h"

#include <optional>

#include "engine/Shadow.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/data/tables/TableEnums.h"

namespace {

std::optional<SpriteId> IconOf(GameItem item) {
    switch (item) {
        case GameItem::Coin: return SpriteId::Icon_140_Gold;
        case GameItem::Hint: return SpriteId::Icon_140_Prompt;
        case GameItem::Freeze: return SpriteId::Icon_140_Freeze;
        case GameItem::Clock: return SpriteId::Icon_140_Stopwatch;
        case GameItem::Undo: return SpriteId::Icon_140_Undo;
        case GameItem::Shuffle: return SpriteId::Icon_140_Shuffle;
        case GameItem::Heart: return SpriteId::Icon_140_Heart;
        case GameItem::InfiniteHeart: return SpriteId::Icon_140_Heart8;
        case GameItem::RevmoveAD: return SpriteId::Game_bt_NoVideo;
        // The empty result makes TextOf return no text and Init return early, so a new item stays
        // invisible to this cell until it gets a case above.
        default: return std::nullopt;
    }
}

}  // namespace

std::string RewardItem::TextOf(GameItem item, int value) {
    if (!IconOf(item)) return {};
    // A value of 2 gives "2h" here, while 20 coins fall through to "x20". The value plays no part
    // in the ad removal text.
    if (item == GameItem::InfiniteHeart) return std::to_string(value) + "h";
    if (item == GameItem::RevmoveAD) return "NO ADS";
    return "x" + std::to_string(value);
}

void RewardItem::Init(GameItem item, int value) {
    std::optional<SpriteId> sprite = IconOf(item);
    if (!sprite) return;
    if (icon) RSpriteLoader::SetSprite(icon.Get(), *sprite, isSetNativeSize);
    Init(value, TextOf(item, value));
}

void RewardItem::Init(int iconId, int value, const std::string& valueText) {
    if (icon) RSpriteLoader::SetSprite(icon.Get(), iconId, isSetNativeSize);
    Init(value, valueText);
}

void RewardItem::Init(int value, const std::string& valueText) {
    const std::string text = valueText.empty() ? "x" + std::to_string(value) : valueText;
    if (valueTxt) valueTxt->SetText(text);
    if (valueTextMesh) valueTextMesh->SetText(text);
}

void RewardItem::SetPanelBG(std::shared_ptr<engine::Sprite> sprite) {
    // The image gets its copy first, because the move below leaves sprite empty.
    if (bgImg) bgImg->SetSprite(sprite);
    bg = std::move(sprite);
}

void RewardItem::SetColor(std::shared_ptr<engine::Material> material, engine::Color colour) {
    // The material goes to one label and the colour to the outlines of the other, so a cell with a
    // single label takes only its own half.
    if (valueTextMesh) valueTextMesh->SetMaterial(std::move(material));
    if (!valueTxt) return;
    for (engine::Outline* outline : valueTxt->GetSceneObject()->GetComponents<engine::Outline>()) outline->SetEffectColor(colour);
}
