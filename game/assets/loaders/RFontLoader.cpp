#include "game/assets/loaders/RFontLoader.h"

#include "engine/Resources.h"
#include "game/frame/log/LogManager.h"

void RFontAssetFileLoader::AfterInit(const LoaderArgs& args) {
    ResourceManager* manager = ResourceManager::Instance();
    if (!manager || !manager->IsLoadAssetBundle) {
        OnFinish(engine::Resources::Load<engine::Font>(PathUtils::GetPathWithoutExtension(ResourcePathWithExtension())));
        return;
    }
    std::optional<std::string> abName;
    if (manager->ABManifest) abName = manager->ABManifest->GetABNameFromMainAssetResourcePath(ResourcePathWithExtension());
    if (!abName) {
        LogManager::LogError("找不到ab文件", ResourcePathWithExtension());
        OnFinish(nullptr);
        return;
    }
    StartBundleRead(*abName, ResourcePathWithExtension(), LoaderModeArg(args), false);
}

std::string RFontLoader::FontPathOf(const std::string& resourcePath) {
    return ApplyExtension(resourcePath, resourcePath.find("SimH") != std::string::npos ? "ttf" : "fontsettings");
}

std::shared_ptr<RFontLoader> RFontLoader::Load(const std::string& resourcePath, Callback callback, bool isReleaseAfterComplete) {
    std::string path = FontPathOf(resourcePath);
    return AutoNew<RFontLoader>(
        path,
        [path, callback](bool isOk, const LoadedObject& result) {
            if (auto font = result.AssetAs<engine::Font>()) {
                if (callback) callback(isOk, font);
                return;
            }
            LogManager::LogError("file[", path, "] fail to Load");
            if (callback) callback(false, nullptr);
        },
        false, isReleaseAfterComplete);
}

void RFontLoader::AfterInit(const LoaderArgs&) {
    Release(AssetLoader);
    std::weak_ptr<AbstractResourceLoader> weak = shared_from_this();
    AssetLoader = RFontAssetFileLoader::Load(
        ResourcePathWithExtension(),
        [weak](bool, const LoadedObject& result) {
            if (auto self = std::static_pointer_cast<RFontLoader>(weak.lock())) self->OnFinish(result);
        },
        false, LoaderMode::Sync);
}

void RFontLoader::DoDispose() {
    AbstractResourceLoader::DoDispose();
    Release(AssetLoader);
}
