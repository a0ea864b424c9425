#pragma once
// The bundle manifest: which bundle holds which resource path. It is the text asset
// "clientabmanifest" of the bundle of that name, JSON:
//     {"Elements": {"<bundle name>": {"ResourcePath": "UI/Atlases/Icons.png", "IsRootFile": true,
//                                     "Infos": ["..."], "Dependencies": ["..."]}}}
// Elements are walked in bundle-name order; the first bundle recorded for a path wins.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AssetBundleManifestElement {
    std::string ResourcePath;
    std::vector<std::string> Infos;
    bool IsRootFile = false;
    std::vector<std::string> Dependencies;
};

class AssetBundleManifest {
public:
    // Kept in key order.
    std::map<std::string, AssetBundleManifestElement> Elements;

    // Null (with a logged error) for text that is not a manifest.
    static std::shared_ptr<AssetBundleManifest> Parse(const std::string& json);

    // The bundle of a path, or nothing.
    std::optional<std::string> GetABNameFromMainAssetResourcePath(const std::string& path);
    std::optional<std::string> GetABNameFromSubAssetResourcePath(const std::string& path);
    bool IsSubAsset(const std::string& path);
    const AssetBundleManifestElement* GetABManifestElementByABName(const std::string& abName) const;
    const std::vector<std::string>* GetDependences(const std::string& abName) const;
    void InitABNameWithResourcePathDictionary();

private:
    std::optional<std::map<std::string, std::string>> _resourcePathWithABName;
    std::optional<std::map<std::string, std::string>> _subAssetResoucePathWithABName;
};
