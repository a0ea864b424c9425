/*
 * Decides whether assets come from bundles, preloads the shared ones and finds bundle files on
 * disk. InitAsync reads the configuration, then runs the manifest, shader and material preloads
 * one after another, and last starts the loaders' collection. Each preload checks the mode for
 * itself and remembers that it ran. The static helpers for logging, collecting and reading files
 * can be called apart from that sequence.
 */
#include "game/assets/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/Material.h"
#include "engine/Resources.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/assets/loaders/RAssetBundleLoader.h"
#include "game/core/PathUtils.h"
#include "game/frame/device/PlatformDevice.h"
#include "game/frame/log/LogManager.h"

ResourceManager::ResourceManager()
    : BundleDocumentPath(PathUtils::DownloadArchivePath()),
      InAppPath(PathUtils::CombinePath(engine::Application::StreamingAssetsPath(), BundlesDirName)),
      InAppWWWPath(PathUtils::CombinePath(PathUtils::StreamingAssetsWWWPath(), BundlesDirName)) {}

bool ResourceManager::WantsBundles() const {
    if (!ClientResourceConfig) return false;
    // Outside the editor IsLoadAssetBundle decides; in the editor IsEditorLoadAssetBundle must be
    // set as well. Neither counts unless the application is playing.
    return engine::Application::IsPlaying() && ClientResourceConfig->IsLoadAssetBundle &&
           (!engine::Application::IsEditor() || ClientResourceConfig->IsEditorLoadAssetBundle);
}

void ResourceManager::LoadClientResourceConfig() {
    // Without a record IsLoadAssetBundle keeps its value, and WantsBundles returns false, so the
    // preloads do nothing.
    if (!ClientResourceConfig) {
        LogManager::LogError("无法解析配置文件ClientResourceConfig");
        return;
    }
    IsLoadAssetBundle = WantsBundles();
}

engine::Routine ResourceManager::InitAsync() {
    LoadClientResourceConfig();
    // The false arguments let a repeated InitAsync skip the preloads that have already run.
    co_await PreloadABManifestAsync(false);
    co_await PreloadShadersAsync(false);
    co_await PreloadMaterialsAsync(false);
    AbstractResourceLoader::InitGcCollect();
}

engine::Routine ResourceManager::PreloadABManifestAsync(bool isForce) {
    if (!WantsBundles() || (_hasPreloadAssetBundleManifest && !isForce)) co_return;
    // Set before the load, so a second call during the wait returns at once, and a failed preload
    // is tried again only with isForce.
    _hasPreloadAssetBundleManifest = true;
    auto loader = RAssetBundleLoader::Load(ABManifestFileName, nullptr, false, LoaderMode::Sync);
    co_await AbstractResourceLoader::WaitForCompleteAsync(loader);
    auto bundle = loader ? loader->Bundle() : nullptr;
    if (!bundle) {
        LogManager::LogError("PreloadABManifest fail");
    } else {
        auto text = bundle->LoadAsset<engine::TextAsset>(ABManifestFileName);
        // Text that does not parse sets ABManifest to null, even if an earlier one was loaded; a
        // missing bundle leaves the earlier one in place.
        ABManifest = text ? AssetBundleManifest::Parse(text->Text()) : nullptr;
        // Builds the path maps now, so that the first lookup does not have to.
        if (ABManifest) ABManifest->InitABNameWithResourcePathDictionary();
        else LogManager::LogError("PreloadABManifest fail");
    }
    // The parsed manifest holds its own strings, so the bundle is no longer needed for lookups.
    AbstractResourceLoader::Release(loader);
}

engine::Routine ResourceManager::PreloadShadersAsync(bool isForce) {
    if (!WantsBundles() || (_hasPreloadShader && !isForce)) co_return;
    _hasPreloadShader = true;
    auto loader = RAssetBundleLoader::Load(ShadersFileName, nullptr, false, LoaderMode::Sync);
    co_await AbstractResourceLoader::WaitForCompleteAsync(loader);
    // Shaders register themselves by name as they are read. There are no shader variants to warm
    // up, so the bundle is given back once its shaders are known.
    if (auto bundle = loader ? loader->Bundle() : nullptr) bundle->LoadAllAssets<engine::Shader>();
    AbstractResourceLoader::Release(loader);
}

