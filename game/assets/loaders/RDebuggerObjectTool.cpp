/*
 * Mirrors live loaders and loaded assets as named scene objects and keeps a running count for each
 * group. Both Create paths make an entry object, hand it to RDebuggerObjectTool::SetParent, and
 * attach a script that copies state from what it watches. Removal comes from a dispose event, from
 * Update once the watched asset is gone, or from OnDestroy, and ends in RemoveFromParent. Parents
 * and Counts are static and share the key built by GetUri, so a group and its count must be
 * addressed with the same two strings.
 */
#include "game/assets/loaders/RDebuggerObjectTool.h"

#include <cstdio>
#include <exception>

#include "engine/Asset.h"
#include "engine/Find.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/core/TransformHelper.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

// Looks in the cache first, then finds or creates the root "__bigType__" in the active scene and
// makes a new group below it. The new group carries the bare smallType as its name until a caller
// adds the count.
engine::Transform* RDebuggerObjectTool::GetParent(const std::string& bigType, const std::string& smallType) {
    const std::string key = GetUri(bigType, smallType);
    // An entry whose Ref no longer tests true is passed over, and the assignment to Parents[key]
    // below replaces it with a fresh group.
    if (auto it = Parents.find(key); it != Parents.end() && it->second) return it->second.Get();
    const std::string rootName = "__" + bigType + "__";
    engine::SceneObject* root = nullptr;
    // The loop has no break, so the last root object with a matching name is the one used.
    for (engine::SceneObject* candidate : engine::SceneManager::ActiveScene()->RootObjects())
        if (candidate->Name() == rootName) root = candidate;
    if (!root) root = engine::SceneObject::Create(rootName);
    root->GetTransform()->SetAsFirstSibling();
    engine::SceneObject* group = engine::SceneObject::Create(smallType);
    TransformHelper::SetParentSilent(group->GetTransform(), root->GetTransform());
    Parents[key] = group->GetTransform();
    return group->GetTransform();
}

void RDebuggerObjectTool::SetParent(const std::string& bigType, const std::string& smallType, engine::SceneObject* entry) {
    engine::Transform* group = GetParent(bigType, smallType);
    // A missing key starts at 0. The count goes up even when the entry is not live or the
    // reparenting throws.
    int& count = Counts[GetUri(bigType, smallType)];
    ++count;
    try {
        // An exception is caught here so that the group is still renamed to match the count
        // already raised.
        if (engine::IsLive(entry)) entry->GetTransform()->SetParent(group);
    } catch (const std::exception& e) {
        LogManager::LogError("[SetParent]", bigType, "->", smallType, "->", e.what());
    }
    // With smallType "Font" and a third entry, the group is renamed to "Font(3)".
    group->GetSceneObject()->SetName(GetNameWithCount(smallType, count));
}

// Accepts a null or dead entry: the destroy step is then skipped and only the count and the
// group's name change.
void RDebuggerObjectTool::RemoveFromParent(const std::string& bigType, const std::string& smallType, engine::SceneObject* entry) {
    if (ContextEntranceUtils::IsApplicationQuited()) return;
    if (engine::IsLive(entry)) engine::Object::Destroy(entry);
    int& count = Counts[GetUri(bigType, smallType)];
    --count;
    // GetParent makes the group again if it has been destroyed, so the name has an object to go
    // on. It touches Parents only, which leaves the count reference valid.
    if (engine::Transform* group = GetParent(bigType, smallType)) group->GetSceneObject()->SetName(GetNameWithCount(smallType, count));
}

// Clears the bookkeeping but leaves the scene objects. A later GetParent can find the old root by
// name, yet makes a new group under it.
void RDebuggerObjectTool::ResetForTests() {
    Parents.clear();
    Counts.clear();
}

namespace {

std::string EntryName(const std::string& type, const std::string& url, const std::string& desc) {
    return type + "-" + url + "-" + desc;
}

}  // namespace

