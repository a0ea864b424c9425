/*
 * Parses a layout in two passes over one JSON tree. The first checks the shape of each layer and
 * tile and finds the largest depth; the second assigns the indices, which need that depth, and
 * builds the tile places. A shape error therefore ends the read before anything is built.
 */
#include "game/level/leveldata/LayoutReader.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace LayoutReader {
namespace {

using engine::JsonNode;

// Gives null for an absent key, which the callers test together with the kind.
const JsonNode* Member(const JsonNode& object, std::string_view key) {
    std::size_t cursor = 0;
    return object.Find(key, cursor);
}

// An integer that fits an int; anything else reads as 0.
int Number(const JsonNode& node) {
    if (node.kind == JsonNode::Kind::Integer && node.integer >= INT_MIN && node.integer <= INT_MAX)
        return static_cast<int>(node.integer);
    // The limit is compared as unsigned, so a value such as 3000000000 reads as 0 and does not
    // wrap to a negative int.
    if (node.kind == JsonNode::Kind::Unsigned && node.unsignedValue <= static_cast<std::uint64_t>(INT_MAX))
        return static_cast<int>(node.unsignedValue);
    return 0;
}

// The first three numbers of an array of at least three entries.
bool Triple(const JsonNode* node, int out[3]) {
    // Entries after the third are ignored, and a non-integer entry still succeeds as 0; only the
    // shape can fail.
    if (!node || node->kind != JsonNode::Kind::Array || node->items.size() < 3) return false;
    for (int i = 0; i < 3; ++i) out[i] = Number(node->items[static_cast<std::size_t>(i)]);
    return true;
}

}  // namespace

std::optional<MapDataVO> Parse(std::string_view text, std::string& error) {
    JsonNode root;
    if (!engine::JsonRecord::Parse(text, root, error)) return std::nullopt;
    if (root.kind != JsonNode::Kind::Object) {
        error = "the layout is no JSON object";
        return std::nullopt;
    }
    const JsonNode* layers = Member(root, "l");
    if (!layers || layers->kind != JsonNode::Kind::Array) {
        error = "the layout has no array \"l\"";
        return std::nullopt;
    }

    struct Layer {
        int origin[3];
        // Points into the tree under root, so root has to outlive the list.
        const JsonNode* tiles;
    };
    std::vector<Layer> read;
    int zmax = -100000;
    for (std::size_t i = 0; i < layers->items.size(); ++i) {
        const JsonNode& layer = layers->items[i];
        Layer entry{};
        if (layer.kind != JsonNode::Kind::Object || !Triple(Member(layer, "p"), entry.origin)) {
            error = "layer " + std::to_string(i) + " has no \"p\" of three numbers";
            return std::nullopt;
        }
        entry.tiles = Member(layer, "t");
        if (!entry.tiles || entry.tiles->kind != JsonNode::Kind::Array) {
            error = "layer " + std::to_string(i) + " has no array \"t\"";
            return std::nullopt;
        }
        // Checking the tiles here lets the second pass ignore the result of Triple.
        for (std::size_t t = 0; t < entry.tiles->items.size(); ++t) {
            int place[3];
            if (!Triple(&entry.tiles->items[t], place)) {
                error = "tile " + std::to_string(t) + " of layer " + std::to_string(i) + " has fewer than three numbers";
                return std::nullopt;
            }
        }
        if (entry.origin[2] > zmax) zmax = entry.origin[2];
        read.push_back(entry);
    }

    MapDataVO map;
    // Starts below any depth step, so the first layer takes its own d.
    int running = -100000;
    for (const Layer& layer : read) {
        int d = (zmax - layer.origin[2]) / 100;
        // With zmax 300, depths 300, 200, 200 and 0 give d = 0, 1, 1, 3 and indices 0, 1, 2, 3.
        // The index rises strictly, so two layers never share a height.
        running = d > running ? d : running + 1;
        // The skip comes after the index update, so an empty layer still pushes later ones up.
        if (layer.tiles->items.empty()) continue;
        LayerDataVO built;
        built.index = running;
        for (const JsonNode& tile : layer.tiles->items) {
            int place[3] = {0, 0, 0};
            Triple(&tile, place);
            // The file's second coordinate becomes z, and height comes from the index alone.
            // Origin (100, 50) with tile (20, 30) at index 2 gives {120, 300, 80}.
            built.points.push_back({layer.origin[0] + place[0], running * 100 + 100, layer.origin[1] + place[1]});
        }
        map.layers.push_back(std::move(built));
    }
    return map;
}

}  // namespace LayoutReader
