#pragma once
// The stored forms of a stage map of the older battle game. FuBenStageMapToolsData is what the
// config loaders make of a config whose name begins with "FuBen": background sprites and size,
// and per stage the node and chest positions and the arrow markers leading to it; it is filled
// from a laid-out map screen by the authoring operations. FuBenStageMapData is the lighter
// runtime form with one background. Sprite ids are stored as the SpriteId member name and
// converted on every read (-1 for a name that is not a member); the arrows' ids as numbers.
#include <string>
#include <tuple>
#include <vector>

#include "engine/Vector.h"
#include "game/core/TransformHelper.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"
#include "game/data/tables/TableEnums.h"

namespace engine {
class SceneObject;
}

namespace StageMapSprites {
// The member name of a sprite id, or its number for a value without a member (-1).
std::string NameOf(SpriteId id);
// The sprite id of a member name; -1 for any other text.
SpriteId FromName(const std::string& name);
constexpr SpriteId Invalid = static_cast<SpriteId>(-1);
}  // namespace StageMapSprites

class FuBenStageMapData : public JsonData {
public:
    enum class PointType { Main = 0, Box = 1 };
    static constexpr int PointTypeCount = 2;

    struct FuBenStageData {
        std::vector<engine::Vector2> ScreenPosition = std::vector<engine::Vector2>(PointTypeCount);

        // The zero vector for a point type outside the list.
        engine::Vector2 GetScreenPosition(int pointType) const;
        void Clear();
        static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(FuBenStageData, ScreenPosition)); }
    };

    std::string _backgroundSpriteIdString = StageMapSprites::NameOf(StageMapSprites::Invalid);
    SpriteId _backgroundSpriteId = StageMapSprites::Invalid;
    engine::Vector2 BackgroundSize;
    std::vector<FuBenStageData> StageDatas;

    SpriteId BackgroundSpriteId();
    void SetBackgroundSpriteId(SpriteId value);
    // Every stage's positions to zero; the list stays.
    void Clear();

    static auto JsonFields() {
        using C = FuBenStageMapData;
        return std::make_tuple(CONFIG_FIELD(C, _backgroundSpriteIdString), CONFIG_FIELD(C, _backgroundSpriteId),
                               CONFIG_FIELD(C, BackgroundSize), CONFIG_FIELD(C, StageDatas));
    }
};

class FuBenStageMapToolsData : public JsonData {
public:
    enum class PointType { Main = 0, Box = 1 };
    static constexpr int PointTypeCount = 2;

    struct FuBenStageToolsData {
        std::vector<engine::Vector2> ScreenPosition = std::vector<engine::Vector2>(PointTypeCount);
        std::vector<TransformHelper::TransformData> JianTouPosition =
            std::vector<TransformHelper::TransformData>(PointTypeCount);
        std::vector<int> _jianTouSpriteIdInt = std::vector<int>(PointTypeCount);
        std::vector<SpriteId> JianTouSpriteId = std::vector<SpriteId>(PointTypeCount);

        // The three arrow lists become `count` entries each.
        void Init(int count);
        // Rebuilt from the stored numbers on every read.
        const std::vector<SpriteId>& JianTouSpriteIds();
        void SetJianTouSpriteIds(std::vector<SpriteId> ids) { JianTouSpriteId = std::move(ids); }
        engine::Vector2 GetScreenPosition(int pointType) const;
        void Clear();

        static auto JsonFields() {
            using C = FuBenStageToolsData;
            return std::make_tuple(CONFIG_FIELD(C, ScreenPosition), CONFIG_FIELD(C, JianTouPosition),
                                   CONFIG_FIELD(C, _jianTouSpriteIdInt), CONFIG_FIELD(C, JianTouSpriteId));
        }
    };

    std::string _downBackgroundSpriteIdString = StageMapSprites::NameOf(StageMapSprites::Invalid);
    SpriteId _downBackgroundSpriteId = StageMapSprites::Invalid;
    std::string _upBackgroundSpriteIdString = StageMapSprites::NameOf(StageMapSprites::Invalid);
    SpriteId _upBackgroundSpriteId = StageMapSprites::Invalid;
    engine::Vector2 BackgroundSize;
    std::vector<FuBenStageToolsData> StageDatas;

    SpriteId DownBackgroundSpriteId();
    void SetDownBackgroundSpriteId(SpriteId value);
    SpriteId UpBackgroundSpriteId();
    void SetUpBackgroundSpriteId(SpriteId value);
    void ClearStageDatas() { StageDatas.clear(); }

    // Authoring: the backgrounds of a map screen object ("DownBackground/1", "UpBackground/1"
    // and the "DownBackground" rectangle), and one stage entry from a stage object (its
    // "Background", "Box" and the arrows under "JianTou"). False, with nothing changed, for an
    // object without those children.
    bool SetBackground(engine::SceneObject* mapScreen);
    bool SetFuBenStageToolsDataBySceneObject(engine::SceneObject* stage);

    static auto JsonFields() {
        using C = FuBenStageMapToolsData;
        return std::make_tuple(CONFIG_FIELD(C, _downBackgroundSpriteIdString), CONFIG_FIELD(C, _downBackgroundSpriteId),
                               CONFIG_FIELD(C, _upBackgroundSpriteIdString), CONFIG_FIELD(C, _upBackgroundSpriteId),
                               CONFIG_FIELD(C, BackgroundSize), CONFIG_FIELD(C, StageDatas));
    }
};
