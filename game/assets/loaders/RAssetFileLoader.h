/*
 * Turns a resource path into one asset held by a shared, counted loader. AfterInit picks the
 * source: the resource store finishes in place, while bundle mode starts ReadFromBundle, which
 * awaits WaitForBundle before it touches the bundle. The routines, Progress and DoDispose share
 * _bundleLoader, one counted reference that is given back on a failed wait or at disposal.
 */
#pragma once
// Reads one asset of engine asset type T at a resource path: from the resource store (its path
// without extension, always at once), or in bundle mode from the bundle the manifest names for
// the path. Every loader that needs a file goes through one of these.
#include <chrono>
#include <memory>
#include <string>

#include "engine/AssetBundle.h"
#include "engine/Resources.h"
#include "game/assets/ResourceManager.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/assets/loaders/RAssetBundleLoader.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

// T is part of the cache identity because AutoNew keeps one dictionary per loader class: the same
// path loaded as two asset types gives two loaders. Within one T, "ui/icon.png" has the key
// "ui/icon".
template <class T>
class RAssetFileLoader : public AbstractResourceLoader {
public:
    using AssetFileLoadedCallback = std::function<void(bool isOk, const LoadedObject& asset)>;

    static std::shared_ptr<RAssetFileLoader> Load(const std::string& resourcePath, AssetFileLoadedCallback callback,
                                                  bool isReleaseAfterComplete, LoaderMode loaderMode) {
        return LoadAs<RAssetFileLoader>(resourcePath, std::move(callback), isReleaseAfterComplete, loaderMode);
    }

    std::shared_ptr<T> Asset() const { return ResultObject.AssetAs<T>(); }

    // In bundle mode the bundle fills the first half and an asynchronous asset read the second: a
    // bundle at 0.6 reports 0.3, and a request at 0.5 reports 0.75. Without a bundle loader, as
    // with a store load, the value is 1.
    float Progress() const override {
        if (!_bundleLoader) return 1;
        if (!_bundleLoader->IsCompleted()) return _bundleLoader->Progress() / 2;
        if (_assetBundleRequest && !_assetBundleRequest->IsDone()) return (_assetBundleRequest->Progress() + 1) / 2;
        return 1;
    }

    // Raised by DoDispose.
    engine::Event<> _disposeEvent;

protected:
    // The Load of a subclass that keeps its own cache class.
    template <class TLoader>
    static std::shared_ptr<TLoader> LoadAs(const std::string& resourcePath, AssetFileLoadedCallback callback,
                                           bool isReleaseAfterComplete, LoaderMode loaderMode) {
        // The cache goes by TLoader, so a subclass and this class hold separate loaders for the
        // same path. The mode travels as argument 0, where AfterInit looks for it.
        return AutoNew<TLoader>(resourcePath, std::move(callback), false, isReleaseAfterComplete, {loaderMode});
    }

    void AfterInit(const LoaderArgs& args) override {
        const LoaderMode mode = LoaderModeArg(args);
        ResourceManager* manager = ResourceManager::Instance();
        if (!manager || !manager->IsLoadAssetBundle) {
            // This completes before AutoNew has added the caller's callback, and the requested
            // mode plays no part.
            OnFinish(engine::Resources::Load<T>(PathUtils::GetPathWithoutExtension(ResourcePathWithExtension())));
            return;
        }
        const std::string& path = ResourcePathWithExtension();
        std::optional<std::string> main, sub;
        if (manager->ABManifest) {
            main = manager->ABManifest->GetABNameFromMainAssetResourcePath(path);
            // The sub-asset table is consulted only when the path is no main asset; without a
            // manifest both names stay unset and the load fails below.
            if (!main) sub = manager->ABManifest->GetABNameFromSubAssetResourcePath(path);
        }
        if (!main && !sub) {
            LogManager::LogError("找不到ab文件", path);
            OnFinish(nullptr);
            return;
        }
        // wholeBundle keeps its default of true, so the path does not choose the asset here; the
        // bundle's content of type T does.
        StartBundleRead(main ? *main : *sub, path, mode);
    }

