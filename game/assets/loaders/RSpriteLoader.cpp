/*
 * Loads single sprites out of atlases and puts them into UI images. An id is turned through the
 * sprite table into an "atlas file|index" path; RSpriteLoader gives that path to
 * RSpriteAssetFileLoader, which loads the atlas from the built-in resources or an asset bundle and
 * picks the sprite, and the result comes back through OnFinish to Load's callback. The static
 * _loaded map keeps an image's loader until ReleaseSprite, which SetSpriteById also runs first,
 * gives it back.
 */
#include "game/assets/loaders/RSpriteLoader.h"

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/core/StringUtils.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"

namespace {

// Empty parts are kept: "a.png|3" gives "a.png" and "3", "a.png" gives just itself, and "a.png|"
// gives "a.png" and an empty string. AfterInit recognises a sub-asset path by the count of two.
std::vector<std::string> SplitAtBar(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = s.find('|', start)) != std::string::npos; start = bar + 1) parts.push_back(s.substr(start, bar - start));
    parts.push_back(s.substr(start));
    return parts;
}

}  // namespace

std::shared_ptr<engine::Sprite> RSpriteAssetFileLoader::FindSubAsset(const std::vector<std::shared_ptr<engine::Sprite>>* assets,
                                                                     int index) {
    if (assets && index >= 0 && index < static_cast<int>(assets->size())) return (*assets)[static_cast<std::size_t>(index)];
    LogManager::LogError("FindSubAsset error");
    return nullptr;
}

std::shared_ptr<engine::Sprite> RSpriteAssetFileLoader::Pick(const std::shared_ptr<engine::SpriteAtlas>& atlas,
                                                             const std::string& part) {
    // Not a number, or a negative one, reads -1: no index, so the part may name the sprite.
    int index = StringUtils::ToInt(part);
    // A part that reads as a number is an index and nothing else: "3" in an atlas of three sprites
    // fails, even if one of them is called "3". A null atlas ends in the same logged null.
    if (index >= 0) return FindSubAsset(atlas ? &atlas->Sprites() : nullptr, index);
    if (atlas)
        if (auto byName = atlas->GetSprite(part)) return byName;
    LogManager::LogError("FindSubAsset error");
    return nullptr;
}

void RSpriteAssetFileLoader::AfterInit(const LoaderArgs& args) {
    const std::vector<std::string> parts = SplitAtBar(ResourcePathWithExtension());
    if (parts.size() != 2) {
        // Not a sub-asset path: a failed load rather than one that never ends.
        LogManager::LogError("RSubAssetResourceLoader fail to load ", ResourcePathWithExtension(), " ,not a sub-asset path");
        OnFinish(nullptr);
        return;
    }
    const std::string& file = parts[0];
    ResourceManager* manager = ResourceManager::Instance();
    if (!manager || !manager->IsLoadAssetBundle) {
        FinishWithAsset(Pick(engine::Resources::Load<engine::SpriteAtlas>(PathUtils::GetPathWithoutExtension(file)), parts[1]));
        return;
    }
    std::optional<std::string> abName;
    // The bundle is looked up by the file part alone. The name stays empty without a manifest as
    // well as for a file the manifest does not know, and both end as a failed load.
    if (manager->ABManifest) abName = manager->ABManifest->GetABNameFromSubAssetResourcePath(file);
    if (!abName) {
        LogManager::LogError("找不到ab文件", file);
        OnFinish(nullptr);
        return;
    }
    auto self = std::static_pointer_cast<RSpriteAssetFileLoader>(shared_from_this());
    // When no routine was started and nothing has finished the loader yet, it is finished here as
    // failed, so that its callback is not left waiting. The IsCompleted test keeps it from
    // finishing twice.
    if (!StartLoaderRoutine(ReadSubAsset(self, file, parts[1], *abName, LoaderModeArg(args))) && !IsCompleted()) OnFinish(nullptr);
}

