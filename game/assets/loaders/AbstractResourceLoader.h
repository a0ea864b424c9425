#pragma once
// The loader core. Every asset is obtained through a loader: one per (loader class, cache key),
// shared by everyone who asks for the path with that class, counted by references. A count
// that reaches zero parks the loader with its result; a periodic pass disposes parked loaders
// and a slower one asks the engine to unload unreferenced assets. Users never construct loaders:
// they call a typed loader's Load (which goes through AutoNew) and give the reference back with
// Release(loader). Main thread only.
//
// Cache key of a path: the path itself when it names a sub-asset ("file|index"), else the path
// without the extension of its last segment.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Routine.h"
#include "engine/TypeName.h"
#include "game/assets/loaders/IAsyncObject.h"

class AbstractResourceLoader : public IAsyncObject, public std::enable_shared_from_this<AbstractResourceLoader> {
public:
    using LoaderDelgate = std::function<void(bool isOk, const LoadedObject& resultObject)>;

    AbstractResourceLoader() = default;
    ~AbstractResourceLoader() override = default;
    AbstractResourceLoader(const AbstractResourceLoader&) = delete;
    AbstractResourceLoader& operator=(const AbstractResourceLoader&) = delete;

    // The only way a loader comes into being; null for an empty path (the callback is then not
    // called). With isReleaseAfterComplete the reference is given back right after the
    // callbacks ran and null is returned.
    template <class T>
    static std::shared_ptr<T> AutoNew(const std::string& resourcePath, LoaderDelgate callback, bool forceCreateNew = false,
                                      bool isReleaseAfterComplete = false, const LoaderArgs& initArgs = {});
    template <class T>
    static int GetCount() { return static_cast<int>(TypeDict(typeid(T)).size()); }
    template <class T>
    static int GetRefCount(const std::string& resourcePath) {
        auto& dict = TypeDict(typeid(T));
        auto it = dict.find(CacheKeyOf(resourcePath));
        return it == dict.end() ? 0 : it->second->RefCount();
    }
    // Gives one reference back and clears the variable; nothing for none.
    template <class T>
    static void Release(std::shared_ptr<T>& loader) {
        if (!loader) return;
        std::shared_ptr<T> held = std::move(loader);
        loader = nullptr;
        static_cast<AbstractResourceLoader&>(*held).Release();
    }
    // Waits until the loader completes; logs a failed one.
    static engine::Routine WaitForCompleteAsync(std::shared_ptr<AbstractResourceLoader> loader);

    // Starts the two collection routines; once, at the end of the resource manager's start-up.
    static void InitGcCollect();
    static void DoGarbageCollect();
    static void DoSystemGarbageCollect();
    static float GcIntervalTime();
    static float SystemGcIntervalTime();
    static constexpr float LoaderDisposeTime = 0.0f;

    static std::string CacheKeyOf(const std::string& resourcePath);
    // The path with its last segment's extension replaced by "." + extension (appended when
    // it has none); unchanged for an empty extension.
    static std::string ApplyExtension(const std::string& resourcePath, const std::string& extension);
    static int UnUsedLoaderCount() { return static_cast<int>(UnUsesLoaders().size()); }
    static bool IsParked(const AbstractResourceLoader* loader);
    // Test-only: an empty cache and no collection routines.
    static void ResetForTests();

    // IAsyncObject
    LoadedObject AsyncResult() const override { return ResultObject; }
    bool IsCompleted() const override { return _isCompleted; }
    bool IsError() const override { return _isError; }
    std::string AsyncMessage() const override { return {}; }
    bool IsSuccess() const override { return !_isError && static_cast<bool>(ResultObject) && !_isReadyDisposed; }
    // For co_await in routines.
    bool IsDone() const { return _isCompleted; }

    virtual std::string Extension() const { return {}; }
    virtual float Progress() const { return _progress; }
    virtual void SetProgress(float progress) { _progress = progress; }
    virtual const std::string& Desc() const { return _desc; }
    virtual void SetDesc(std::string desc);
    virtual void Revive() { _isReadyDisposed = false; }
    virtual void Release(bool gcNow);
    virtual void Release();
    virtual void ForceDispose();

