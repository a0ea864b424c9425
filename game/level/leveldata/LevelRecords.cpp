/*
 * Formats a catalogue row for display and sums a built layout's tiles over its layers, 0 without
 * layers.
 */
#include "game/level/leveldata/LevelRecords.h"

std::string LevelObject::ToString() const {
    return "ID = " + std::to_string(ID) + ", Map = " + std::to_string(Map) + ", Difficulty = " + std::to_string(Difficulty);
}

int MapDataVO::TileCount() const {
    int count = 0;
    for (const LayerDataVO& layer : layers) count += static_cast<int>(layer.points.size());
    return count;
}
