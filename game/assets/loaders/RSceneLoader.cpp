/*
 * Loads a scene file as an asset, registers it and adds it to the running scenes. AfterInit
 * derives the scene name and starts LoadScene as a routine; that routine waits for the inner asset
 * loader, then loads the scene by name in the chosen mode and calls OnFinish. DoDispose uses the
 * same name to find and unload the scene.
 */
#include "game/assets/loaders/RSceneLoader.h"

#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

std::shared_ptr<RSceneLoader> RSceneLoader::Load(const std::string& resourcePath, std::function<void(bool isOk)> callback,
                                                 bool isReleaseAfterComplete, LoaderMode mode) {
    LoaderDelgate done;
    if (callback) done = [callback](bool isOk, const LoadedObject&) { callback(isOk); };
    return AutoNew<RSceneLoader>(resourcePath, done, false, isReleaseAfterComplete, {mode});
}

void RSceneLoader::AfterInit(const LoaderArgs& args) {
    _mode = LoaderModeArg(args);
    std::string file = ResourcePathWithExtension();
    // Cuts the folders, then the extension: "maps/town/Gate.scene" becomes "Gate.scene" and then
    // "Gate". A path without a slash is used whole.
    if (std::size_t slash = file.find_last_of('/'); slash != std::string::npos) file = file.substr(slash + 1);
    _sceneName = PathUtils::GetPathWithoutExtension(file);
    auto self = std::static_pointer_cast<RSceneLoader>(shared_from_this());
    // If the routine was not started, nothing else would finish the load, so it ends as failed.
    // The IsCompleted test prevents finishing a load that already ended.
    if (!StartLoaderRoutine(LoadScene(self)) && !IsCompleted()) OnFinish(nullptr);
}

// Static with a shared_ptr parameter: the coroutine frame holds the loader alive across its
// suspensions.
engine::Routine RSceneLoader::LoadScene(std::shared_ptr<RSceneLoader> self) {
    self->_assetLoader = RAssetFileLoader<engine::SceneAsset>::Load(self->ResourcePathWithExtension(), nullptr, false, self->_mode);
    while (self->_assetLoader && !self->_assetLoader->IsCompleted()) co_await engine::NextFrame{};
    // Covers a missing loader, a reported error and a completed load without an asset; each one
    // ends as a failed load before any scene is touched.
    if (!self->_assetLoader || self->_assetLoader->IsError() || !self->_assetLoader->Asset()) {
        LogManager::LogError("[RSceneLoader]Load RSceneLoader Failed(Error) when Finished: ", self->ResourcePathWithExtension());
        Release(self->_assetLoader);
        self->OnFinish(nullptr);
        co_return;
    }
    // Found by its name from now on, also when it came from a bundle.
    engine::SceneManager::RegisterSceneAsset(self->_assetLoader->Asset());
    // The mode chooses how the scene is added. Even in Sync mode the routine may wait frames above
    // if the asset loader has not completed.
    if (self->_mode == LoaderMode::Sync) {
        engine::SceneManager::LoadScene(self->_sceneName, engine::LoadSceneMode::Additive);
    } else {
        auto operation = engine::SceneManager::LoadSceneAsync(self->_sceneName, engine::LoadSceneMode::Additive);
        while (!operation->IsDone()) co_await engine::NextFrame{};
    }
    self->OnFinish(LoadedObject(self->_assetLoader->Asset()));
}

void RSceneLoader::DoDispose() {
    AbstractResourceLoader::DoDispose();
    Release(_assetLoader);
    // The lookup can come back null, for instance after a failed load, and then there is nothing
    // to unload.
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(_sceneName)) engine::SceneManager::UnloadScene(scene);
}