    void Init(const std::string& resourcePath, const LoaderArgs& args);
    void AddCallback(LoaderDelgate callback);
    void DoCallback(bool isOk, const LoadedObject& result);
    void Dispose();

    int RefCount() const { return _refCount; }
    const std::string& ResourcePathWithExtension() const { return _resourcePathWithExtension; }
    bool IsReadyDisposed() const { return _isReadyDisposed; }
    bool IsForceNew() const { return _isForceNew; }
    // The loader class's name, as logs show it.
    const std::string& ClassName() const { return _className; }
    float FinishUsedTime() const { return _isCompleted ? FinishTiming - InitTiming : -1.0f; }

    LoadedObject ResultObject;
    float InitTiming = -1;
    float FinishTiming = -1;
    engine::Event<> DisposeEvent;
    engine::Event<const std::string&> SetDescEvent;

protected:
    // Starts the load; a typed loader ends it with exactly one OnFinish per Init.
    virtual void AfterInit(const LoaderArgs& args) { (void)args; }
    virtual void OnFinish(LoadedObject result);
    virtual void OnReadyDisposed() {}
    virtual void DoDispose() {}

    // Routines of the loaders run on the entrance root; false (logged) when none can host them.
    static bool StartLoaderRoutine(engine::Routine routine);

private:
    using Dict = std::unordered_map<std::string, std::shared_ptr<AbstractResourceLoader>>;
    static Dict& TypeDict(std::type_index type);
    static std::vector<std::pair<std::shared_ptr<AbstractResourceLoader>, float>>& UnUsesLoaders();
    static void ReportEmptyPath(const std::string& className);
    static void ReportBadRefCount();
    void Park();
    void TakeReference(const std::string& resourcePath, const LoaderArgs& initArgs);

    template <class T>
    static std::string LoaderClassName();

    std::vector<LoaderDelgate> _afterFinishedCallbacks;
    bool _isCompleted = false;
    bool _isError = false;
    bool _isForceNew = false;
    bool _isReadyDisposed = false;
    int _refCount = 0;
    std::string _resourcePathWithExtension;
    std::string _cacheKey;
    std::string _className;
    std::type_index _classType = typeid(AbstractResourceLoader);
    float _progress = 0;
    std::string _desc;
};

// The class name without namespaces, template arguments included ("RAssetFileLoader<Sprite>").
std::string LoaderTypeNameFrom(std::string fullName);

template <class T>
std::string AbstractResourceLoader::LoaderClassName() {
    return LoaderTypeNameFrom(engine::FullTypeName<T>());
}

template <class T>
std::shared_ptr<T> AbstractResourceLoader::AutoNew(const std::string& resourcePath, LoaderDelgate callback,
                                                   bool forceCreateNew, bool isReleaseAfterComplete,
                                                   const LoaderArgs& initArgs) {
    Dict& dict = TypeDict(typeid(T));
    if (resourcePath.empty()) {
        ReportEmptyPath(LoaderClassName<T>());
        return nullptr;
    }
    const std::string key = CacheKeyOf(resourcePath);
    std::shared_ptr<T> loader;
    auto found = forceCreateNew ? dict.end() : dict.find(key);
    if (found == dict.end()) {
        loader = std::make_shared<T>();
        AbstractResourceLoader& base = *loader;
        base._className = LoaderClassName<T>();
        base._classType = typeid(T);
        base._cacheKey = key;
        base._isForceNew = forceCreateNew;
        if (!forceCreateNew) dict[key] = loader;
        // The load may complete, and callbacks of inner loaders run, before Init returns.
        base.Init(resourcePath, initArgs);
    } else {
        loader = std::static_pointer_cast<T>(found->second);
        if (loader->RefCount() < 0) ReportBadRefCount();
    }
    AbstractResourceLoader& base = *loader;
    base.TakeReference(resourcePath, initArgs);
    base.AddCallback(std::move(callback));
    if (isReleaseAfterComplete) {
        std::shared_ptr<T> held = loader;
        base.AddCallback([held](bool, const LoadedObject&) mutable { AbstractResourceLoader::Release(held); });
        return nullptr;
    }
    return loader;
}
