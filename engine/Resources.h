#pragma once
// The resource store: assets by resource path without extension from the content folder,
// Application::DataPath() + "/Resources" (so "UI/Atlases/Icons" is
// <data>/Resources/UI/Atlases/Icons.png for a texture). Each asset type knows its extensions;
// when several files of one name exist, the type's first extension wins. One asset per path and
// type is kept and shared until UnloadUnusedAssets finds that nobody else holds it.
// Paths use "/"; a path that climbs out of the folder ("..") or is absolute finds nothing.
//
// Loads run at once (Load) or across frames (LoadAsync: the request is done from the next
// frame on, and a routine can co_await it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"

namespace engine {

// Work that completes in a later frame than the one that asked for it.
class AsyncRequest {
public:
    explicit AsyncRequest(std::function<void()> work = {});
    virtual ~AsyncRequest() = default;
    // From the first frame after the request on; the work runs on the first such call.
    bool IsDone() const;
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }

private:
    std::int64_t _frame;
    mutable std::function<void()> _work;
    mutable bool _done = false;
};

class ResourceRequest : public AsyncRequest {
public:
    explicit ResourceRequest(std::function<std::vector<std::shared_ptr<Asset>>()> load);
    // The asset (the first one of a load of several); null until done or when nothing was found.
    std::shared_ptr<Asset> GetAsset() const;
    const std::vector<std::shared_ptr<Asset>>& AllAssets() const;

private:
    ResourceRequest(std::shared_ptr<std::vector<std::shared_ptr<Asset>>> assets,
                    std::function<std::vector<std::shared_ptr<Asset>>()> load);
    std::shared_ptr<std::vector<std::shared_ptr<Asset>>> _assets;
};

class Resources {
public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string key = NormalizePath(path);
        if (key.empty()) return nullptr;
        return ContentFiles().Dependency<T>(key);
    }

    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        std::string p(path);
        return std::make_shared<ResourceRequest>([p]() -> std::vector<std::shared_ptr<Asset>> {
            if (auto a = Load<T>(p)) return {a};
            return {};
        });
    }

    // Lets go of every kept asset that nobody else holds (assets held only through other
    // unused assets go too); done in the next frame.
    static std::shared_ptr<AsyncRequest> UnloadUnusedAssets();
    static int LoadedAssetCount();
    // Bytes the loaded assets take, all of them and the textures among them.
    static std::size_t LoadedAssetBytes();
    static std::size_t LoadedTextureBytes();

    // The content folder as a place of files, and its location.
    static const AssetFiles& ContentFiles();
    static std::string ResourcesFolder();
    // The form the store keys paths by: "/" separators, no leading "/"; empty for a path that
    // is empty, absolute after all, or climbs out with "..".
    static std::string NormalizePath(std::string_view path);

    // Test-only: forget every kept asset.
    static void ResetForTests();
};

}  // namespace engine
