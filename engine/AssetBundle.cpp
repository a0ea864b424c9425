/*
 * Packs named files into one block of bytes and serves assets from such a block. Build writes a
 * header, an index and then the file data; LoadFromMemory checks all of the index before it hands
 * out a bundle, and LoadFromFile and the async forms end there too. Contents looks names up in the
 * index, copies out the bytes and caches the assets read from them. Unload drops the data, and the
 * lookups test for that before they answer.
 */
#include "engine/AssetBundle.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'T', 'G', 'A', 'B'};
constexpr std::uint32_t kVersion = 1;
// The longest name a load accepts; a larger length is refused before any text is copied.
constexpr std::uint32_t kMaxNameLength = 4096;

// Writes little-endian numbers into a buffer sized beforehand.
class Writer {
public:
    explicit Writer(Bytes& out) : _out(out) {}
    void U32(std::uint32_t v) { Put(v, 4); }
    void U64(std::uint64_t v) { Put(v, 8); }
    // No bounds are checked, so the buffer must already have room for everything written.
    void Raw(const void* p, std::size_t n) {
        // An empty file's data pointer may be null, which memcpy does not allow even for zero
        // bytes.
        if (n) std::memcpy(_out.data() + _at, p, n);
        _at += n;
    }

private:
    void Put(std::uint64_t v, int n) {
        // Lowest byte first: 0x0102 as four bytes is 02 01 00 00.
        for (int i = 0; i < n; ++i) _out[_at++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    Bytes& _out;
    std::size_t _at = 0;
};

// Reads little-endian numbers and text with a bounds check. The position never passes the end, so
// size minus position cannot wrap, and a failed read consumes nothing.
class Reader {
public:
    explicit Reader(const Bytes& b) : _b(b) {}
    bool U32(std::uint32_t& v) {
        if (_b.size() - _at < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(_b[_at++]) << (8 * i);
        return true;
    }
    bool U64(std::uint64_t& v) {
        if (_b.size() - _at < 8) return false;
        v = 0;
        // Widened before the shift; a byte would otherwise become an int, too narrow for shifts of
        // 32 and more.
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(_b[_at++]) << (8 * i);
        return true;
    }
    bool Text(std::size_t n, std::string& s) {
        if (_b.size() - _at < n) return false;
        s.assign(reinterpret_cast<const char*>(_b.data() + _at), n);
        _at += n;
        return true;
    }
    std::size_t At() const { return _at; }

private:
    // A reference, so the bytes must stay in place until the last read; LoadFromMemory moves them
    // away only after that.
    const Bytes& _b;
    std::size_t _at = 0;
};

}  // namespace

// The bundle's own place of files. It refers back to the bundle and sees an unload at once.
class AssetBundle::Contents final : public AssetFiles {
public:
    explicit Contents(const AssetBundle& bundle) : _bundle(bundle) {}

    std::optional<Bytes> Read(const std::string& pathWithExtension) const override {
        if (!_bundle._data) return std::nullopt;
        auto it = _bundle._entries.find(pathWithExtension);
        if (it == _bundle._entries.end()) return std::nullopt;
        auto begin = _bundle._data->begin() + static_cast<std::ptrdiff_t>(it->second.offset);
        // A copy, so the caller's bytes outlive an unload.
        return Bytes(begin, begin + static_cast<std::ptrdiff_t>(it->second.size));
    }
    bool Exists(const std::string& pathWithExtension) const override {
        return _bundle._data && _bundle._entries.count(pathWithExtension) != 0;
    }
    std::string Describe() const override { return "bundle " + _bundle.Name(); }

    std::shared_ptr<Asset> Cached(std::type_index type, const std::string& path,
                                  const std::function<std::shared_ptr<Asset>()>& read) const override {
        // After an unload nothing is handed out, not even an asset still in the cache.
        if (!_bundle._data) return nullptr;
        // The type is part of the key, so one path can be held as several kinds of asset.
        auto key = std::make_pair(type, path);
        if (auto it = _cache.find(key); it != _cache.end()) return it->second;
        // Reading may come back here for a dependency and add to the cache, so no iterator is kept
        // across the call.
        std::shared_ptr<Asset> asset = read();
        // A failed read is not remembered; the next request tries again.
        if (asset) _cache[key] = asset;
        return asset;
    }

    mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> _cache;

private:
    const AssetBundle& _bundle;
};

AssetBundle::AssetBundle(std::string name) : Asset(std::move(name)), _files(std::make_unique<Contents>(*this)) {}

AssetBundle::~AssetBundle() = default;

const AssetFiles& AssetBundle::Files() const { return *_files; }

// Null for a bundle that did not come from LoadFromMemory, which sets the self reference.
std::shared_ptr<const Asset> AssetBundle::SharedSelf() const { return _self.lock(); }

Bytes AssetBundle::Build(const std::vector<std::pair<std::string, Bytes>>& files) {
    // Magic, version and count take 12 bytes; an entry takes 4 for the name's length and 8 each
    // for offset and size, plus the name. Files "a.txt" of 3 bytes and "b.txt" of 5 need 12 + 28 +
    // 30 = 70.
    std::size_t size = 12;
    for (const auto& [name, bytes] : files) size += 20 + name.size() + bytes.size();
    Bytes out(size);
    Writer w(out);
    w.Raw(kMagic, 4);
    w.U32(kVersion);
    w.U32(static_cast<std::uint32_t>(files.size()));
    // Offsets count from the start of the data area, not of the bundle: in that example 0 and 3,
    // with the area starting at 62.
    std::uint64_t offset = 0;
    for (const auto& [name, bytes] : files) {
        w.U32(static_cast<std::uint32_t>(name.size()));
        w.Raw(name.data(), name.size());
        w.U64(offset);
        w.U64(bytes.size());
        offset += bytes.size();
    }
    // Must follow the same order as the index, or the offsets point at the wrong files.
    for (const auto& [name, bytes] : files) w.Raw(bytes.data(), bytes.size());
    return out;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(Bytes bytes, std::string name) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
        Log::Error("AssetBundle " + name + ": " + why);
        return nullptr;
    };
    // With 12 bytes certain, the three header reads below cannot fail and their results need no
    // check.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), kMagic, 4) != 0) return fail("not an asset bundle");
    Reader r(bytes);
    std::string magic;
    std::uint32_t version = 0, count = 0;
    r.Text(4, magic);
    r.U32(version);
    r.U32(count);
    if (version != kVersion) return fail("unknown bundle version " + std::to_string(version));
    // Each entry needs at least 20 bytes of index, so a count beyond that is a lie.
    if (count > (bytes.size() - r.At()) / 20) return fail("the index does not fit the bundle");
    struct Raw {
        std::string name;
        std::uint64_t offset, size;
    };
    std::vector<Raw> raw;
    // Safe to reserve only because the count was first held against the bytes present.
    raw.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Raw e;
        std::uint32_t length = 0;
        if (!r.U32(length) || length == 0 || length > kMaxNameLength || !r.Text(length, e.name) || !r.U64(e.offset) ||
            !r.U64(e.size))
            return fail("the index does not fit the bundle");
        raw.push_back(std::move(e));
    }
    // The index has been read to its end, so the data area starts here.
    const std::size_t base = r.At();
    const std::uint64_t area = bytes.size() - base;
    auto bundle = std::make_shared<AssetBundle>(name);
    for (Raw& e : raw) {
        // Subtracts instead of adding, because offset plus size could wrap around. With an area of
        // 100 and offset 10, any size above 90 is refused.
        if (e.offset > area || e.size > area - e.offset) return fail("the file " + e.name + " runs past the end");
        // Stored as a position in the whole block, so Contents reads without knowing the base.
        if (!bundle->_entries.emplace(e.name, Entry{base + static_cast<std::size_t>(e.offset), static_cast<std::size_t>(e.size)}).second)
            return fail("the file " + e.name + " is listed twice");
        bundle->_order.push_back(e.name);
    }
    bundle->_data = std::make_shared<const Bytes>(std::move(bytes));
    // Held weakly; a strong reference to itself would keep the bundle alive for good.
    bundle->_self = bundle;
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        Log::Error("AssetBundle: no bundle at " + file);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    Bytes bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and is then refused by LoadFromMemory as not a bundle.
    if (!in || (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))) {
        Log::Error("AssetBundle: cannot read " + file);
        return nullptr;
    }
    return LoadFromMemory(std::move(bytes), std::filesystem::path(file).filename().string());
}

