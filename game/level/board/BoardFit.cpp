#include "game/level/board/BoardFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace board {

namespace {

// The camera's height above the tray, in tile widths: where the screen's half width holds half
// the tiles across.
double CameraHeight() {
    const double halfAngle = BoardCameraFieldOfView / 2 * std::numbers::pi / 180;
    return TileWidthsAcross / 2 / (std::tan(halfAngle) * GameAreaAspect);
}

}  // namespace

double Nearness(double height) {
    const double camera = CameraHeight();
    return camera / std::max(camera - height, 1e-3);
}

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
    LayoutSize size{tiles(minX, maxX), tiles(minZ, maxZ), 0, 0};
    const double middleX = (static_cast<double>(minX) + maxX) / 2, middleZ = (static_cast<double>(minZ) + maxZ) / 2;
    double halfAcross = 0, halfDown = 0;
    for (const LayerDataVO& layer : map.layers)
        for (const auto& p : layer.points) {
            const double nearness = Nearness(p[1] / static_cast<double>(MapUnitsPerTile) * LayerRise + TileTop);
            halfAcross = std::max(halfAcross, (std::fabs(p[0] - middleX) / MapUnitsPerTile + 0.5) * nearness);
            halfDown = std::max(halfDown, (std::fabs(p[2] - middleZ) / MapUnitsPerTile + 0.5) * nearness);
        }
    size.SeenAcross = static_cast<float>(2 * halfAcross);
    size.SeenDown = static_cast<float>(2 * halfDown);
    return size;
}

std::optional<std::string> WhyLayoutDoesNotFit(const MapDataVO& map) {
    const LayoutSize size = SizeOf(map);
    // Down, the board is centred in more room than its rows need (the test over every shipped level
    // measures it), so the flat count is the rule there.
    if (size.SeenAcross <= TileWidthsAcross && size.Down <= TileRowsDown) return std::nullopt;
    char text[200];
    std::snprintf(text, sizeof text,
                  "the layout is %.1f tiles across and %.1f down (%.1f by %.1f as the camera sees its layers); "
                  "the board shows %.1f by %.1f",
                  size.Across, size.Down, size.SeenAcross, size.SeenDown, TileWidthsAcross, TileRowsDown);
    return std::string(text);
}

}  // namespace board
