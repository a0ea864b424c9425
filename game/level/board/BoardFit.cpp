#include "game/level/board/BoardFit.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace board {

LayoutSize SizeOf(const MapDataVO& map) {
    int minX = std::numeric_limits<int>::max(), maxX = std::numeric_limits<int>::min();
    int minZ = minX, maxZ = maxX;
    for (const LayerDataVO& layer : map.layers)
        for (const auto& p : layer.points) {
            // The board plane is x and z; y is the layer's height.
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
    if (minX > maxX) return {};
    const auto tiles = [](int low, int high) {
        return static_cast<float>(static_cast<double>(high) - low) / MapUnitsPerTile + 1;
    };
    return {tiles(minX, maxX), tiles(minZ, maxZ)};
}

std::optional<std::string> WhyLayoutDoesNotFit(const MapDataVO& map) {
    const LayoutSize size = SizeOf(map);
    if (size.Across <= TileWidthsAcross && size.Down <= TileRowsDown) return std::nullopt;
    char text[160];
    std::snprintf(text, sizeof text, "the layout is %.1f tiles across and %.1f down; the board shows %.1f by %.1f",
                  size.Across, size.Down, TileWidthsAcross, TileRowsDown);
    return std::string(text);
}

}  // namespace board
