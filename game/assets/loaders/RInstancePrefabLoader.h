#pragma once
// Places one copy of an object template in the scene, under a parent, optionally at a position
// and rotation. Every Load makes its own loader, which owns the copy: giving the loader back
// destroys the copy at the next collection pass. The template itself is shared and read once.
#include <memory>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/assets/loaders/RAssetFileLoader.h"

class RInstancePrefabLoader : public AbstractResourceLoader {
public:
    using Callback = std::function<void(bool isOk, engine::Object* instance)>;

    static std::shared_ptr<RInstancePrefabLoader> Load(const std::string& resourcePath, bool isShow, engine::Transform* parent,
                                                       engine::Vector3 position, engine::Quaternion rotation,
                                                       Callback callback, bool isReleaseAfterComplete);
    // The copy keeps the template's own local placement.
    static std::shared_ptr<RInstancePrefabLoader> Load(const std::string& resourcePath, bool isShow, engine::Transform* parent,
                                                       Callback callback, bool isReleaseAfterComplete);
    // Loads the template only; the caller owns the returned reference.
    static std::shared_ptr<RAssetFileLoader<engine::Template>> Preload(const std::string& resourcePath,
                                                                       std::function<void(bool isOk)> callback);
    static engine::Routine CoPreload(std::string resourcePath, std::function<void(bool isOk)> callback);

    std::string Extension() const override { return "prefab"; }
    float Progress() const override { return _assetLoader ? _assetLoader->Progress() : 0.0f; }
    engine::SceneObject* InstanceAsset() const { return _instanceAsset.Get(); }

protected:
    void AfterInit(const LoaderArgs& args) override;
    void DoDispose() override;

private:
    void Place(const LoaderArgs& args, engine::SceneObject* prefab);
    engine::Ref<engine::SceneObject> _instanceAsset;
    std::shared_ptr<RAssetFileLoader<engine::Template>> _assetLoader;
};
