#pragma once
// Skeleton data for the UI renderers of 2D skeletal animations. A renderer is filled from the
// skeleton file at a resource path ("UI/Skeletons/HardLevelBanner"); the loader's path is the
// sub-asset path of that file's one skeleton data: the file, "|", the data's name (the file's
// own name). Each renderer holds one loader at a time, given back by ReleaseSprite.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "game/assets/loaders/RAssetFileLoader.h"
#include "platform/skeleton/SkeletonData.h"

namespace skeleton {
class SkeletonGraphic;
}  // namespace skeleton

namespace engine {
class Transform;
}  // namespace engine

class RSkeletonDataAssetFileLoader : public RAssetFileLoader<skeleton::SkeletonDataAsset> {
public:
    static std::shared_ptr<RSkeletonDataAssetFileLoader> Load(const std::string& resourcePath,
                                                              AssetFileLoadedCallback callback, bool isReleaseAfterComplete,
                                                              LoaderMode loaderMode) {
        return LoadAs<RSkeletonDataAssetFileLoader>(resourcePath, std::move(callback), isReleaseAfterComplete, loaderMode);
    }

protected:
    void AfterInit(const LoaderArgs& args) override;
};

class RSkeletonDataAssetLoader : public AbstractResourceLoader {
public:
    using Callback = std::function<void(bool isOk, std::shared_ptr<skeleton::SkeletonDataAsset> data)>;

    // "file|name" of the skeleton data at the resource path; a path that already names a
    // sub-asset stays as it is.
    static std::string SkeletonPathOf(const std::string& data);
    // Null (logged) for an empty path; otherwise the callback runs exactly once.
    static std::shared_ptr<RSkeletonDataAssetLoader> Load(const std::string& data, Callback callback,
                                                          bool isReleaseAfterComplete);
    // Loads the data into the renderer (its previous data given back first) and starts the
    // renderer's starting animation anew; completeAction runs once it has the data.
    static void SetSkeletonDataAsset(skeleton::SkeletonGraphic* renderer, const std::string& data,
                                     std::function<void()> completeAction);
    // Takes the renderer's data away and gives its reference back.
    static void ReleaseSprite(skeleton::SkeletonGraphic* renderer);
    // ReleaseSprite for every renderer in the subtree, inactive ones included.
    static void ReleaseAllSkeletons(engine::Transform* transform);
    static std::size_t LoadedCount() { return _loaded.size(); }
    static void ResetForTests() { _loaded.clear(); }

    std::shared_ptr<skeleton::SkeletonDataAsset> DataAsset() const {
        return ResultObject.AssetAs<skeleton::SkeletonDataAsset>();
    }
    float Progress() const override { return AssetLoader ? AssetLoader->Progress() : 0.0f; }
    std::shared_ptr<RSkeletonDataAssetFileLoader> AssetLoader;

protected:
    void AfterInit(const LoaderArgs& args) override;
    void DoDispose() override;

private:
    struct Entry {
        engine::Ref<skeleton::SkeletonGraphic> renderer;
        std::shared_ptr<RSkeletonDataAssetLoader> loader;
    };
    // By the renderer's instance id, so a destroyed renderer's entry is never taken for a new one.
    static inline std::map<std::int32_t, Entry> _loaded;
};
