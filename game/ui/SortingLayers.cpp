/*
 * Walks the enum table's names and values in step, pairing them by index.
 */
#include "game/ui/SortingLayers.h"

#include "engine/SortingLayer.h"
#include "game/ui/SortingLayerType.h"

void SortingLayers::Define() {
    const auto& table = EnumTableOf<SortingLayerType>();
    for (std::size_t i = 0; i < table.Names().size(); ++i)
        engine::SortingLayer::Define(table.Names()[i], static_cast<int>(table.Values()[i]));
}