// Static, with self and the strings taken by value, because the coroutine can resume after
// AfterInit has returned: the frame itself must keep the loader alive, and a reference into
// AfterInit's local parts would dangle.
engine::Routine RSpriteAssetFileLoader::ReadSubAsset(std::shared_ptr<RSpriteAssetFileLoader> self, std::string file,
                                                     std::string part, std::string abName, LoaderMode mode) {
    bool goOn = false;
    co_await WaitForBundle(self, abName, mode, goOn);
    if (!goOn) co_return;
    auto start = ResourceManager::Clock::now();
    auto bundle = self->_bundleLoader->Bundle();
    std::shared_ptr<engine::Sprite> sprite;
    if (!bundle->IsStreamedSceneAssetBundle()) {
        std::shared_ptr<engine::SpriteAtlas> atlas;
        if (mode == LoaderMode::Sync) {
            atlas = bundle->LoadAsset<engine::SpriteAtlas>(file);
        } else {
            self->_assetBundleRequest = bundle->LoadAssetAsync<engine::SpriteAtlas>(file);
            auto request = self->_assetBundleRequest;
            co_await request;
            atlas = std::dynamic_pointer_cast<engine::SpriteAtlas>(request->GetAsset());
        }
        sprite = Pick(atlas, part);
    }
    self->_bundleLoader->PushLoadedAsset(sprite);
    ResourceManager::LogLoadTime("AssetFileBridge", file, start);
    if (!sprite) LogManager::LogError("Asset is NULL: ", file, " ", part);
    self->FinishWithAsset(sprite);
}

// The extension is applied before the bar is added, so it ends the file name and not the index.
// Atlas path "Common" with index 3 gives "UI/Atlases/Common.png|3".
std::string RSpriteLoader::SpritePathOf(const SpriteRow& row) {
    return ApplyExtension(PathUtils::CombinePath(PathUtils::UISpritesResourcePath, row.AtlasResourcePath), "png") + "|" +
           std::to_string(row.SpriteIndex);
}

std::optional<RSpriteLoader::SpriteRow> RSpriteLoader::SpriteRowOf(int id) {
    DataManager* data = ManagerMediator::DataManager();
    const TableTemplateSprite* row = data ? data->GetTableData<TableTemplateSprite>(id) : nullptr;
    if (!row) return std::nullopt;
    return SpriteRow{row->AtlasResourcePath, row->SpriteIndex};
}

std::shared_ptr<RSpriteLoader> RSpriteLoader::Load(int id, Callback callback, bool isReleaseAfterComplete) {
    std::optional<SpriteRow> row = SpriteRowOf(id);
    if (!row) {
        LogManager::LogError("找不到图集 templateId: ", id);
        return nullptr;
    }
    std::string path = SpritePathOf(*row);
    return AutoNew<RSpriteLoader>(
        path,
        [path, callback](bool isOk, const LoadedObject& result) {
            // The sprite decides, not isOk: a result without one reaches the callback as false and
            // null.
            if (auto sprite = result.AssetAs<engine::Sprite>()) {
                if (callback) callback(isOk, sprite);
                return;
            }
            LogManager::LogError("file[", path, "] fail to Load");
            if (callback) callback(false, nullptr);
        },
        false, isReleaseAfterComplete);
}

void RSpriteLoader::SetSprite(engine::Image* image, SpriteId spriteId, bool isSetNativeSize,
                              std::function<void()> completeAction) {
    if (!engine::IsLive(image)) {
        LogManager::LogError("image == null");
        return;
    }
    // The text serves as lookup key and in the log. A value that has no enum name shows as its
    // number and is rejected below, even if a row should be called that.
    const std::string* name = EnumTableOf<SpriteId>().NameOf(spriteId);
    const std::string shown = name ? *name : std::to_string(static_cast<int>(spriteId));
    auto it = TableTemplateSprite::SpriteNameIds.find(shown);
    if (!name || it == TableTemplateSprite::SpriteNameIds.end()) {
        LogManager::LogError(shown, " not exist !!!");
        return;
    }
    SetSpriteById(image, it->second, shown, isSetNativeSize, std::move(completeAction));
}

void RSpriteLoader::SetSprite(engine::Image* image, int spriteId, bool isSetNativeSize, std::function<void()> completeAction) {
    if (!engine::IsLive(image)) {
        LogManager::LogError("image == null");
        return;
    }
    SetSpriteById(image, spriteId, std::to_string(spriteId), isSetNativeSize, std::move(completeAction));
}