engine::Routine ResourceManager::PreloadMaterialsAsync(bool isForce) {
    if (!WantsBundles() || (_hasPreloadMaterials && !isForce)) co_return;
    _hasPreloadMaterials = true;
    // Kept in a member and not released at the end, unlike the loaders of the two preloads above.
    _materialBundle = RAssetBundleLoader::Load(MaterialsFileName, nullptr, false, LoaderMode::Sync);
    co_await AbstractResourceLoader::WaitForCompleteAsync(_materialBundle);
    if (auto bundle = _materialBundle ? _materialBundle->Bundle() : nullptr)
        for (auto& m : bundle->LoadAllAssets<engine::Material>()) _materialBundle->PushLoadedAsset(m);
}

void ResourceManager::LogLoadTime(const std::string& resType, const std::string& resPath, Clock::time_point begin) {
    ResourceManager* self = Instance();
    // Load times need a LogLevel of at least 1 and LogRequest needs 2; both also need the manager,
    // its record and IsShowLog.
    if (!self || !self->ClientResourceConfig || !self->ClientResourceConfig->IsShowLog || LogLevel <= 0) return;
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    LogManager::Log("[Load] ", resType, ", ", resPath, ", ", seconds, "s");
}

void ResourceManager::LogRequest(const std::string& resType, const std::string& resPath) {
    ResourceManager* self = Instance();
    if (!self || !self->ClientResourceConfig || !self->ClientResourceConfig->IsShowLog || LogLevel <= 1) return;
    LogManager::Log("[Request] ", resType, ", ", resPath);
}

// Repeats collection passes until no unused loader is left, then asks for the system collection
// once.
void ResourceManager::Collect() {
    while (AbstractResourceLoader::UnUsedLoaderCount() > 0) AbstractResourceLoader::DoGarbageCollect();
    AbstractResourceLoader::DoSystemGarbageCollect();
}

bool ResourceManager::TryGetDocumentResourceUrl(const std::string& url, std::string& newUrl) const {
    // Written even when the result is false, so the caller must go by the return value.
    newUrl = PathUtils::CombinePath(BundleDocumentPath, url);
    std::error_code ec;
    // With the error code overload, a path that cannot be examined gives false instead of an
    // exception.
    return std::filesystem::is_regular_file(newUrl, ec);
}

std::string ResourceManager::GetBuildPlatformName() {
    PlatformDevice* device = PlatformDevice::Instance();
    std::string name = device && device->Platform ? *device->Platform : std::string();
    // Standard quality adds no suffix; the other two add HD or LD to the platform name, which is
    // empty when no platform is known.
    if (Quality != ResourceQuality::Sd) name += Quality == ResourceQuality::Hd ? "HD" : "LD";
    return name;
}

std::string ResourceManager::FindBundleFile(const std::string& abName) const {
    // Bundle names come from a downloaded manifest: they must stay inside the bundle folders.
    if (engine::Resources::NormalizePath(abName) != abName) return {};
    // The download folder comes first, so a downloaded bundle takes the place of the one shipped
    // under the same name.
    for (const std::string& folder : {BundleDocumentPath, InAppPath}) {
        std::string file = PathUtils::CombinePath(folder, abName);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

engine::Bytes ResourceManager::ReadAllBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // On some systems a directory opens like a file, so it is tested separately; EISDIR is the
    // reason given when errno is 0.
    if (!in || std::filesystem::is_directory(path, ec))
        throw std::system_error(errno ? errno : EISDIR, std::generic_category(), "ReadAllBytes " + path);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), "ReadAllBytes " + path);
    return bytes;
}
