/*
 * Loads files from the content folder, caches the assets made from them and offers requests that
 * finish in a later frame. Cached looks an asset up by type and normalized path and calls the
 * given reader on a miss. An asset stays cached until it is unloaded as unused, the folder changes
 * or a test resets the state. Requests run no thread: their work is done inside the IsDone call
 * that first finds a later frame.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Larger files are not content; the limit keeps a broken file from eating the memory.
constexpr std::uintmax_t kMaxFileSize = 512u * 1024u * 1024u;

class ContentFolder final : public AssetFiles {
public:
    std::optional<Bytes> Read(const std::string& pathWithExtension) const override {
        std::string file = Root() + "/" + pathWithExtension;
        std::error_code ec;
        auto size = std::filesystem::file_size(file, ec);
        // A missing file is an ordinary outcome and is not logged, unlike one that is too large or
        // breaks off while being read.
        if (ec) return std::nullopt;
        if (size > kMaxFileSize) {
            Log::Error("Resources: " + pathWithExtension + " is too large to load");
            return std::nullopt;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        Bytes bytes(static_cast<std::size_t>(size));
        // An empty file skips the read and returns empty bytes, which is not the same as no value.
        if (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            Log::Error("Resources: cannot read " + pathWithExtension);
            return std::nullopt;
        }
        return bytes;
    }

    bool Exists(const std::string& pathWithExtension) const override {
        std::error_code ec;
        return std::filesystem::is_regular_file(Root() + "/" + pathWithExtension, ec);
    }

    std::string Describe() const override { return "the content folder"; }

    std::shared_ptr<Asset> Cached(std::type_index type, const std::string& path,
                                  const std::function<std::shared_ptr<Asset>()>& read) const override {
        // Only paths already in normal form are taken, so "/Materials/Glow" cannot become a second
        // key beside "Materials/Glow".
        if (path.empty() || NormalizedAlready(path) != path) return nullptr;
        // The folder moved (a test or the host set another): nothing kept belongs to it.
        if (_root != Root()) {
            _cache.clear();
            _root = Root();
        }
        auto key = std::make_pair(type, path);
        if (auto it = _cache.find(key); it != _cache.end()) return it->second;
        std::shared_ptr<Asset> asset = read();
        // Failures are not kept, so the next request for the path reads again.
        if (asset) _cache[key] = asset;
        return asset;
    }

    static std::string Root() { return Resources::ResourcesFolder(); }
    static std::string NormalizedAlready(const std::string& path) { return Resources::NormalizePath(path); }

    int UnloadUnused() {
        int removed = 0;
        // A count of 1 means that only the cache holds the asset. Erasing it may release others it
        // held: a texture visited before the material using it still counts 2 and goes in the next
        // pass. The loop ends after a pass that removes nothing; assets that hold each other stay.
        for (bool again = true; again;) {
            again = false;
            for (auto it = _cache.begin(); it != _cache.end();) {
                if (it->second.use_count() == 1) {
                    it = _cache.erase(it);
                    ++removed;
                    again = true;
                } else {
                    ++it;
                }
            }
        }
        return removed;
    }

    // Mutable because Cached is const in the interface yet fills the cache.
    mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> _cache;
    mutable std::string _root;
};

ContentFolder& Folder() {
    // Built on first use, so it is ready even for calls made while other statics are still being
    // initialized.
    static ContentFolder folder;
    return folder;
}

}  // namespace

AsyncRequest::AsyncRequest(std::function<void()> work) : _frame(Time::FrameCount()), _work(std::move(work)) {}

// A request made in frame 10 is not done during frame 10; the first call in frame 11 or later runs
// the work and returns true. If nobody asks, the work does not run.
bool AsyncRequest::IsDone() const {
    if (!_done && Time::FrameCount() > _frame) {
        // Set before the work runs, so work that asks the same request again gets true and does
        // not start a second time.
        _done = true;
        if (_work) {
            // Moved into a local, so whatever the work captured is released once it has run.
            auto work = std::move(_work);
            _work = nullptr;
            work();
        }
    }
    return _done;
}

ResourceRequest::ResourceRequest(std::function<std::vector<std::shared_ptr<Asset>>()> load)
    : ResourceRequest(std::make_shared<std::vector<std::shared_ptr<Asset>>>(), std::move(load)) {}

// The base is constructed before _assets, so the lambda takes the parameter instead of the member.
// Both end up pointing to the same list, which the work fills.
ResourceRequest::ResourceRequest(std::shared_ptr<std::vector<std::shared_ptr<Asset>>> assets,
                                 std::function<std::vector<std::shared_ptr<Asset>>()> load)
    : AsyncRequest([assets, load = std::move(load)] { *assets = load(); }), _assets(std::move(assets)) {}

std::shared_ptr<Asset> ResourceRequest::GetAsset() const {
    // IsDone comes first because that call may be what fills the list.
    if (!IsDone() || !_assets || _assets->empty()) return nullptr;
    return _assets->front();
}

const std::vector<std::shared_ptr<Asset>>& ResourceRequest::AllAssets() const {
    static const std::vector<std::shared_ptr<Asset>> none;
    return IsDone() && _assets ? *_assets : none;
}

std::shared_ptr<AsyncRequest> Resources::UnloadUnusedAssets() {
    // The unloading is over when this returns; the request only gives callers something to wait
    // on.
    Folder().UnloadUnused();
    return std::make_shared<AsyncRequest>();
}

int Resources::LoadedAssetCount() { return static_cast<int>(Folder()._cache.size()); }

std::size_t Resources::LoadedAssetBytes() {
    std::size_t bytes = 0;
    for (const auto& [_, asset] : Folder()._cache)
        if (asset) bytes += asset->MemorySize();
    return bytes;
}

std::size_t Resources::LoadedTextureBytes() {
    std::size_t bytes = 0;
    for (const auto& [_, asset] : Folder()._cache)
        if (dynamic_cast<const Texture2D*>(asset.get())) bytes += asset->MemorySize();
    return bytes;
}

const AssetFiles& Resources::ContentFiles() { return Folder(); }

std::string Resources::ResourcesFolder() { return Application::DataPath() + "/Resources"; }

std::string Resources::NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    // Backslashes are turned first, so the checks below see the same segments whichever separator
    // was used.
    for (char c : path) out += c == '\\' ? '/' : c;
    std::size_t start = out.find_first_not_of('/');
    // An empty result stands for a refused path as well as for one with nothing but slashes.
    if (start == std::string::npos) return {};
    out.erase(0, start);
    if (out.find(':') != std::string::npos) return {};
    // Reject any ".." segment and collapse nothing else: content paths are plain.
    std::size_t at = 0;
    // Compares whole segments: "a/../b" is refused, "a..b" passes. The bound includes the size so
    // that an empty last segment, as in "a/", is still a valid position for compare.
    while (at <= out.size()) {
        std::size_t end = out.find('/', at);
        if (end == std::string::npos) end = out.size();
        if (out.compare(at, end - at, "..") == 0) return {};
        at = end + 1;
    }
    return out;
}

void Resources::ResetForTests() {
    Folder()._cache.clear();
    Folder()._root.clear();
}

}  // namespace engine
