/*
 * Loads fonts in two layers and tracks which label uses which loader. SetFont calls Load, whose
 * RFontLoader starts an RFontAssetFileLoader; that one reads from the built-in resources or a
 * bundle, and its result travels back through OnFinish to the label. _loaded keeps the loader of
 * each label by instance id, so a reference taken in SetFont can be returned in ReleaseFont.
 */
#include "game/assets/loaders/RFontLoader.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/frame/log/LogManager.h"

void RFontAssetFileLoader::AfterInit(const LoaderArgs& args) {
    ResourceManager* manager = ResourceManager::Instance();
    if (!manager || !manager->IsLoadAssetBundle) {
        FinishWithAsset(engine::Resources::Load<engine::Font>(PathUtils::GetPathWithoutExtension(ResourcePathWithExtension())));
        return;
    }
    std::optional<std::string> abName;
    // Without a manifest abName stays empty, which ends in the same failure as a path the manifest
    // does not list.
    if (manager->ABManifest) abName = manager->ABManifest->GetABNameFromMainAssetResourcePath(ResourcePathWithExtension());
    if (!abName) {
        LogManager::LogError("找不到ab文件", ResourcePathWithExtension());
        // The load has to be finished on failure too, or the outer loader's callback would not
        // run.
        OnFinish(nullptr);
        return;
    }
    StartBundleRead(*abName, ResourcePathWithExtension(), LoaderModeArg(args), false);
}

std::string RFontLoader::FontPathOf(const std::string& resourcePath) {
    // The search is case-sensitive and covers the whole path, folders included: "ui/SimHei" gets
    // "ttf", "ui/Title" gets "fontsettings".
    return ApplyExtension(resourcePath, resourcePath.find("SimH") != std::string::npos ? "ttf" : "fontsettings");
}

std::shared_ptr<RFontLoader> RFontLoader::Load(const std::string& resourcePath, Callback callback, bool isReleaseAfterComplete) {
    std::string path = FontPathOf(resourcePath);
    return AutoNew<RFontLoader>(
        path,
        [path, callback](bool isOk, const LoadedObject& result) {
            // The presence of a font decides the branch; isOk is only passed on.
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
    // This loader owns the inner one, whose callback refers back to it. The weak pointer avoids an
    // ownership cycle and turns a late result into a no-op.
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

void RFontLoader::SetFont(engine::Text* label, const std::string& resourcePath, std::function<void()> completeAction) {
    if (!engine::IsLive(label)) {
        LogManager::LogError("image == null");
        return;
    }
    ReleaseFont(label);
    engine::Ref<engine::Text> target(label);
    std::shared_ptr<RFontLoader> loader = Load(
        resourcePath,
        [target, completeAction](bool isOk, std::shared_ptr<engine::Font> font) {
            // The label may have been destroyed before the font arrives; completeAction is skipped
            // then, as it is after a failed load.
            if (!isOk || !font || !target) return;
            target->SetFont(std::move(font));
            if (completeAction) completeAction();
        },
        false);
    // Stored whether or not a font came, so that ReleaseFont can give back the reference of a
    // failed load as well.
    _loaded[label->InstanceId()] = Entry{target, std::move(loader)};
}

void RFontLoader::ReleaseFont(engine::Text* label) {
    if (!label) return;
    auto it = _loaded.find(label->InstanceId());
    if (it == _loaded.end()) return;
    // The font is taken off the label before its loader is released, so the label no longer uses
    // it at that point.
    if (it->second.label) it->second.label->SetFont(nullptr);
    Release(it->second.loader);
    _loaded.erase(it);
}

void RFontLoader::ReleaseAllFonts(engine::Transform* transform) {
    if (!engine::IsLive(transform)) return;
    for (engine::Text* label : transform->GetSceneObject()->GetComponentsInChildren<engine::Text>(true)) ReleaseFont(label);
}

void RFontLoader::ResetForTests() { _loaded.clear(); }
