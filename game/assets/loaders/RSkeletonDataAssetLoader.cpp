/*
 * Loads skeleton data by a path of the form "file|name" and binds it to renderers.
 * SetSkeletonDataAsset goes through Load to an RSkeletonDataAssetLoader, which starts an
 * RSkeletonDataAssetFileLoader for the actual read; the result returns by OnFinish to the
 * renderer. _loaded maps a renderer's instance id to its loader, and ReleaseSprite uses it to give
 * the reference back.
 */
#include "game/assets/loaders/RSkeletonDataAssetLoader.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/frame/log/LogManager.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace {

// The file part of a sub-asset path.
std::string FilePartOf(const std::string& path) { return path.substr(0, path.find('|')); }

}  // namespace

void RSkeletonDataAssetFileLoader::AfterInit(const LoaderArgs& args) {
    const std::string& path = ResourcePathWithExtension();
    const std::size_t bar = path.find('|');
    // Exactly one bar is accepted. "a/b.asset|b" has its bar at index 9 and splits into
    // "a/b.asset" and "b"; "a/b.asset" and "a|b|c" both fail.
    if (bar == std::string::npos || path.find('|', bar + 1) != std::string::npos) {
        // Not a sub-asset path: a failed load rather than one that never ends.
        LogManager::LogError("RSubAssetResourceLoader fail to load ", path, " ,not a sub-asset path");
        OnFinish(nullptr);
        return;
    }
    const std::string file = path.substr(0, bar);
    const std::string name = path.substr(bar + 1);
    ResourceManager* manager = ResourceManager::Instance();
    if (!manager || !manager->IsLoadAssetBundle) {
        // A skeleton file holds one skeleton data, named after the file: any other name is none.
        auto data = engine::Resources::Load<skeleton::SkeletonDataAsset>(file);
        if (data && data->Name() != name) {
            LogManager::LogError("FindSubAsset error");
            data = nullptr;
        }
        // data is null here when nothing was loaded as well as when the name differed, so both
        // cases finish the same way.
        FinishWithAsset(data);
        return;
    }
    std::optional<std::string> abName;
    // The bundle is looked up by the file part alone, without the bar and the name.
    if (manager->ABManifest) abName = manager->ABManifest->GetABNameFromSubAssetResourcePath(file);
    if (!abName) {
        LogManager::LogError("找不到ab文件 in RSkeletonAssetFileLoader ", file);
        OnFinish(nullptr);
        return;
    }
    StartBundleRead(*abName, file, LoaderModeArg(args), false);
}

// A path that already has a bar is kept. Otherwise the asset's own name is appended, so short and
// full spellings of one skeleton lead to the same loader path.
std::string RSkeletonDataAssetLoader::SkeletonPathOf(const std::string& data) {
    if (data.find('|') != std::string::npos) return data;
    return data + "|" + engine::AssetNameOf(data);
}

std::shared_ptr<RSkeletonDataAssetLoader> RSkeletonDataAssetLoader::Load(const std::string& data, Callback callback,
                                                                         bool isReleaseAfterComplete) {
    // Returns null without running the callback, unlike a load that starts and then fails.
    if (data.empty()) {
        LogManager::LogError("data == null");
        return nullptr;
    }
    const std::string path = SkeletonPathOf(data);
    return AutoNew<RSkeletonDataAssetLoader>(
        path,
        [path, callback](bool isOk, const LoadedObject& result) {
            auto asset = result.AssetAs<skeleton::SkeletonDataAsset>();
            if (isOk && asset) {
                if (callback) callback(true, asset);
                return;
            }
            // Logs the file without the part after the bar, which is the part that can be looked
            // for on disk.
            LogManager::LogError("file[", FilePartOf(path), "] fail to Load");
            if (callback) callback(false, nullptr);
        },
        false, isReleaseAfterComplete);
}

void RSkeletonDataAssetLoader::AfterInit(const LoaderArgs&) {
    Release(AssetLoader);
    // Held weakly because the inner loader, owned by this one, stores the callback; a result
    // arriving after this loader is gone is dropped.
    std::weak_ptr<AbstractResourceLoader> weak = shared_from_this();
    AssetLoader = RSkeletonDataAssetFileLoader::Load(
        ResourcePathWithExtension(),
        [weak](bool, const LoadedObject& result) {
            if (auto self = std::static_pointer_cast<RSkeletonDataAssetLoader>(weak.lock())) self->OnFinish(result);
        },
        false, LoaderMode::Sync);
}

void RSkeletonDataAssetLoader::DoDispose() {
    AbstractResourceLoader::DoDispose();
    Release(AssetLoader);
}

// The checks for a dead renderer and empty data come before ReleaseSprite, so a rejected call
// leaves the current skeleton in place.
void RSkeletonDataAssetLoader::SetSkeletonDataAsset(skeleton::SkeletonGraphic* renderer, const std::string& data,
                                                    std::function<void()> completeAction) {
    if (!engine::IsLive(renderer)) {
        LogManager::LogError("graphic == null");
        return;
    }
    if (data.empty()) {
        LogManager::LogError("data == null");
        return;
    }
    ReleaseSprite(renderer);
    const std::int32_t key = renderer->InstanceId();
    engine::Ref<skeleton::SkeletonGraphic> target(renderer);
    // Stored first: a load from the built-in resources completes inside Load.
    _loaded[key] = Entry{target, nullptr};
    auto loader = Load(
        data,
        [target, data, completeAction](bool isOk, std::shared_ptr<skeleton::SkeletonDataAsset> asset) {
            if (!isOk || !asset) {
                LogManager::LogError("fail to load graphic ", data);
                return;
            }
            // The renderer can be destroyed while the data loads. Nothing is set then and
            // completeAction does not run.
            if (!target) return;
            target->SetSkeletonData(std::move(asset));
            // Must follow SetSkeletonData, so that the renderer is initialized from the new data.
            target->Initialize(true);
            if (completeAction) completeAction();
        },
        false);
    // Searched again instead of keeping an iterator, because completeAction may already have run
    // inside Load and changed _loaded.
    if (auto it = _loaded.find(key); it != _loaded.end()) it->second.loader = std::move(loader);
}

void RSkeletonDataAssetLoader::ReleaseSprite(skeleton::SkeletonGraphic* renderer) {
    if (!renderer) return;
    auto it = _loaded.find(renderer->InstanceId());
    if (it == _loaded.end()) return;
    // The entry is moved out and erased before any outside call, so a nested ReleaseSprite for the
    // same renderer finds nothing and returns.
    Entry entry = std::move(it->second);
    _loaded.erase(it);
    if (entry.renderer) entry.renderer->SetSkeletonData(nullptr);
    // The loader is still null if the release happens while Load is running, before the pointer
    // has been stored.
    if (entry.loader) Release(entry.loader);
}

// Passing true includes inactive children. Renderers without an entry in _loaded pass through
// ReleaseSprite unchanged.
void RSkeletonDataAssetLoader::ReleaseAllSkeletons(engine::Transform* transform) {
    if (!engine::IsLive(transform)) return;
    for (skeleton::SkeletonGraphic* renderer :
         transform->GetSceneObject()->GetComponentsInChildren<skeleton::SkeletonGraphic>(true))
        ReleaseSprite(renderer);
}