std::shared_ptr<ResourceRequest> AssetBundle::LoadFromFileAsync(const std::string& file) {
    // The path is captured by value, as the request can outlive the caller's string. A failure
    // gives an empty list, not a list with a null in it.
    return std::make_shared<ResourceRequest>([file]() -> std::vector<std::shared_ptr<Asset>> {
        if (auto b = LoadFromFile(file)) return {b};
        return {};
    });
}

std::shared_ptr<ResourceRequest> AssetBundle::LoadFromMemoryAsync(Bytes bytes, std::string name) {
    // Copies of the function share this one buffer. Running it moves the bytes out, so it can
    // produce the bundle once.
    auto shared = std::make_shared<Bytes>(std::move(bytes));
    return std::make_shared<ResourceRequest>([shared, name]() -> std::vector<std::shared_ptr<Asset>> {
        if (auto b = LoadFromMemory(std::move(*shared), name)) return {b};
        return {};
    });
}

bool AssetBundle::Contains(const std::string& fileName) const { return _data && _entries.count(fileName) != 0; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return _data ? _order : std::vector<std::string>{}; }

std::string AssetBundle::StemOf(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    std::size_t dot = name.find_last_of('.');
    // A dot in a folder name is no extension: "UI.v2/icon" stays whole, while "UI/icon.png" gives
    // "UI/icon".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

std::vector<std::string> AssetBundle::Stems() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    if (!_data) return out;
    for (const std::string& name : _order) {
        std::string stem = StemOf(name);
        // Files that differ only in extension give one stem, placed where the first of them stood:
        // "a.png" and "a.json" give "a".
        if (seen.insert(stem).second) out.push_back(stem);
    }
    return out;
}

// The index stays behind, which is why lookups test the data first. Clearing the cache releases
// just the bundle's hold; assets held elsewhere live on.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    _data.reset();
    if (unloadAllLoadedObjects) static_cast<Contents&>(*_files)._cache.clear();
}

}  // namespace engine
