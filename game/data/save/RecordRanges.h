#pragma once
// The numbers a player save can mean. A stored number outside them (a level below 1 or past
// MaxLevel, a count below 0, a point in time before 1970 or past MaxStamp) cannot be played
// with, so the loader treats its field like one of the wrong kind.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/save/RoleSetting.h"

namespace RecordRanges {

// The highest level a save holds: winning there keeps it, so no level number wraps.
inline constexpr int MaxLevel = 1000000;
// The last millisecond of the year 9999, the latest point in time a date can hold.
inline constexpr std::int64_t MaxStamp = 253402300799999;

// Sets every field of the save outside its range back to a fresh save's value; the names of
// those fields.
std::vector<std::string> ResetOutOfRange(RoleSetting& role);

}  // namespace RecordRanges
