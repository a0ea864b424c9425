#pragma once
// Asset bundles: our own container of content files, an index and the files' bytes, read from
// memory or a file. Inside, files keep their resource paths with extension
// ("UI/Atlases/Icons.png"), and assets are read from them as from the content folder.
//
// Layout (little-endian): "TGAB", u32 version (1), u32 entry count, then per entry u32 name
// length, the name (UTF-8), u64 offset and u64 size of its bytes counted from the end of the
// index; then the bytes. A bundle whose index does not fit its size is refused.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Asset.h"
#include "engine/Resources.h"

namespace engine {

class AssetBundle : public Asset {
public:
    explicit AssetBundle(std::string name);
    ~AssetBundle() override;

    // Null (with a logged error) for bytes that are not a bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(Bytes bytes, std::string name = "memory");
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& file);
    // Done in the next frame; the bundle (or null) is the request's asset.
    static std::shared_ptr<ResourceRequest> LoadFromFileAsync(const std::string& file);
    static std::shared_ptr<ResourceRequest> LoadFromMemoryAsync(Bytes bytes, std::string name = "memory");
    // The bytes of a bundle of these files.
    static Bytes Build(const std::vector<std::pair<std::string, Bytes>>& files);

    bool Contains(const std::string& fileName) const;
    // The paths with extension of the files inside, in index order.
    std::vector<std::string> GetAllAssetNames() const;
    bool IsStreamedSceneAssetBundle() const { return false; }

    // The asset of type T at a path inside (the extension may be given or left out).
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) const {
        return Files().Dependency<T>(StemOf(name));
    }
    // Every asset of type T the bundle's files make, in index order.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() const {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& stem : Stems())
            if (auto a = Files().Dependency<T>(stem)) out.push_back(a);
        return out;
    }
    template <class T>
    std::shared_ptr<ResourceRequest> LoadAssetAsync(const std::string& name) const {
        auto self = std::static_pointer_cast<const AssetBundle>(SharedSelf());
        return std::make_shared<ResourceRequest>([self, name]() -> std::vector<std::shared_ptr<Asset>> {
            if (auto a = self->LoadAsset<T>(name)) return {a};
            return {};
        });
    }
    template <class T>
    std::shared_ptr<ResourceRequest> LoadAllAssetsAsync() const {
        auto self = std::static_pointer_cast<const AssetBundle>(SharedSelf());
        return std::make_shared<ResourceRequest>([self]() {
            std::vector<std::shared_ptr<Asset>> out;
            for (auto& a : self->LoadAllAssets<T>()) out.push_back(a);
            return out;
        });
    }

    // Closes the bundle: nothing more is read from it. With `unloadAllLoadedObjects` the assets
    // read from it are let go as well (those still held elsewhere live on).
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return _data != nullptr; }
    std::size_t MemorySize() const override { return sizeof(*this) + (_data ? _data->size() : 0); }

private:
    class Contents;
    const AssetFiles& Files() const;
    std::shared_ptr<const Asset> SharedSelf() const;
    std::vector<std::string> Stems() const;
    static std::string StemOf(const std::string& name);

    struct Entry {
        std::size_t offset, size;
    };
    std::shared_ptr<const Bytes> _data;
    std::map<std::string, Entry> _entries;
    std::vector<std::string> _order;
    std::unique_ptr<AssetFiles> _files;
    std::weak_ptr<const Asset> _self;
};

}  // namespace engine
