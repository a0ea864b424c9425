#pragma once
// Where the loaders read assets: the engine's resource store (resource-store mode, what the
// game uses) or asset bundles named by the bundle manifest (bundle mode). The mode is decided
// once, by the first step of InitAsync, from the shell's "client_resource" record; the start-up
// ends by starting the loader collection passes.
//
// Bundles are opened from the download archive folder, else from the streaming-assets folder's
// "Bundles"; a bundle found in neither is a logged error and a failed load.
#include <chrono>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Routine.h"
#include "game/assets/AssetBundleManifest.h"
#include "game/assets/ClientResourceConfig.h"
#include "game/assets/loaders/IAsyncObject.h"
#include "game/core/Singleton.h"

enum class ResourceQuality { Hd = 1, Sd = 2, Ld = 4 };
enum class ResourcePathPriorityType { Invalid = 0, InAppPathPriority = 1, PersistentDataPathPriority = 2 };

class ResourceManager : public Singleton<ResourceManager> {
public:
    enum class LoadingLogLevel { None = 0, ShowTime = 1, ShowDetail = 2 };
    enum class ResourceFullPathType { Invalid = 0, InApp = 1, InDocument = 2 };

    static constexpr LoaderMode DefaultLoaderMode = LoaderMode::Sync;
    static inline const std::string BundlesDirName = "Bundles";
    static inline const std::string ABManifestFileName = "clientabmanifest";
    static inline const std::string ShadersFileName = "clientshader";
    static inline const std::string ShaderVariantFileName = "clientshadervariant";
    static inline const std::string MaterialsFileName = "clientmaterials";

    static inline ResourceQuality Quality = ResourceQuality::Sd;
    static inline int LogLevel = 2;

    ResourceManager();

    std::string BundleDocumentPath;
    std::string InAppPath;
    std::string InAppWWWPath;
    bool IsLoadAssetBundle = false;
    std::shared_ptr<AssetBundleManifest> ABManifest;
    // Null stands for a shell without the record.
    std::shared_ptr<::ClientResourceConfig> ClientResourceConfig = std::make_shared<::ClientResourceConfig>();

    engine::Routine InitAsync();
    engine::Routine PreloadABManifestAsync(bool isForce);
    engine::Routine PreloadShadersAsync(bool isForce);
    engine::Routine PreloadMaterialsAsync(bool isForce);

    using Clock = std::chrono::steady_clock;
    static void LogLoadTime(const std::string& resType, const std::string& resPath, Clock::time_point begin);
    static void LogRequest(const std::string& resType, const std::string& resPath);
    // Disposes every parked loader at once and starts the engine's unload.
    static void Collect();
    static float TextureScale() { return 1.0f / static_cast<float>(Quality); }
    bool TryGetDocumentResourceUrl(const std::string& url, std::string& newUrl) const;
    static std::string GetBuildPlatformName();
    // The whole file, read while others may read and write it; a file that cannot be read
    // throws std::system_error with the system's reason.
    static engine::Bytes ReadAllBytes(const std::string& path);
    // The bundle file of a name: the download folder's, else the app's; empty when neither
    // exists or the name leaves the folder.
    std::string FindBundleFile(const std::string& abName) const;

private:
    void LoadClientResourceConfig();
    bool WantsBundles() const;
    bool _hasPreloadAssetBundleManifest = false;
    bool _hasPreloadShader = false;
    bool _hasPreloadMaterials = false;
    // The shader and material bundles stay loaded for the run once preloaded.
    std::shared_ptr<class RAssetBundleLoader> _shaderBundle, _materialBundle;
};
