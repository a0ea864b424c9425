#pragma once
// Assets: what the resource store and asset bundles hand out. An asset is an engine object
// shared by everyone who holds it (std::shared_ptr); the store keeps one per path and type and
// lets go of those nobody else holds when asked to unload unused assets.
//
// Every asset type T reads itself from a place of files:
//     static std::shared_ptr<T> Read(const AssetFiles& files, const std::string& path);
// with `path` the resource path without extension. A missing file gives null quietly; a damaged
// one gives null after a logged error.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Object.h"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

class Asset : public Object {
public:
    explicit Asset(std::string name = {}) : Object(std::move(name)) {}
    // What the asset holds in memory, roughly, in bytes.
    virtual std::size_t MemorySize() const { return sizeof(*this); }
};

// A place assets are read from: the content folder or an asset bundle.
class AssetFiles {
public:
    virtual ~AssetFiles() = default;
    // The bytes of the file at a path with extension; nothing when there is no such file.
    virtual std::optional<Bytes> Read(const std::string& pathWithExtension) const = 0;
    virtual bool Exists(const std::string& pathWithExtension) const = 0;
    // Where errors say the file is ("content", "bundle x").
    virtual std::string Describe() const = 0;

    // The first of the extensions (".png") present at the path; empty when none is.
    std::string FindExtension(const std::string& path, std::initializer_list<std::string_view> extensions) const;

    // An asset this one depends on (a material's texture), shared through the same cache.
    template <class T>
    std::shared_ptr<T> Dependency(const std::string& path) const {
        return std::static_pointer_cast<T>(Cached(typeid(T), path, [this, &path] { return T::Read(*this, path); }));
    }

protected:
    virtual std::shared_ptr<Asset> Cached(std::type_index type, const std::string& path,
                                          const std::function<std::shared_ptr<Asset>()>& read) const = 0;
};

// Text and binary data: .bytes, .txt, .json, .csv, .xml, .yaml (first found in that order).
class TextAsset : public Asset {
public:
    TextAsset(std::string name, Bytes bytes) : Asset(std::move(name)), _bytes(std::move(bytes)) {}
    const Bytes& GetBytes() const { return _bytes; }
    std::string Text() const { return std::string(_bytes.begin(), _bytes.end()); }
    std::size_t MemorySize() const override { return sizeof(*this) + _bytes.size(); }

    static std::shared_ptr<TextAsset> Read(const AssetFiles& files, const std::string& path);

private:
    Bytes _bytes;
};

// The last segment of a path ("UI/Icons" -> "Icons").
std::string AssetNameOf(const std::string& path);
// The resource path's folder with "/" ("UI/Atlases/Icons" -> "UI/Atlases/"; "Icons" -> "").
std::string AssetFolderOf(const std::string& path);

}  // namespace engine
