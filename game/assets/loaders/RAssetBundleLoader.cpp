/*
 * Opens a bundle by name and hands it to the caller's callback. For a new name Load reaches
 * AfterInit through AutoNew; it resolves the file, then finishes in place or starts OpenAsync.
 * Both ways end in OnFinish, and DoDispose later unloads what was opened.
 */
#include "game/assets/loaders/RAssetBundleLoader.h"

#include "engine/Application.h"
#include "game/assets/ResourceManager.h"
#include "game/frame/log/LogManager.h"

LoaderMode LoaderModeArg(const LoaderArgs& args, std::size_t index) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrongly
    // typed argument means Sync, as a missing one does.
    if (index < args.size())
        if (const auto* mode = std::any_cast<LoaderMode>(&args[index])) return *mode;
    return LoaderMode::Sync;
}

std::shared_ptr<RAssetBundleLoader> RAssetBundleLoader::Load(const std::string& abName, CAssetBundleLoaderDelegate callback,
                                                             bool isReleaseAfterComplete, LoaderMode loaderMode) {
    LoaderDelgate completion;
    // A null callback stays unwrapped, since the lambda would throw std::bad_function_call when it
    // called the empty function.
    if (callback)
        completion = [callback](bool isOk, const LoadedObject& result) {
            callback(isOk, result.AssetAs<engine::AssetBundle>());
        };
    return AutoNew<RAssetBundleLoader>(abName, completion, false, isReleaseAfterComplete, {loaderMode});
}

void RAssetBundleLoader::AfterInit(const LoaderArgs& args) {
    _loaderMode = LoaderModeArg(args);
    const std::string& abName = ResourcePathWithExtension();
    NewAssetBundleLoaderEvent.Invoke(abName);
    ResourceManager* manager = ResourceManager::Instance();
    if (manager && manager->ABManifest) ABManifestElement = manager->ABManifest->GetABManifestElementByABName(abName);
    std::string file = manager ? manager->FindBundleFile(abName) : std::string();
    if (file.empty()) {
        LogManager::LogError("[RAssetBundleLoader]找不到ab文件 ", abName);
        OnFinish(nullptr);
        return;
    }
    if (_loaderMode == LoaderMode::Sync) {
        OnFinish(engine::AssetBundle::LoadFromFile(file));
        return;
    }
    // The routine takes this pointer by value, which keeps the loader alive until the file has
    // opened.
    auto self = std::static_pointer_cast<RAssetBundleLoader>(shared_from_this());
    if (!StartLoaderRoutine(OpenAsync(self, file)) && !IsCompleted()) OnFinish(nullptr);
}

engine::Routine RAssetBundleLoader::OpenAsync(std::shared_ptr<RAssetBundleLoader> self, std::string file) {
    self->_assetBundleCreateRequest = engine::AssetBundle::LoadFromFileAsync(file);
    auto request = self->_assetBundleCreateRequest;
    co_await request;
    self->OnFinish(request->GetAsset());
}

void RAssetBundleLoader::OnFinish(LoadedObject result) {
    _assetBundleCreateRequest = nullptr;
    // A missing file and one that does not open both arrive here as a null result, so listeners
    // hear of either before the base class completes the loader.
    if (!result) AssetBundlerLoaderErrorEvent.Invoke(this);
    AbstractResourceLoader::OnFinish(std::move(result));
}

void RAssetBundleLoader::Release() {
    if (engine::Application::IsEditor() && ResourcePathWithExtension().find("Arial") != std::string::npos)
        LogManager::LogError("要释放Arial字体！！错啦！！builtinextra:", ResourcePathWithExtension());
    AbstractResourceLoader::Release();
}

void RAssetBundleLoader::DoDispose() {
    // Drops this loader's shares of the assets before unloading; a failed load has no bundle to
    // unload.
    _loadedAssets.clear();
    if (auto bundle = Bundle()) bundle->Unload(false);
}
