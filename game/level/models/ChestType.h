#pragma once
// The two chests the player opens.
#include <cstdint>

enum class ChestType : std::int32_t { LevelChest = 0, StarChest = 1 };
