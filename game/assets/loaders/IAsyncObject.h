#pragma once
// The asynchronous results of the loaders: what was loaded and how the load ended.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

// What a loader produced: an asset shared with the resource store or a bundle, or a scene
// object the world owns (an instance loader's copy), which reads as null once destroyed.
class LoadedObject {
public:
    LoadedObject() = default;
    LoadedObject(std::nullptr_t) {}
    LoadedObject(std::shared_ptr<engine::Asset> asset) : _asset(std::move(asset)) {}
    template <class T>
        requires std::is_base_of_v<engine::Asset, T>
    LoadedObject(std::shared_ptr<T> asset) : _asset(std::move(asset)) {}
    LoadedObject(engine::SceneObject* object) : _object(object) {}

    engine::Object* Get() const { return _asset ? static_cast<engine::Object*>(_asset.get()) : _object.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The asset as T; null when it is something else.
    template <class T>
    std::shared_ptr<T> AssetAs() const { return std::dynamic_pointer_cast<T>(_asset); }
    const std::shared_ptr<engine::Asset>& GetAsset() const { return _asset; }
    engine::SceneObject* GetSceneObject() const { return dynamic_cast<engine::SceneObject*>(Get()); }

private:
    std::shared_ptr<engine::Asset> _asset;
    engine::Ref<engine::Object> _object;
};

class IAsyncObject {
public:
    virtual ~IAsyncObject() = default;
    virtual LoadedObject AsyncResult() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual bool IsError() const = 0;
    virtual std::string AsyncMessage() const = 0;
    virtual bool IsSuccess() const = 0;
};

// How an asset-file loader reads its asset.
enum class LoaderMode : std::int32_t { Async = 0, Sync = 1 };

// The initialisation arguments a loader's AfterInit reads by position.
using LoaderArgs = std::vector<std::any>;
