#pragma once
// The loader of one asset bundle by name. It opens the bundle file (ResourceManager's bundle
// folders), at once in Sync mode and in the next frame in Async mode; a bundle that is not there
// or does not open completes the loader with no result and a logged error.
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Delegate.h"
#include "engine/Resources.h"
#include "game/assets/AssetBundleManifest.h"
#include "game/assets/loaders/AbstractResourceLoader.h"

class RAssetBundleLoader : public AbstractResourceLoader {
public:
    using CAssetBundleLoaderDelegate = std::function<void(bool isOk, std::shared_ptr<engine::AssetBundle> bundle)>;

    static inline engine::Event<const std::string&> NewAssetBundleLoaderEvent;
    static inline engine::Event<RAssetBundleLoader*> AssetBundlerLoaderErrorEvent;

    static std::shared_ptr<RAssetBundleLoader> Load(const std::string& abName, CAssetBundleLoaderDelegate callback,
                                                    bool isReleaseAfterComplete, LoaderMode loaderMode);

    std::shared_ptr<engine::AssetBundle> Bundle() const { return ResultObject.AssetAs<engine::AssetBundle>(); }
    void PushLoadedAsset(std::shared_ptr<engine::Asset> asset) { _loadedAssets.push_back(std::move(asset)); }
    const AssetBundleManifestElement* ABManifestElement = nullptr;

    void Release() override;
    using AbstractResourceLoader::Release;

protected:
    void AfterInit(const LoaderArgs& args) override;
    void OnFinish(LoadedObject result) override;
    void DoDispose() override;

private:
    static engine::Routine OpenAsync(std::shared_ptr<RAssetBundleLoader> self, std::string file);
    std::shared_ptr<engine::ResourceRequest> _assetBundleCreateRequest;
    std::vector<std::shared_ptr<engine::Asset>> _loadedAssets;
    LoaderMode _loaderMode = LoaderMode::Sync;
};

// The loader mode among a loader's initialisation arguments; Sync when none is given.
LoaderMode LoaderModeArg(const LoaderArgs& args, std::size_t index = 0);
