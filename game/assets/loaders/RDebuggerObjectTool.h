#pragma once
// Developer aids of the editor: an empty scene object per loader and per loaded asset, grouped
// by kind and sub-kind under "__<kind>__" at the top of the scene, showing which loaders exist,
// their references and load times, and what each asset takes in memory. Created only when the
// game runs in the editor.
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

class AbstractResourceLoader;

class RDebuggerObjectTool {
public:
    static std::string GetUri(const std::string& bigType, const std::string& smallType) { return bigType + "/" + smallType; }
    // The group object of a sub-kind, made on first use.
    static engine::Transform* GetParent(const std::string& bigType, const std::string& smallType);
    static void SetParent(const std::string& bigType, const std::string& smallType, engine::SceneObject* entry);
    static void RemoveFromParent(const std::string& bigType, const std::string& smallType, engine::SceneObject* entry);
    static std::string GetNameWithCount(const std::string& smallType, int count) {
        return smallType + "(" + std::to_string(count) + ")";
    }
    static void ResetForTests();

private:
    static inline std::map<std::string, engine::Ref<engine::Transform>> Parents;
    static inline std::map<std::string, int> Counts;
};

class RResourceLoaderDebugger : public engine::Script {
public:
    static inline const std::string Kind = "ResourceLoaderDebuger";
    // Null once the application is quitting.
    static RResourceLoaderDebugger* Create(const std::string& type, const std::string& url,
                                           const std::shared_ptr<AbstractResourceLoader>& loader);

    std::weak_ptr<AbstractResourceLoader> TheLoader;
    int RefCount = 0;
    float FinishUsedTime = -1;

protected:
    void Update() override;
};

class RResourceLoadedAssetDebugger : public engine::Script {
public:
    static inline const std::string Kind = "LoadedAssetDebugger";
    static RResourceLoadedAssetDebugger* Create(const std::string& type, const std::string& url, engine::Object* asset);
    // Also removed from its group when the event is raised.
    static RResourceLoadedAssetDebugger* Create(const std::string& type, const std::string& url, engine::Object* asset,
                                                engine::Event<>& disposeEvent);

    engine::Ref<engine::Object> TheObject;
    std::string Type;
    std::string MemorySize;
    std::string bigType;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void RemoveEntry();
    bool _isRemoveFromParent = false;
};
