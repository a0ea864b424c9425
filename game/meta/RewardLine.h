#pragma once
// One reward line shown in a cell of the shop and offer screens: the item's icon from the
// shipped icon atlas and its count ("x3", "2h" for hours of infinite hearts, "NO ADS").
// A cell is a template object with an "Icon" image and a "Count" text.
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "game/level/models/ItemReward.h"
#include "game/meta/TemplateCells.h"

class RewardLine {
public:
    static constexpr const char* IconAtlas = "UI/Atlases/Common/Icons";

    static void Fill(engine::SceneObject* cell, const ItemReward& line);
    // One cell per line, laid out in centred rows of at most `perRow`.
    static void FillList(TemplateCells& cells, const std::vector<ItemReward>& list, int perRow);
    static std::string CountText(const ItemReward& line);
    // The atlas sprite of an item; empty for an item the atlas has no picture of.
    static std::string IconName(GameItem item);
    // Sets a sprite of the icon atlas on the image; false (image left as it is) without one.
    static bool SetIcon(engine::Image* image, const std::string& spriteName);
};
