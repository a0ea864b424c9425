/*
 * Finds an asset's file by trying extensions in order, reads text assets that way, and splits
 * resource paths into name and folder.
 */
#include "engine/Asset.h"

namespace engine {

std::string AssetFiles::FindExtension(const std::string& path, std::initializer_list<std::string_view> extensions) const {
    for (std::string_view ext : extensions) {
        std::string candidate = path + std::string(ext);
        // The caller's order decides: with both .txt and .json present, TextAsset reads the .txt.
        if (Exists(candidate)) return std::string(ext);
    }
    return {};
}

std::shared_ptr<TextAsset> TextAsset::Read(const AssetFiles& files, const std::string& path) {
    std::string ext = files.FindExtension(path, {".bytes", ".txt", ".json", ".csv", ".xml", ".yaml"});
    if (ext.empty()) return nullptr;
    std::optional<Bytes> bytes = files.Read(path + ext);
    // A file can be found and still give no bytes, so the read is checked too.
    if (!bytes) return nullptr;
    return std::make_shared<TextAsset>(AssetNameOf(path), std::move(*bytes));
}

std::string AssetNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AssetFolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
