#pragma once
// Packed config files written where the config managers look for them, and the shipped
// config sources of the repository.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/data/packed/DataPacker.h"
#include "tests/game/data/packed/PackedBytes.h"

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileUtils::WriteAllBytes(path, FileUtils::Bytes(bytes.begin(), bytes.end()));
}

// A packed file among the app's built-in resources.
inline void WritePackedResource(const std::string& resourcePath, const DataPacker::ConfigsData& configs) {
    WriteFileBytes(PathUtils::GetFullPathFromResourcePath(resourcePath), PackConfigs(configs));
}

inline std::string SourceRoot() {
    if (const char* dir = std::getenv("TILEGAME_SOURCE_DIR")) return dir;
    std::filesystem::path file(__FILE__);
    // A compiler cache may hand the compiler this path relative to the build folder, the
    // content folder's parent.
    if (file.is_relative()) file = std::filesystem::path(TILEGAME_CONTENT_DIR).parent_path() / file;
    return file.lexically_normal().parent_path().parent_path().parent_path().parent_path().generic_string();
}

// Every shipped config of a folder under content/configs, named by file stem after the prefix.
inline DataPacker::ConfigsData ShippedConfigs(const std::string& folder, const std::string& prefix = "") {
    DataPacker::ConfigsData configs;
    std::filesystem::path dir = std::filesystem::path(SourceRoot()) / "content" / "configs" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        configs.emplace_back(prefix + entry.path().stem().string(), FileUtils::ReadAllText(entry.path().generic_string()));
    }
    return configs;
}

// What the data build packs into the game's config file.
inline DataPacker::ConfigsData ShippedGameConfigs() {
    DataPacker::ConfigsData configs = ShippedConfigs("");
    for (auto& scene : ShippedConfigs("scenes", PathUtils::SceneConfigsResourcePath() + "/")) configs.push_back(std::move(scene));
    return configs;
}
