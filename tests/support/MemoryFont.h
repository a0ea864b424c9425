#pragma once
// A bitmap font with round metrics, read from memory, for tests that check layout numbers:
// size 10, line height 12, ascent 9; "a", "b", "c" advance 10 with an 8 x 10 picture, "W"
// advances 20, the space 10.
#include <memory>

#include "engine/Font.h"

std::shared_ptr<engine::Font> MemoryFont();
