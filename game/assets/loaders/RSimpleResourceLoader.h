/*
 * Each Load passes through two loaders: AutoNew supplies the typed one, its AfterInit starts the
 * inner one, and the inner result goes through OnFinish to the callback built in Load. Subclasses
 * carry no loading code; they choose the asset type and, by overriding virtuals, the extension,
 * the loading mode and the release of the inner loader.
 */
#pragma once
// The typed front of the asset-file loaders: a small class per asset kind that users call with
// Load(path, callback). It holds one RAssetFileLoader<TAsset> for its path (with its own
// extension applied) and mirrors its result.
#include <memory>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/AudioClip.h"
#include "engine/Material.h"
#include "engine/Texture.h"
#include "game/assets/loaders/RAssetFileLoader.h"

// TLoader is the deriving class itself, as in RMaterialLoader below. That lets the static Load
// create the concrete class, so its overrides take effect in AfterInit.
template <class TLoader, class TAsset>
class RSimpleResourceLoader : public AbstractResourceLoader {
public:
    using Callback = std::function<void(bool isOk, std::shared_ptr<TAsset> asset)>;

    // The isReleaseAfterComplete parameter concerns this outer loader; the virtual method of the
    // same name decides it for the inner one.
    static std::shared_ptr<TLoader> Load(const std::string& resourcePath, Callback callback = nullptr,
                                         bool isReleaseAfterComplete = false) {
        return AutoNew<TLoader>(
            resourcePath,
            [resourcePath, callback](bool isOk, const LoadedObject& result) {
                auto asset = result.AssetAs<TAsset>();
                // Both are required: a load that reports success but yields no TAsset is logged
                // and passed on as (false, nullptr).
                if (isOk && asset) {
                    if (callback) callback(true, asset);
                    return;
                }
                LogManager::LogError("file[", resourcePath, "] fail to Load");
                if (callback) callback(false, nullptr);
            },
            false, isReleaseAfterComplete);
    }

    // Reads the loader's own result, so it has something to give only after OnFinish has delivered
    // an asset.
    std::shared_ptr<TAsset> Asset() const { return ResultObject.AssetAs<TAsset>(); }
    float Progress() const override { return AssetLoader ? AssetLoader->Progress() : 0.0f; }
    // Handed to the inner loader in AfterInit. Returning true in a subclass affects that loader
    // only.
    virtual bool IsReleaseAfterComplete() const { return false; }
    virtual LoaderMode GetLoaderMode() const { return LoaderMode::Sync; }

    std::shared_ptr<RAssetFileLoader<TAsset>> AssetLoader;

protected:
    void AfterInit(const LoaderArgs&) override {
        // A load asked for again after a failure gives back the inner loader of the failed one.
        Release(AssetLoader);
        // The inner loader keeps the callback and this object keeps the inner loader, so a
        // shared_ptr here would tie them in a cycle.
        std::weak_ptr<AbstractResourceLoader> weak = shared_from_this();
        AssetLoader = RAssetFileLoader<TAsset>::Load(
            ResourcePathWithExtension(),
            [weak](bool, const LoadedObject& result) {
                // The success flag is dropped since the result is forwarded as it is; the callback
                // in Load judges it by the asset inside.
                if (auto self = std::static_pointer_cast<RSimpleResourceLoader>(weak.lock())) self->OnFinish(result);
            },
            IsReleaseAfterComplete(), GetLoaderMode());
    }

    // Gives back the inner reference taken in AfterInit, which otherwise would keep the asset file
    // loader in use.
    void DoDispose() override {
        AbstractResourceLoader::DoDispose();
        Release(AssetLoader);
    }
};

// Without an override, the Extension() of the base class applies; the same holds for the render
// texture, material and shader loaders.
class RAudioClipLoader : public RSimpleResourceLoader<RAudioClipLoader, engine::AudioClip> {};
class RTextureLoader : public RSimpleResourceLoader<RTextureLoader, engine::Texture2D> {
public:
    std::string Extension() const override { return "png"; }
};
// Same asset type and extension as RTextureLoader, but a separate class, so the two are distinct
// types to AutoNew.
class RTexture2DLoader : public RSimpleResourceLoader<RTexture2DLoader, engine::Texture2D> {
public:
    std::string Extension() const override { return "png"; }
};
// Lightmaps are read as PNG by the store whatever the extension says.
class RTextureLightmapLoader : public RSimpleResourceLoader<RTextureLightmapLoader, engine::Texture2D> {
public:
    std::string Extension() const override { return "exr"; }
};
class RRenderTextureLoader : public RSimpleResourceLoader<RRenderTextureLoader, engine::RenderTexture> {};
class RMaterialLoader : public RSimpleResourceLoader<RMaterialLoader, engine::Material> {};
class RShaderLoader : public RSimpleResourceLoader<RShaderLoader, engine::Shader> {};
class RRuntimeAnimatorControllerLoader
    : public RSimpleResourceLoader<RRuntimeAnimatorControllerLoader, engine::AnimatorController> {
public:
    std::string Extension() const override { return "controller"; }
};
class RAnimationClipLoader : public RSimpleResourceLoader<RAnimationClipLoader, engine::AnimationClip> {
public:
    std::string Extension() const override { return "anim"; }
};
