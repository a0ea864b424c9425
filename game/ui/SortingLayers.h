#pragma once
// The game's sorting layers, one per SortingLayerType member with its value, in the engine's
// table: the project setting a canvas's or renderer's sorting layer name is looked up in.
struct SortingLayers {
    static void Define();
};