    // Reads the asset from a bundle: the bundle's assets of type T (the last one), or with
    // `assetName` that one asset.
    void StartBundleRead(const std::string& abName, const std::string& assetName, LoaderMode mode, bool wholeBundle = true) {
        auto self = std::static_pointer_cast<RAssetFileLoader>(shared_from_this());
        // The IsCompleted check keeps to one OnFinish per Init if the loader has already finished
        // when the start reports failure.
        if (!StartLoaderRoutine(ReadFromBundle(self, abName, assetName, mode, wholeBundle)) && !IsCompleted()) OnFinish(nullptr);
    }

    // Gives the bundle loader back and ends without result, when this loader was parked or the
    // bundle did not load; true when the read should go on.
    static engine::Routine WaitForBundle(std::shared_ptr<RAssetFileLoader> self, std::string abName, LoaderMode mode,
                                         bool& goOn) {
        // Cleared first so that each early co_return means stop. The reference points into the
        // frame of ReadFromBundle, which stays suspended while it awaits this routine.
        goOn = false;
        // No callback is passed because the loop below polls for completion; the reference is kept
        // for the read that follows.
        self->_bundleLoader = RAssetBundleLoader::Load(abName, nullptr, false, mode);
        while (self->_bundleLoader && !self->_bundleLoader->IsCompleted()) {
            // A parked loader has no users left, so the wait is abandoned, yet OnFinish still runs
            // to complete the load.
            if (self->IsReadyDisposed()) {
                Release(self->_bundleLoader);
                self->OnFinish(nullptr);
                co_return;
            }
            co_await engine::NextFrame{};
        }
        // The loader is null when the bundle name is empty, and Release accepts that.
        if (!self->_bundleLoader || !self->_bundleLoader->IsSuccess()) {
            LogManager::LogError("[RAssetFileLoader]Load BundleLoader Failed(Error) when Finished: ", self->ResourcePathWithExtension());
            Release(self->_bundleLoader);
            self->OnFinish(nullptr);
            co_return;
        }
        goOn = true;
    }

    static engine::Routine ReadFromBundle(std::shared_ptr<RAssetFileLoader> self, std::string abName, std::string assetName,
                                          LoaderMode mode, bool wholeBundle) {
        bool goOn = false;
        co_await WaitForBundle(self, abName, mode, goOn);
        if (!goOn) co_return;
        // Timing starts once the bundle is ready, so the logged time covers the asset read alone.
        auto start = ResourceManager::Clock::now();
        auto bundle = self->_bundleLoader->Bundle();
        std::shared_ptr<T> asset;
        if (!bundle->IsStreamedSceneAssetBundle()) {
            if (mode == LoaderMode::Sync) {
                if (wholeBundle) {
                    auto all = bundle->template LoadAllAssets<T>();
                    // With assets a, b and c of type T, c becomes the result.
                    if (!all.empty()) asset = all.back();
                } else {
                    asset = bundle->template LoadAsset<T>(assetName);
                }
            } else {
                self->_assetBundleRequest = wholeBundle ? bundle->template LoadAllAssetsAsync<T>()
                                                        : bundle->template LoadAssetAsync<T>(assetName);
                // The local share keeps the request available after the wait even if the member is
                // reset.
                auto request = self->_assetBundleRequest;
                co_await request;
                if (!request->AllAssets().empty()) asset = std::dynamic_pointer_cast<T>(request->AllAssets().back());
            }
            // Unlike a failed wait, this ending keeps the bundle reference until DoDispose.
            if (!asset) {
                LogManager::LogError("[RAssetFileLoader] LoadAllAssetsAsync Failed(Error) when Finished: ", self->ResourcePathWithExtension());
                self->OnFinish(nullptr);
                co_return;
            }
        }
        // The bundle loader takes a share too, so the asset stays referenced until that loader is
        // disposed.
        self->_bundleLoader->PushLoadedAsset(asset);
        ResourceManager::LogLoadTime("AssetFileBridge", self->ResourcePathWithExtension(), start);
        if (!asset) LogManager::LogError("Asset is NULL: ", self->ResourcePathWithExtension());
        self->OnFinish(asset);
    }

    void DoDispose() override {
        AbstractResourceLoader::DoDispose();
        // Listeners run while the bundle reference is still held; it is given back only
        // afterwards.
        _disposeEvent.Invoke();
        Release(_bundleLoader);
        _assetBundleRequest = nullptr;
    }

    std::shared_ptr<RAssetBundleLoader> _bundleLoader;
    // Set only by asynchronous reads; Progress uses it for the second half.
    std::shared_ptr<engine::ResourceRequest> _assetBundleRequest;
};