RResourceLoaderDebugger* RResourceLoaderDebugger::Create(const std::string& type, const std::string& url,
                                                         const std::shared_ptr<AbstractResourceLoader>& loader) {
    if (ContextEntranceUtils::IsApplicationQuited() || !loader) return nullptr;
    engine::SceneObject* entry = engine::SceneObject::Create(EntryName(type, url, loader->Desc()));
    RDebuggerObjectTool::SetParent(Kind, type, entry);
    auto* debugger = entry->AddComponent<RResourceLoaderDebugger>();
    debugger->TheLoader = loader;
    engine::Ref<engine::SceneObject> ref(entry);
    // The lambdas are stored in the loader's own events. A shared_ptr captured there would make
    // the loader keep itself alive.
    std::weak_ptr<AbstractResourceLoader> weak = loader;
    loader->SetDescEvent += [ref, weak, type, url](const std::string& desc) {
        auto l = weak.lock();
        // Renames only while the entry exists and the loader is still referenced; a description
        // set after the last release is ignored.
        if (ref && l && l->RefCount() > 0) ref->SetName(EntryName(type, url, desc));
    };
    loader->DisposeEvent += [ref, type] {
        // ref.Get() may give nothing if the entry was destroyed earlier; RemoveFromParent then
        // still lowers the count.
        if (!ContextEntranceUtils::IsApplicationQuited()) RDebuggerObjectTool::RemoveFromParent(Kind, type, ref.Get());
    };
    return debugger;
}

// Polls the loader and copies its values into the public fields; after the loader is gone the last
// values stay.
void RResourceLoaderDebugger::Update() {
    auto loader = TheLoader.lock();
    if (!loader) return;
    if (RefCount != loader->RefCount()) RefCount = loader->RefCount();
    if (FinishUsedTime != loader->FinishUsedTime()) FinishUsedTime = loader->FinishUsedTime();
}

RResourceLoadedAssetDebugger* RResourceLoadedAssetDebugger::Create(const std::string& type, const std::string& url,
                                                                   engine::Object* asset) {
    engine::SceneObject* entry = engine::SceneObject::Create("LoadedObject-" + type + "-" + url);
    RDebuggerObjectTool::SetParent(Kind, type, entry);
    auto* debugger = entry->AddComponent<RResourceLoadedAssetDebugger>();
    debugger->Type = type;
    // With a null asset TheObject stays empty, so the first Update takes the entry away again.
    if (asset) {
        debugger->TheObject = asset;
        if (auto* a = dynamic_cast<engine::Asset*>(asset)) {
            char size[64];
            // A MemorySize() of 1536 is shown as "1.50000KB". Objects that are not an
            // engine::Asset leave the text empty.
            std::snprintf(size, sizeof size, "%.5fKB", static_cast<double>(a->MemorySize()) / 1024.0);
            debugger->MemorySize = size;
        }
    }
    return debugger;
}

RResourceLoadedAssetDebugger* RResourceLoadedAssetDebugger::Create(const std::string& type, const std::string& url,
                                                                   engine::Object* asset, engine::Event<>& disposeEvent) {
    RResourceLoadedAssetDebugger* debugger = Create(type, url, asset);
    // The event can outlive the debugger, so the handler holds a Ref and tests it before the call.
    engine::Ref<RResourceLoadedAssetDebugger> ref(debugger);
    disposeEvent += [ref] {
        if (ref && !ContextEntranceUtils::IsApplicationQuited()) ref->RemoveEntry();
    };
    return debugger;
}

void RResourceLoadedAssetDebugger::RemoveEntry() {
    if (_isRemoveFromParent) return;
    // Set before the removal because destroying the entry leads to OnDestroy, which would
    // otherwise lower the count a second time.
    _isRemoveFromParent = true;
    RDebuggerObjectTool::RemoveFromParent(Kind, Type, GetSceneObject());
}

void RResourceLoadedAssetDebugger::Update() {
    if (!TheObject) RemoveEntry();
}

void RResourceLoadedAssetDebugger::OnDestroy() {
    // Reached with the flag unset when something other than RemoveEntry destroyed the object. Null
    // is passed because the entry is already going and only the count needs correcting.
    if (!_isRemoveFromParent && !ContextEntranceUtils::IsApplicationQuited()) {
        _isRemoveFromParent = true;
        RDebuggerObjectTool::RemoveFromParent(Kind, Type, nullptr);
    }
}