bool RSpriteLoader::SetSprite(engine::Image* image, const std::string& spriteName, bool isSetNativeSize,
                              std::function<void()> completeAction) {
    if (spriteName.empty()) return false;
    auto it = TableTemplateSprite::SpriteNameIds.find(spriteName);
    if (it == TableTemplateSprite::SpriteNameIds.end()) {
        LogManager::LogError(spriteName, " not exist !!!");
        return false;
    }
    SetSprite(image, it->second, isSetNativeSize, std::move(completeAction));
    return true;
}

// Common end of the SetSprite overloads, which have checked that the image is live. If the id has
// no row or the load fails, the image stays off, completeAction does not run, and the entry
// remains until ReleaseSprite.
void RSpriteLoader::SetSpriteById(engine::Image* image, int id, const std::string& shownId, bool isSetNativeSize,
                                  std::function<void()> completeAction) {
    ReleaseSprite(image);
    image->SetEnabled(false);
    const int key = image->InstanceId();
    engine::Ref<engine::Image> target(image);
    // Stored first: a load from the built-in resources completes inside Load.
    _loaded[key] = Loaded{target, nullptr};
    auto loader = Load(
        id,
        [target, shownId, isSetNativeSize, completeAction](bool isOk, std::shared_ptr<engine::Sprite> sprite) {
            if (!isOk || !sprite) {
                LogManager::LogError("fail to load sprite ", shownId);
                return;
            }
            if (!target) return;
            target->SetSprite(sprite);
            if (isSetNativeSize)
                if (engine::RectTransform* rect = target->GetRectTransform())
                    rect->SetSizeDelta({sprite->GetRect().width, sprite->GetRect().height});
            target->SetEnabled(true);
            if (completeAction) completeAction();
        },
        false);
    // Looked up again rather than held as a reference: completeAction may already have run inside
    // Load and erased the entry through ReleaseSprite.
    if (auto it = _loaded.find(key); it != _loaded.end()) it->second.loader = std::move(loader);
}

void RSpriteLoader::ReleaseSprite(engine::Image* image) {
    if (!image) return;
    auto it = _loaded.find(image->InstanceId());
    if (it == _loaded.end()) return;
    // The entry leaves the map before anything else is called, so code run by the steps below no
    // longer finds it. The image lets go of the sprite before the loader is released; for a
    // destroyed image that step is skipped, but its loader is still released.
    Loaded entry = std::move(it->second);
    _loaded.erase(it);
    if (engine::IsLive(image)) image->SetSprite(nullptr);
    if (entry.loader) Release(entry.loader);
}

void RSpriteLoader::ReleaseAllSprites(engine::Transform* transform) {
    if (!engine::IsLive(transform)) return;
    for (engine::Image* image : transform->GetSceneObject()->GetComponentsInChildren<engine::Image>(true)) ReleaseSprite(image);
}

// A sprite at (64, 32) sized 128 by 64 in a 256 by 128 texture gives (0.25, 0.25, 0.5, 0.5).
engine::Rect RSpriteLoader::GetSpriteRect(const engine::Sprite* sprite) {
    if (!sprite || !sprite->GetTexture()) return {};
    const engine::Rect r = sprite->GetRect();
    const float w = static_cast<float>(sprite->GetTexture()->Width()), h = static_cast<float>(sprite->GetTexture()->Height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

void RSpriteLoader::AfterInit(const LoaderArgs&) {
    Release(AssetLoader);
    // This loader owns the file loader, whose callback would own this one in turn; the weak
    // pointer avoids that cycle. If this loader is gone by then, the result is dropped.
    std::weak_ptr<AbstractResourceLoader> weak = shared_from_this();
    AssetLoader = RSpriteAssetFileLoader::Load(
        ResourcePathWithExtension(),
        [weak](bool, const LoadedObject& result) {
            if (auto self = std::static_pointer_cast<RSpriteLoader>(weak.lock())) self->OnFinish(result);
        },
        false, LoaderMode::Sync);
}

void RSpriteLoader::DoDispose() {
    AbstractResourceLoader::DoDispose();
    Release(AssetLoader);
}
