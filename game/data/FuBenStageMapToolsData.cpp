/*
 * Converts stage map data between sprite names, sprite ids and laid-out scene objects. For the
 * backgrounds the stored text decides: setters write text and id together, and getters rebuild the
 * id from the text. Arrow ids are rebuilt from stored numbers in the same way. When authoring,
 * SetBackground takes the map's backgrounds and SetFuBenStageToolsDataBySceneObject adds one stage
 * per call; both look up their child objects first and give up before changing anything.
 */
#include "game/data/FuBenStageMapToolsData.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "game/core/StringUtils.h"

namespace {

engine::Vector2 PositionAt(const std::vector<engine::Vector2>& positions, int pointType) {
    // Checked while still signed, so a negative type cannot turn into a huge index.
    if (pointType < 0 || pointType >= static_cast<int>(positions.size())) return {};
    return positions[static_cast<std::size_t>(pointType)];
}

engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }

// The sprite id of the image on `go`: its sprite's name as a member name.
SpriteId SpriteOf(const engine::SceneObject* go) {
    // A missing object, image or sprite ends in an empty name, and so in Invalid.
    const engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
    return StageMapSprites::FromName(image && image->GetSprite() ? image->GetSprite()->Name() : std::string());
}

// Passes null through, so callers can chain lookups and test the results together.
engine::SceneObject* Child(engine::SceneObject* go, std::string_view path) {
    engine::Transform* t = go ? go->GetTransform()->Find(path) : nullptr;
    return t ? t->GetSceneObject() : nullptr;
}

}  // namespace

std::string StageMapSprites::NameOf(SpriteId id) {
    if (const std::string* name = EnumTableOf<SpriteId>().NameOf(id)) return *name;
    return std::to_string(static_cast<int>(id));
}

SpriteId StageMapSprites::FromName(const std::string& name) { return StringUtils::ToEnum<SpriteId>(name, Invalid); }

// ---- FuBenStageMapData

engine::Vector2 FuBenStageMapData::FuBenStageData::GetScreenPosition(int pointType) const {
    return PositionAt(ScreenPosition, pointType);
}

void FuBenStageMapData::FuBenStageData::Clear() {
    // Zeroes in place: the list keeps its length, so PointType values still index it.
    for (engine::Vector2& p : ScreenPosition) p = {};
}

SpriteId FuBenStageMapData::BackgroundSpriteId() {
    // The text wins: an id written straight into _backgroundSpriteId is lost on this read.
    _backgroundSpriteId = StageMapSprites::FromName(_backgroundSpriteIdString);
    return _backgroundSpriteId;
}

void FuBenStageMapData::SetBackgroundSpriteId(SpriteId value) {
    // Both forms are written, since the next read rebuilds the id from the text.
    _backgroundSpriteId = value;
    _backgroundSpriteIdString = StageMapSprites::NameOf(value);
}

void FuBenStageMapData::Clear() {
    for (FuBenStageData& stage : StageDatas) stage.Clear();
}

// ---- FuBenStageMapToolsData

void FuBenStageMapToolsData::FuBenStageToolsData::Init(int count) {
    // A negative count becomes 0; cast directly, -1 would ask for an enormous list.
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    JianTouPosition.assign(n, {});
    _jianTouSpriteIdInt.assign(n, 0);
    JianTouSpriteId.assign(n, static_cast<SpriteId>(0));
}

const std::vector<SpriteId>& FuBenStageMapToolsData::FuBenStageToolsData::JianTouSpriteIds() {
    std::vector<SpriteId> ids;
    ids.reserve(_jianTouSpriteIdInt.size());
    for (int id : _jianTouSpriteIdInt) ids.push_back(static_cast<SpriteId>(id));
    // Each call replaces the list's contents, so iterators and element references from an earlier
    // call no longer hold.
    JianTouSpriteId = std::move(ids);
    return JianTouSpriteId;
}

