/*
 * Keeps layer values in a function-local static, built on first use, so Define also works during
 * static initialisation.
 */
#include "engine/SortingLayer.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, int, std::less<>>& Layers() {
    static std::map<std::string, int, std::less<>> layers{{"Default", 0}};
    return layers;
}
}  // namespace

void SortingLayer::Define(std::string name, int value) { Layers()[std::move(name)] = value; }

int SortingLayer::ValueOf(std::string_view name) {
    // The transparent std::less<> allows this lookup without building a std::string.
    auto it = Layers().find(name);
    return it == Layers().end() ? 0 : it->second;
}

void SortingLayer::ResetForTests() { Layers() = {{"Default", 0}}; }

}  // namespace engine
