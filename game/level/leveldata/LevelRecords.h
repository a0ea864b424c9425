#pragma once
// The records of the level files: the catalogue rows, the built layout of a level, and a
// tile's board slot.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Vector.h"
#include "game/data/JsonData.h"

// One catalogue row: a level key, its layout file and its number of distinct faces.
struct LevelObject {
    int ID = 0;
    int Map = 0;
    int Difficulty = 0;

    std::string ToString() const;
    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("ID", &LevelObject::ID), engine::JsonField("Map", &LevelObject::Map),
                               engine::JsonField("Difficulty", &LevelObject::Difficulty));
    }
};

// The catalogue, rows in file order.
struct ConfigDataVO : JsonData {
    std::vector<LevelObject> LevelObjs;
    static auto JsonFields() { return std::make_tuple(engine::JsonField("LevelObjs", &ConfigDataVO::LevelObjs)); }
};

// One layer of a built layout: its index (0 at the bottom) and its tile places [x, y, z] in map
// units, y = index * 100 + 100.
struct LayerDataVO {
    int index = 0;
    std::vector<std::array<int, 3>> points;
};

// A built layout: the layers that hold tiles, bottom index first in file order.
struct MapDataVO : JsonData {
    std::vector<LayerDataVO> layers;
    int TileCount() const;
};

// A tile's board slot, exchanged by the shuffle.
struct MapPosPoint {
    int Layer = 0;
    engine::Vector3 Place;
};
