#pragma once
// The stored form of a stage map of the older battle game: background sprites and size, and
// per stage the node and chest positions and the arrow markers leading to it. Config names
// that begin with "FuBen" are read into it. Sprite ids are kept as numbers here (-1: none);
// the sprite enum and the authoring operations belong to the stage-map code.
#include <string>
#include <tuple>
#include <vector>

#include "engine/Vector.h"
#include "game/core/TransformHelper.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"

class FuBenStageMapToolsData : public JsonData {
public:
    enum class PointType { Main = 0, Box = 1 };
    static constexpr int PointTypeCount = 2;

    struct FuBenStageToolsData {
        std::vector<engine::Vector2> ScreenPosition = std::vector<engine::Vector2>(PointTypeCount);
        std::vector<TransformHelper::TransformData> JianTouPosition =
            std::vector<TransformHelper::TransformData>(PointTypeCount);
        std::vector<int> _jianTouSpriteIdInt = std::vector<int>(PointTypeCount);
        std::vector<int> JianTouSpriteId = std::vector<int>(PointTypeCount);

        static auto JsonFields() {
            using C = FuBenStageToolsData;
            return std::make_tuple(CONFIG_FIELD(C, ScreenPosition), CONFIG_FIELD(C, JianTouPosition),
                                   CONFIG_FIELD(C, _jianTouSpriteIdInt), CONFIG_FIELD(C, JianTouSpriteId));
        }
    };

    std::string _downBackgroundSpriteIdString;
    int _downBackgroundSpriteId = -1;
    std::string _upBackgroundSpriteIdString;
    int _upBackgroundSpriteId = -1;
    engine::Vector2 BackgroundSize;
    std::vector<FuBenStageToolsData> StageDatas;

    static auto JsonFields() {
        using C = FuBenStageMapToolsData;
        return std::make_tuple(CONFIG_FIELD(C, _downBackgroundSpriteIdString), CONFIG_FIELD(C, _downBackgroundSpriteId),
                               CONFIG_FIELD(C, _upBackgroundSpriteIdString), CONFIG_FIELD(C, _upBackgroundSpriteId),
                               CONFIG_FIELD(C, BackgroundSize), CONFIG_FIELD(C, StageDatas));
    }
};