engine::Vector2 FuBenStageMapToolsData::FuBenStageToolsData::GetScreenPosition(int pointType) const {
    return PositionAt(ScreenPosition, pointType);
}

void FuBenStageMapToolsData::FuBenStageToolsData::Clear() {
    for (engine::Vector2& p : ScreenPosition) p = {};
}

SpriteId FuBenStageMapToolsData::DownBackgroundSpriteId() {
    _downBackgroundSpriteId = StageMapSprites::FromName(_downBackgroundSpriteIdString);
    return _downBackgroundSpriteId;
}

void FuBenStageMapToolsData::SetDownBackgroundSpriteId(SpriteId value) {
    _downBackgroundSpriteId = value;
    _downBackgroundSpriteIdString = StageMapSprites::NameOf(value);
}

SpriteId FuBenStageMapToolsData::UpBackgroundSpriteId() {
    _upBackgroundSpriteId = StageMapSprites::FromName(_upBackgroundSpriteIdString);
    return _upBackgroundSpriteId;
}

void FuBenStageMapToolsData::SetUpBackgroundSpriteId(SpriteId value) {
    _upBackgroundSpriteId = value;
    _upBackgroundSpriteIdString = StageMapSprites::NameOf(value);
}

bool FuBenStageMapToolsData::SetBackground(engine::SceneObject* mapScreen) {
    engine::SceneObject* down = Child(mapScreen, "DownBackground/1");
    engine::SceneObject* up = Child(mapScreen, "UpBackground/1");
    engine::SceneObject* downRoot = Child(mapScreen, "DownBackground");
    // Null when the object has a plain Transform, which then counts as a missing child.
    auto* rect = downRoot ? dynamic_cast<engine::RectTransform*>(downRoot->GetTransform()) : nullptr;
    if (!down || !up || !rect) return false;
    SetDownBackgroundSpriteId(SpriteOf(down));
    SetUpBackgroundSpriteId(SpriteOf(up));
    // The size comes from the "DownBackground" parent, not from the images below it.
    const engine::Rect r = rect->GetRect();
    BackgroundSize = {r.width, r.height};
    return true;
}

bool FuBenStageMapToolsData::SetFuBenStageToolsDataBySceneObject(engine::SceneObject* stage) {
    engine::SceneObject* arrows = Child(stage, "JianTou");
    engine::SceneObject* node = Child(stage, "Background");
    engine::SceneObject* box = Child(stage, "Box");
    if (!arrows || !node || !box) return false;
    engine::Transform* arrowRoot = arrows->GetTransform();
    FuBenStageToolsData data;
    // Sizes the arrow lists to the child count, which keeps the indexed writes in the loop within
    // range.
    data.Init(arrowRoot->ChildCount());
    const engine::Vector2 at = XY(stage->GetTransform()->LocalPosition());
    // Child positions are relative to the stage, so the stage's own is added: a stage at (100, 50)
    // with its node at (10, -5) gives (110, 45). The stage's scale and rotation are not applied.
    data.ScreenPosition[static_cast<int>(PointType::Main)] = at + XY(node->GetTransform()->LocalPosition());
    data.ScreenPosition[static_cast<int>(PointType::Box)] = at + XY(box->GetTransform()->LocalPosition());
    std::vector<SpriteId> ids;
    for (int i = 0; i < arrowRoot->ChildCount(); ++i) {
        engine::Transform* arrow = arrowRoot->GetChild(i);
        data.JianTouPosition[static_cast<std::size_t>(i)] = TransformHelper::TransformData(arrow);
        const SpriteId id = SpriteOf(arrow->GetSceneObject());
        ids.push_back(id);
        // The stored numbers too: the next read of JianTouSpriteIds rebuilds from them.
        data._jianTouSpriteIdInt[static_cast<std::size_t>(i)] = static_cast<int>(id);
    }
    data.JianTouSpriteId = std::move(ids);
    // Always appends, so taking the same stage twice gives two entries; ClearStageDatas starts
    // over.
    StageDatas.push_back(std::move(data));
    return true;
}
