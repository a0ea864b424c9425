/*
 * Turns a template load into one placed copy. The Load overloads pack their options into a
 * LoaderArgs list, AfterInit fetches the template through an RAssetFileLoader, and Place reads the
 * options back by index to instantiate it. The order of that list is therefore a contract between
 * Load and Place: visibility, parent, a flag for explicit placement, then position and rotation.
 * Preload and CoPreload stop after the template and make no copy.
 */
#include "game/assets/loaders/RInstancePrefabLoader.h"

#include <exception>

#include "game/core/SceneObjectHelper.h"
#include "game/frame/log/LogManager.h"

namespace {

// Gives the fallback when the list is too short or the stored type is not exactly T. std::any_cast
// does no conversions, so an int stored where a bool is read would yield the fallback.
template <class T>
T Arg(const LoaderArgs& args, std::size_t i, T fallback) {
    if (i < args.size())
        if (const T* v = std::any_cast<T>(&args[i])) return *v;
    return fallback;
}

// Adapts the public callback to the loader's delegate by unwrapping the result; an empty callback
// becomes an empty delegate instead of a lambda that would call nothing.
AbstractResourceLoader::LoaderDelgate Completion(RInstancePrefabLoader::Callback callback) {
    if (!callback) return nullptr;
    return [callback](bool isOk, const LoadedObject& result) { callback(isOk, result.Get()); };
}

}  // namespace

std::shared_ptr<RInstancePrefabLoader> RInstancePrefabLoader::Load(const std::string& resourcePath, bool isShow,
                                                                   engine::Transform* parent, engine::Vector3 position,
                                                                   engine::Quaternion rotation, Callback callback,
                                                                   bool isReleaseAfterComplete) {
    // The parent travels as a Ref because it may be destroyed before the template is ready. The
    // third list item, true, tells Place to read the position and rotation after it.
    return AutoNew<RInstancePrefabLoader>(resourcePath, Completion(std::move(callback)), true, isReleaseAfterComplete,
                                          {isShow, engine::Ref<engine::Transform>(parent), true, position, rotation});
}

std::shared_ptr<RInstancePrefabLoader> RInstancePrefabLoader::Load(const std::string& resourcePath, bool isShow,
                                                                   engine::Transform* parent, Callback callback,
                                                                   bool isReleaseAfterComplete) {
    // The false in third place makes Place use the Instantiate overload without position and
    // rotation, so the list can end there.
    return AutoNew<RInstancePrefabLoader>(resourcePath, Completion(std::move(callback)), true, isReleaseAfterComplete,
                                          {isShow, engine::Ref<engine::Transform>(parent), false});
}

std::shared_ptr<RAssetFileLoader<engine::Template>> RInstancePrefabLoader::Preload(const std::string& resourcePath,
                                                                                   std::function<void(bool isOk)> callback) {
    RAssetFileLoader<engine::Template>::AssetFileLoadedCallback completion;
    if (callback) completion = [callback](bool isOk, const LoadedObject&) { callback(isOk); };
    return RAssetFileLoader<engine::Template>::Load(ApplyExtension(resourcePath, "prefab"), completion, false, LoaderMode::Sync);
}

// The parameters are taken by value since a coroutine copies them into its frame; references could
// dangle after the first suspension.
engine::Routine RInstancePrefabLoader::CoPreload(std::string resourcePath, std::function<void(bool isOk)> callback) {
    // The reference is kept: the template stays loaded for the run.
    auto loader = RAssetFileLoader<engine::Template>::Load(ApplyExtension(resourcePath, "prefab"), nullptr, false, LoaderMode::Sync);
    co_await WaitForCompleteAsync(loader);
    // No delegate was given to the loader, so success is read from its state after the wait. A
    // null loader counts as failure.
    if (callback) callback(loader && !loader->IsError());
}

// Starts the template load and finishes this loader from its callback. The lambda copies args and
// path because it may run after this method has returned.
void RInstancePrefabLoader::AfterInit(const LoaderArgs& args) {
    // A load asked for again after a failure gives back the template loader of the failed one.
    Release(_assetLoader);
    std::weak_ptr<AbstractResourceLoader> weak = shared_from_this();
    const std::string path = ResourcePathWithExtension();
    _assetLoader = RAssetFileLoader<engine::Template>::Load(
        path,
        [weak, args, path](bool isOk, const LoadedObject& result) {
            auto self = std::static_pointer_cast<RInstancePrefabLoader>(weak.lock());
            if (!self) return;
            auto prefab = result.AssetAs<engine::Template>();
            // Runs before the disposal test, so the template is handled even when no copy will be
            // made from it.
            if (prefab) SceneObjectHelper::CheckNormalize(prefab->Root(), path);
            // The last user left while the template was loading: finish without a result and put
            // nothing in the scene.
            if (self->IsReadyDisposed()) {
                self->OnFinish(nullptr);
                return;
            }
            if (!isOk || !prefab) {
                self->OnFinish(nullptr);
                LogManager::LogError("[RInstanceAssetLoader]Error on assetfilebridge loaded... ", path);
                return;
            }
            self->Place(args, prefab->Root());
            // If Instantiate threw in Place, a first load has no instance and finishes here with
            // null.
            self->OnFinish(self->_instanceAsset.Get());
        },
        false, LoaderMode::Sync);
}

// Swallows and logs every exception, so that the caller always goes on to OnFinish and those
// waiting are not left hanging.
void RInstancePrefabLoader::Place(const LoaderArgs& args, engine::SceneObject* prefab) {
    try {
        const bool isShow = Arg(args, 0, true);
        // Get() yields null if the parent was destroyed meanwhile, and the copy is then
        // instantiated with a null parent.
        engine::Transform* parent = Arg(args, 1, engine::Ref<engine::Transform>()).Get();
        if (Arg(args, 2, false))
            _instanceAsset = SceneObjectHelper::Instantiate(prefab, parent, Arg(args, 3, engine::Vector3()),
                                                            Arg(args, 4, engine::Quaternion::identity()), ResourcePathWithExtension());
        else
            _instanceAsset = SceneObjectHelper::Instantiate(prefab, parent, ResourcePathWithExtension());
        SceneObjectHelper::SetActiveSilent(_instanceAsset.Get(), isShow);
    } catch (const std::exception& e) {
        LogManager::LogException(e.what());
    } catch (...) {
        LogManager::LogException("unknown exception while placing ", ResourcePathWithExtension());
    }
}

void RInstancePrefabLoader::DoDispose() {
    // The copy goes before the template loader is released, so it does not outlast this loader's
    // hold on the template it came from.
    if (engine::SceneObject* instance = _instanceAsset.Get()) engine::Object::DestroyImmediate(instance);
    _instanceAsset = nullptr;
    Release(_assetLoader);
}
