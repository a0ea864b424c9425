#pragma once
// Adds a whole scene to the running ones: the scene file at a resource path (".scene", a tree of
// root objects), named by the path's file name. Giving the loader back unloads the scene.
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "game/assets/loaders/RAssetFileLoader.h"

class RSceneLoader : public AbstractResourceLoader {
public:
    static std::shared_ptr<RSceneLoader> Load(const std::string& resourcePath, std::function<void(bool isOk)> callback,
                                              bool isReleaseAfterComplete, LoaderMode mode);

    const std::string& SceneName() const { return _sceneName; }
    float Progress() const override { return _assetLoader ? _assetLoader->Progress() : 0.0f; }

protected:
    void AfterInit(const LoaderArgs& args) override;
    void DoDispose() override;

private:
    static engine::Routine LoadScene(std::shared_ptr<RSceneLoader> self);

    std::shared_ptr<RAssetFileLoader<engine::SceneAsset>> _assetLoader;
    LoaderMode _mode = LoaderMode::Sync;
    std::string _sceneName;
};
