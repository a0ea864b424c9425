#pragma once
// The sorting layers by name: a layer with a higher value draws in front. The host defines
// them; a name nobody defined sorts as "Default" (0).
#include <string>
#include <string_view>

namespace engine {

struct SortingLayer {
    static void Define(std::string name, int value);
    static int ValueOf(std::string_view name);
    // Only "Default" left.
    static void ResetForTests();
};

}  // namespace engine
