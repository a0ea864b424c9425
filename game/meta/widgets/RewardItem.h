#pragma once
// One reward line of the meta screens: its icon and its count ("x 20", "2h", "NO ADS").
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/level/models/GameItem.h"

class RewardItem : public engine::Script {
public:
    // Either label may be missing; the text goes to those present.
    engine::Ref<engine::Text> valueTextMesh, valueTxt;
    engine::Ref<engine::Image> icon, bgImg;
    bool isSetNativeSize = false;
    std::shared_ptr<engine::Sprite> bg;

    // Icon and text of a line; Star, Magnet and NONE leave both as they are.
    void Init(GameItem item, int value);
    // The icon by sprite id, then the text.
    void Init(int iconId, int value, const std::string& valueText);
    // The text only: valueText, or "x" and the value when it is empty.
    void Init(int value, const std::string& valueText);
    void SetPanelBG(std::shared_ptr<engine::Sprite> sprite);
    void SetColor(std::shared_ptr<engine::Material> material, engine::Color colour);

    // What a line of that item shows; empty for the items that leave the cell unchanged.
    static std::string TextOf(GameItem item, int value);

    static void Fields(engine::FieldTable<RewardItem>& t) {
        t.Field("valueTextMesh", &RewardItem::valueTextMesh)
            .Field("valueTxt", &RewardItem::valueTxt)
            .Field("icon", &RewardItem::icon)
            .Field("bgImg", &RewardItem::bgImg)
            .Field("isSetNativeSize", &RewardItem::isSetNativeSize);
    }
};
ENGINE_COMPONENT(RewardItem);
