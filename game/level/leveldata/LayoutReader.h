#pragma once
// Reads a layout file into the built layout of a level. A layer's "p" is [x0, y0, z0]: its
// offset on the board plane and its depth (the largest z0 is the bottom). Layers are indexed in
// file order: (zmax - z0) / 100, or one above the previous layer's index when that is not
// higher; a layer without tiles takes its index and is left out. Only JSON integers count as
// numbers: 12.5 or "12" reads as 0.
#include <optional>
#include <string>
#include <string_view>

#include "game/level/leveldata/LevelRecords.h"

namespace LayoutReader {

// The layout, or nothing with the reason in `error` for a text that is no JSON object with an
// array "l" of layers each holding a "p" and a "t" of at least three entries per array.
std::optional<MapDataVO> Parse(std::string_view text, std::string& error);

}  // namespace LayoutReader
