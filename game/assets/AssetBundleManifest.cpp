/*
 * Turns the manifest's JSON into elements and answers which bundle holds a path. Parse fills
 * Elements, keyed by bundle name. Lookups by path use two reverse maps, one for main assets and
 * one for sub-assets, which are built together on the first call; lookups by bundle name read
 * Elements directly. Once the maps exist, later changes to Elements do not reach them.
 */
#include "game/assets/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

#include "game/frame/log/LogManager.h"

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(const std::string& json) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    // The order matters: the type and the key are checked before the key is read.
    if (j.is_discarded() || !j.is_object() || !j.contains("Elements") || !j["Elements"].is_object()) {
        LogManager::LogError("[AssetBundleManifest]not a manifest");
        return nullptr;
    }
    auto manifest = std::make_shared<AssetBundleManifest>();
    // A missing field gets its default, but a field of the wrong type throws, and then the whole
    // manifest is refused rather than loaded in part.
    try {
        for (auto& [name, e] : j["Elements"].items()) {
            AssetBundleManifestElement element;
            element.ResourcePath = e.value("ResourcePath", std::string());
            element.IsRootFile = e.value("IsRootFile", false);
            element.Infos = e.value("Infos", std::vector<std::string>());
            element.Dependencies = e.value("Dependencies", std::vector<std::string>());
            manifest->Elements.emplace(name, std::move(element));
        }
    } catch (const nlohmann::json::exception& e) {
        LogManager::LogError("[AssetBundleManifest]not a manifest: ", e.what());
        return nullptr;
    }
    return manifest;
}

void AssetBundleManifest::InitABNameWithResourcePathDictionary() {
    // Both maps are filled in the same pass, so later calls return here.
    if (_resourcePathWithABName && _subAssetResoucePathWithABName) return;
    auto& main = _resourcePathWithABName.emplace();
    auto& sub = _subAssetResoucePathWithABName.emplace();
    for (const auto& [abName, element] : Elements) {
        if (element.IsRootFile) {
            // A refused main path skips the rest of the element as well. If bundles a and b are
            // both root files for one path, a keeps it and none of b's Infos are recorded.
            if (auto it = main.find(element.ResourcePath); it != main.end()) {
                LogManager::LogError("<", element.ResourcePath, ", ", it->second,
                                     "> already in _resourcePathWithABName, fail to add value ", abName);
                continue;
            }
            main.emplace(element.ResourcePath, abName);
        } else {
            if (auto it = sub.find(element.ResourcePath); it != sub.end()) {
                LogManager::LogError("<", element.ResourcePath, ", ", it->second,
                                     "> already in _subAssetResoucePathWithABName, fail to add value ", abName);
                continue;
            }
            sub.emplace(element.ResourcePath, abName);
        }
        // Infos count as sub-assets for root and other elements alike. A duplicate here skips just
        // that entry.
        for (const std::string& info : element.Infos) {
            if (auto it = sub.find(info); it != sub.end()) {
                LogManager::LogError("<", info, ", ", it->second, "> already in dict, fail to add value ", abName);
                continue;
            }
            sub.emplace(info, abName);
        }
    }
    LogManager::Log("Element", Elements.size(), "_abNameWithResourcePath", main.size());
}

// Not const, because the first lookup builds the maps.
std::optional<std::string> AssetBundleManifest::GetABNameFromMainAssetResourcePath(const std::string& path) {
    InitABNameWithResourcePathDictionary();
    auto it = _resourcePathWithABName->find(path);
    if (it == _resourcePathWithABName->end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AssetBundleManifest::GetABNameFromSubAssetResourcePath(const std::string& path) {
    InitABNameWithResourcePathDictionary();
    auto it = _subAssetResoucePathWithABName->find(path);
    if (it == _subAssetResoucePathWithABName->end()) return std::nullopt;
    return it->second;
}

bool AssetBundleManifest::IsSubAsset(const std::string& path) { return GetABNameFromSubAssetResourcePath(path).has_value(); }

const AssetBundleManifestElement* AssetBundleManifest::GetABManifestElementByABName(const std::string& abName) const {
    // The pointer leads into Elements and stays valid until that entry is removed or the manifest
    // is destroyed.
    auto it = Elements.find(abName);
    return it == Elements.end() ? nullptr : &it->second;
}

const std::vector<std::string>* AssetBundleManifest::GetDependences(const std::string& abName) const {
    const AssetBundleManifestElement* e = GetABManifestElementByABName(abName);
    // Null means an unknown bundle; a known bundle without dependencies gives an empty list.
    return e ? &e->Dependencies : nullptr;
}
