/*
 * Turns reward lines into an icon and a count text, and lays out lists of them as a centred grid.
 * FillList creates the cells and passes each to Fill, which combines SetIcon, IconName and
 * CountText. IconName also steers the text: an item without a sprite name gets its translated name
 * in front of the count.
 */
#include "game/meta/RewardLine.h"

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "game/data/language/LanguageManager.h"

namespace {

// Items whose picture the atlas lacks say their name beside the count.
LanguageId NameOf(GameItem item) {
    switch (item) {
        case GameItem::Hint: return LanguageId::Hint;
        case GameItem::Freeze: return LanguageId::Frozen;
        case GameItem::Undo: return LanguageId::Undo;
        case GameItem::Shuffle: return LanguageId::Shuffle;
        case GameItem::Magnet: return LanguageId::Magnet;
        case GameItem::Clock: return LanguageId::Clock;
        // Max stands for "no name", and CountText tests for it.
        default: return LanguageId::Max;
    }
}

}  // namespace

std::string RewardLine::IconName(GameItem item) {
    switch (item) {
        case GameItem::Coin: return "Icon_140_Gold";
        case GameItem::Heart:
        // Both kinds of heart share one picture; the "h" in the count text tells them apart.
        case GameItem::InfiniteHeart: return "Icon_140_Heart";
        case GameItem::Undo: return "Icon_140_Undo";
        case GameItem::Shuffle: return "Icon_140_Shuffle";
        default: return {};
    }
}

std::string RewardLine::CountText(const ItemReward& line) {
    switch (line.gameItem) {
        case GameItem::InfiniteHeart: return std::to_string(line.value) + "h";
        case GameItem::RevmoveAD: return "NO ADS";
        default: break;
    }
    std::string text = "x" + std::to_string(line.value);
    const LanguageId name = NameOf(line.gameItem);
    // Undo and Shuffle have names too, but their sprite names keep the text at plain "x3". A Hint
    // line with value 3 reads as the translated name followed by " x3".
    if (IconName(line.gameItem).empty() && name != LanguageId::Max) text = LanguageManager::GetText(name) + " " + text;
    return text;
}

bool RewardLine::SetIcon(engine::Image* image, const std::string& spriteName) {
    if (!image || spriteName.empty()) return false;
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(IconAtlas);
    auto sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    if (!sprite) return false;
    image->SetSprite(sprite);
    return true;
}

void RewardLine::Fill(engine::SceneObject* cell, const ItemReward& line) {
    if (!cell) return;
    engine::Transform* root = cell->GetTransform();
    if (engine::Transform* icon = root->Find("Icon")) {
        auto* image = icon->GetComponent<engine::Image>();
        // A cell without a picture hides its icon object; a later fill with a valid sprite shows
        // it again.
        icon->GetSceneObject()->SetActive(SetIcon(image, IconName(line.gameItem)));
    }
    if (engine::Transform* count = root->Find("Count"))
        if (auto* label = count->GetComponent<engine::Text>()) label->SetText(CountText(line));
}

void RewardLine::FillList(TemplateCells& cells, const std::vector<ItemReward>& list, int perRow) {
    cells.ClearAll();
    std::vector<engine::RectTransform*> rects;
    for (const ItemReward& line : list) {
        engine::SceneObject* cell = cells.Create();
        if (!cell) return;
        Fill(cell, line);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(cell->GetTransform())) rects.push_back(rect);
    }
    // A perRow of zero or less leaves the cells where they were created and keeps the division
    // below from dividing by zero.
    if (rects.empty() || perRow <= 0) return;
    // The first cell's size serves as the spacing for all of them.
    const engine::Vector2 size = rects[0]->SizeDelta();
    const int count = static_cast<int>(rects.size());
    // Rounds up: 5 cells at 3 per row give (5 + 2) / 3 = 2 rows.
    const int rows = (count + perRow - 1) / perRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        // The last row may be shorter and is centred on its own count; here it holds 5 - 3 = 2
        // cells.
        const int inRow = row == rows - 1 ? count - row * perRow : perRow;
        // Three cells sit at -1, 0 and 1 widths, and the two of the last row at -0.5 and 0.5.
        const float x = (static_cast<float>(i % perRow) - (inRow - 1) * 0.5f) * size.x;
        // With two rows the first lies half a height above the centre and the second half a height
        // below.
        const float y = ((rows - 1) * 0.5f - static_cast<float>(row)) * size.y;
        rects[static_cast<std::size_t>(i)]->SetAnchoredPosition({x, y});
    }
}
