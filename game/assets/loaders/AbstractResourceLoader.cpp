/*
 * Keeps reference-counted resource loaders, pooled by type and cache key, and disposes them some
 * time after their last reference is given back. Init starts a load, OnFinish stores the result
 * and runs the waiting callbacks, and AddCallback answers at once when the load is already done.
 * Release parks a loader at count zero; TakeReference can fetch it back until DoGarbageCollect
 * finds it parked long enough and calls Dispose. The pool, the parked list and the collecting
 * routines are shared by all loader types, and InitGcCollect has to run for the periodic
 * collection to happen.
 */
#include "game/assets/loaders/AbstractResourceLoader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/assets/ResourceManager.h"
#include "game/assets/loaders/RDebuggerObjectTool.h"
#include "game/core/PathUtils.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "engine/Log.h"

namespace {

// The pool owns loaders by type, then by cache key. The removal list is scratch space for one
// DoGarbageCollect run and is empty between runs.
struct LoaderState {
    std::map<std::type_index, std::unordered_map<std::string, std::shared_ptr<AbstractResourceLoader>>> loadersPool;
    // Parked loaders with the frame time they were parked at, in parking order.
    std::vector<std::pair<std::shared_ptr<AbstractResourceLoader>, float>> unUsesLoaders;
    std::vector<std::shared_ptr<AbstractResourceLoader>> cacheLoaderToRemoveFromUnUsed;
    std::vector<engine::RoutineHandle> gcRoutines;
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

bool IsDesktopEditor() {
    auto p = engine::Application::Platform();
    return engine::Application::IsEditor() &&
           (p == engine::RuntimePlatform::WindowsEditor || p == engine::RuntimePlatform::OSXEditor);
}

engine::Routine RepeatDoGarbageCollectAsync(float interval) {
    for (;;) {
        co_await engine::WaitForSeconds{interval};
        AbstractResourceLoader::DoGarbageCollect();
    }
}

engine::Routine RepeatDoSystemGarbageCollectAsync(float interval) {
    for (;;) {
        co_await engine::WaitForSeconds{interval};
        AbstractResourceLoader::DoSystemGarbageCollect();
    }
}

engine::Routine DoSystemGarbageCollectAsync() {
    // There is no managed heap to collect after the engine's unload.
    co_await engine::Resources::UnloadUnusedAssets();
}

}  // namespace

// "a.b.Foo<c.Bar, d.Baz>" becomes "Foo<Bar,Baz>": a dot throws away the word before it, any other
// separator writes the word out, and spaces are dropped. Only dots count as prefixes, so "a::B"
// stays whole.
std::string LoaderTypeNameFrom(std::string full) {
    // Drop every "name." namespace prefix, inside template arguments too.
    std::string out;
    std::string token;
    for (char c : full) {
        if (c == '.') {
            token.clear();
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            token += c;
        } else {
            out += token;
            token.clear();
            if (c != ' ') out += c;
        }
    }
    return out + token;
}

// Creates an empty dictionary on the first request for a type. The outer map is a std::map, so the
// returned reference stays valid when other types are added.
AbstractResourceLoader::Dict& AbstractResourceLoader::TypeDict(std::type_index type) { return State().loadersPool[type]; }

std::vector<std::pair<std::shared_ptr<AbstractResourceLoader>, float>>& AbstractResourceLoader::UnUsesLoaders() {
    return State().unUsesLoaders;
}

bool AbstractResourceLoader::IsParked(const AbstractResourceLoader* loader) {
    const auto& list = State().unUsesLoaders;
    return std::any_of(list.begin(), list.end(), [loader](const auto& e) { return e.first.get() == loader; });
}

void AbstractResourceLoader::ReportEmptyPath(const std::string& className) {
    LogManager::LogError("[", className, ":AutoNew]url为空");
}

void AbstractResourceLoader::ReportBadRefCount() { LogManager::LogError("Error RefCount!"); }

std::string AbstractResourceLoader::CacheKeyOf(const std::string& resourcePath) {
    // A key with '|' is taken whole, as text after a dot in it need not be an extension. Other
    // paths lose theirs, so "a/b.png" and "a/b" share one loader.
    if (resourcePath.find('|') != std::string::npos) return resourcePath;
    // Only the last segment's extension: "a/b.c/d" and "a/b" are two keys.
    return PathUtils::GetPathWithoutExtension(resourcePath);
}

std::string AbstractResourceLoader::ApplyExtension(const std::string& resourcePath, const std::string& extension) {
    if (extension.empty()) return resourcePath;
    std::size_t slash = resourcePath.find_last_of("/\\");
    std::size_t dot = resourcePath.find_last_of('.');
    // The dot counts only after the last slash. With extension "ab", "ui/icon.png" gives
    // "ui/icon.ab", while "ui.v2/icon" has its dot in the folder name and gives "ui.v2/icon.ab".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return resourcePath.substr(0, dot) + "." + extension;
    return resourcePath + "." + extension;
}

void AbstractResourceLoader::TakeReference(const std::string& resourcePath, const LoaderArgs& initArgs) {
    ++_refCount;
    auto& parked = UnUsesLoaders();
    auto it = std::find_if(parked.begin(), parked.end(), [this](const auto& e) { return e.first.get() == this; });
    if (it != parked.end()) {
        // It must leave the parked list as soon as it is in use again, or the next collection
        // would dispose it under its new owner.
        parked.erase(it);
        Revive();
    }
    // A missing asset is looked for again on every request.
    if (_isCompleted && !ResultObject) Init(resourcePath, initArgs);
}

void AbstractResourceLoader::SetDesc(std::string desc) {
    _desc = std::move(desc);
    SetDescEvent.Invoke(_desc);
}

// Serves the first load and the retry from TakeReference alike, so the results and flags of an
// earlier round are reset before AfterInit starts the work. Callbacks already waiting are kept.
void AbstractResourceLoader::Init(const std::string& resourcePath, const LoaderArgs& args) {
    InitTiming = engine::Time::RealtimeSinceStartup();
    ResultObject = nullptr;
    _isCompleted = false;
    _isError = false;
    _isReadyDisposed = false;
    SetProgress(0);
    if (resourcePath.empty()) {
        LogManager::LogError("Invalid resource path");
        return;
    }
    _resourcePathWithExtension = ApplyExtension(resourcePath, Extension());
    AfterInit(args);
}

// On a finished loader the callback runs before this returns, so callers must be ready for that;
// otherwise it waits for OnFinish. What it throws is logged and does not reach the caller.
void AbstractResourceLoader::AddCallback(LoaderDelgate callback) {
    if (!callback) return;
    if (_isCompleted) {
        if (!ResultObject) LogManager::LogWarning("Null ResultAsset ", _resourcePathWithExtension);
        // Held in a local, as the callback may cause a reload that resets ResultObject.
        LoadedObject result = ResultObject;
        const bool ok = static_cast<bool>(result);
        try {
            callback(ok, result);
        } catch (...) {
            LogManager::LogException("[", _className, "]callback of ", _resourcePathWithExtension, ": ",
                                     engine::DescribeException(std::current_exception()));
        }
        return;
    }
    _afterFinishedCallbacks.push_back(std::move(callback));
}

void AbstractResourceLoader::OnFinish(LoadedObject result) {
    ResultObject = std::move(result);
    // A loader parked during its load reports failure with an empty object to its callbacks, yet
    // keeps the result, so TakeReference can use it later without loading again.
    LoadedObject handed = _isReadyDisposed ? LoadedObject() : ResultObject;
    FinishTiming = engine::Time::RealtimeSinceStartup();
    SetProgress(1);
    _isError = !handed;
    // Set before the callbacks run: one that calls AddCallback is then answered directly instead
    // of being queued in a list that no longer gets a round.
    _isCompleted = true;
    // Keeps this loader alive through callbacks that give back the last reference.
    auto self = shared_from_this();
    DoCallback(IsSuccess(), handed);
    if (_isReadyDisposed) LogManager::Log("[BaseResourceLoader:OnFinish]时，准备Disposed ", _resourcePathWithExtension);
}

void AbstractResourceLoader::DoCallback(bool isOk, const LoadedObject& result) {
    // The list is emptied before the round: a callback that throws is logged and the others
    // still run, and none is called twice.
    std::vector<LoaderDelgate> callbacks = std::move(_afterFinishedCallbacks);
    // A moved-from vector is valid but its content is unspecified; this makes it empty for
    // certain.
    _afterFinishedCallbacks.clear();
    for (auto& callback : callbacks) {
        try {
            callback(isOk, result);
        } catch (...) {
            LogManager::LogException("[", _className, "]callback of ", _resourcePathWithExtension, ": ",
                                     engine::DescribeException(std::current_exception()));
        }
    }
}

// From 2 to 1 nothing else happens; from 1 to 0 the loader is parked. One release too many is
// logged, the count is put back to 0, and Park renews the parking time.
void AbstractResourceLoader::Release() {
    if (_isReadyDisposed && engine::Application::IsDebugBuild())
        LogManager::LogWarning("[", _className, "]Too many dipose! ", _resourcePathWithExtension, ", Count: ", _refCount);
    --_refCount;
    if (_refCount >= 1) return;
    // Never below zero, in every build.
    if (_refCount < 0) {
        LogManager::LogError("[", _className, "]RefCount< 0, ", _className, " : ", _resourcePathWithExtension,
                             ", NowRefCount: ", _refCount, ", Will be fix to 0");
        _refCount = 0;
    }
    Park();
}

// Nothing is freed here. The list holds a reference and the time, and the loader can still be
// taken back until a collection disposes it. The time comes from the same clock DoGarbageCollect
// reads.
void AbstractResourceLoader::Park() {
    auto& parked = UnUsesLoaders();
    auto it = std::find_if(parked.begin(), parked.end(), [this](const auto& e) { return e.first.get() == this; });
    const float now = engine::Time::Seconds();
    if (it != parked.end()) {
        LogManager::LogError("[", _className, "]UnUsesLoader exists: ", _className, "(", _resourcePathWithExtension, ")");
        it->second = now;
    } else {
        parked.emplace_back(shared_from_this(), now);
    }
    _isReadyDisposed = true;
    OnReadyDisposed();
}

void AbstractResourceLoader::Release(bool gcNow) {
    Release();
    if (gcNow) ResourceManager::Collect();
}

void AbstractResourceLoader::Dispose() {
    // Erasing the pool entry may drop the last reference, and members are still used after that.
    auto self = shared_from_this();
    // Raised first, while the loader is still in its pool and its result not yet disposed.
    DisposeEvent.Invoke();
    if (!_isForceNew) {
        Dict& dict = TypeDict(_classType);
        auto it = dict.find(_cacheKey);
        // Only this loader's own entry: a newer loader of the key keeps its place.
        if (it != dict.end() && it->second.get() == this)
            dict.erase(it);
        else
            LogManager::LogWarning("[", _className, ":Dispose]No Url: ", _cacheKey, ", Cur RefCount: ", _refCount);
    }
    // A load still running has no finished result to dispose, so this step is left out for it.
    if (_isCompleted) DoDispose();
}

// Ignores the reference count apart from a warning, so other holders are left with a disposed
// loader. Does nothing once the application has quit.
void AbstractResourceLoader::ForceDispose() {
    if (ContextEntranceUtils::IsApplicationQuited()) return;
    if (_refCount != 1)
        LogManager::LogWarning("[ForceDisose]Use force dispose to dispose loader, recommend this loader RefCount == 1");
    Dispose();
}

// Seconds between two looks at the parked list, not the time a loader stays parked. It adds to
// that time: in a release build a loader may outlast LoaderDisposeTime by up to about 10 s.
float AbstractResourceLoader::GcIntervalTime() {
    if (IsDesktopEditor()) return 1;
    return engine::Application::IsDebugBuild() ? 5 : 10;
}

float AbstractResourceLoader::SystemGcIntervalTime() {
    if (IsDesktopEditor()) return 30;
    return engine::Application::IsDebugBuild() ? 60 : 120;
}

bool AbstractResourceLoader::StartLoaderRoutine(engine::Routine routine) {
    return static_cast<bool>(ContextEntranceUtils::StaticStartRoutine(std::move(routine)));
}

void AbstractResourceLoader::CreateLoaderDebugger(const std::string& className, const std::string& key,
                                                  const std::shared_ptr<AbstractResourceLoader>& loader) {
    if (engine::Application::IsEditor()) RResourceLoaderDebugger::Create(className, key, loader);
}

void AbstractResourceLoader::CreateAssetDebugger(const std::string& type, const std::string& url, engine::Object* asset,
                                                 engine::Event<>* disposeEvent) {
    if (!engine::Application::IsEditor() || !asset) return;
    if (disposeEvent) RResourceLoadedAssetDebugger::Create(type, url, asset, *disposeEvent);
    else RResourceLoadedAssetDebugger::Create(type, url, asset);
}

// Meant to run once: each call adds another pair of endless routines. Their handles are kept so
// that ResetForTests can stop them.
void AbstractResourceLoader::InitGcCollect() {
    auto& routines = State().gcRoutines;
    routines.push_back(ContextEntranceUtils::StaticStartRoutine(RepeatDoGarbageCollectAsync(GcIntervalTime())));
    routines.push_back(ContextEntranceUtils::StaticStartRoutine(RepeatDoSystemGarbageCollectAsync(SystemGcIntervalTime())));
}

void AbstractResourceLoader::DoGarbageCollect() {
    LoaderState& s = State();
    const float now = engine::Time::Seconds();
    // Due loaders are gathered first and disposed afterwards, because a Dispose may release other
    // loaders, and Park would then change the list being walked.
    for (const auto& [loader, parkedAt] : s.unUsesLoaders)
        if (now - parkedAt >= LoaderDisposeTime) s.cacheLoaderToRemoveFromUnUsed.push_back(loader);
    // Backwards, so erasing entry i does not move the ones still to come.
    for (int i = static_cast<int>(s.cacheLoaderToRemoveFromUnUsed.size()) - 1; i >= 0; --i) {
        try {
            // A reference of its own, since the next lines remove the loader from both lists. Both
            // removals come before Dispose, so one that throws is not tried again and the loop
            // goes on with the rest.
            std::shared_ptr<AbstractResourceLoader> loader = s.cacheLoaderToRemoveFromUnUsed[i];
            auto& parked = s.unUsesLoaders;
            parked.erase(std::remove_if(parked.begin(), parked.end(), [&](const auto& e) { return e.first == loader; }),
                         parked.end());
            s.cacheLoaderToRemoveFromUnUsed.erase(s.cacheLoaderToRemoveFromUnUsed.begin() + i);
            loader->Dispose();
        } catch (...) {
            LogManager::LogException(engine::DescribeException(std::current_exception()));
        }
    }
    if (!s.cacheLoaderToRemoveFromUnUsed.empty()) {
        LogManager::LogError("[DoGarbageCollect]CacheLoaderToRemoveFromUnUsed muse be empty!!");
        s.cacheLoaderToRemoveFromUnUsed.clear();
    }
}

void AbstractResourceLoader::DoSystemGarbageCollect() { ContextEntranceUtils::StaticStartRoutine(DoSystemGarbageCollectAsync()); }

// Takes the pointer by value, which keeps the loader alive while the routine checks it once a
// frame. A failed load ends the wait too, with an error in the log.
engine::Routine AbstractResourceLoader::WaitForCompleteAsync(std::shared_ptr<AbstractResourceLoader> loader) {
    if (!loader) {
        LogManager::LogError("null == loader");
        co_return;
    }
    while (!loader->IsCompleted()) co_await engine::NextFrame{};
    if (loader->IsError()) LogManager::LogError("Load fail : ", loader->ResourcePathWithExtension());
}

void AbstractResourceLoader::ResetForTests() {
    LoaderState& s = State();
    for (auto& r : s.gcRoutines) ContextEntranceUtils::StaticStopRoutine(r);
    // Cut the loaders' links before they go, so none outlives the test through a cycle.
    std::vector<std::shared_ptr<AbstractResourceLoader>> all;
    for (auto& [type, dict] : s.loadersPool)
        for (auto& [key, loader] : dict) all.push_back(loader);
    for (auto& [loader, t] : s.unUsesLoaders) all.push_back(loader);
    // The copies in the local list keep the loaders alive during this assignment, so they go only
    // after the fresh state is in place. Dispose is not called on them.
    s = LoaderState();
    for (auto& loader : all) loader->_afterFinishedCallbacks.clear();
}
