#pragma once
// Sprites of atlases by sprite table id. A sprite's path is a sub-asset path: the atlas file
// under "UI/Atlases" with extension "png", "|", then the sprite's index among the atlas's
// sprites in the store's order (a name is taken too).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Texture.h"
#include "game/assets/loaders/RAssetFileLoader.h"
#include "game/data/tables/TableEnums.h"

class RSpriteAssetFileLoader : public RAssetFileLoader<engine::Sprite> {
public:
    static std::shared_ptr<RSpriteAssetFileLoader> Load(const std::string& resourcePath, AssetFileLoadedCallback callback,
                                                        bool isReleaseAfterComplete, LoaderMode loaderMode) {
        return LoadAs<RSpriteAssetFileLoader>(resourcePath, std::move(callback), isReleaseAfterComplete, loaderMode);
    }
    // The element at index; null (logged) when there is none.
    static std::shared_ptr<engine::Sprite> FindSubAsset(const std::vector<std::shared_ptr<engine::Sprite>>* assets, int index);

protected:
    void AfterInit(const LoaderArgs& args) override;

private:
    static engine::Routine ReadSubAsset(std::shared_ptr<RSpriteAssetFileLoader> self, std::string file, std::string part,
                                        std::string abName, LoaderMode mode);
    // The sprite of the atlas named by the part after "|": its index, or its name.
    static std::shared_ptr<engine::Sprite> Pick(const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::string& part);
};

class RSpriteLoader : public AbstractResourceLoader {
public:
    using Callback = std::function<void(bool isOk, std::shared_ptr<engine::Sprite> sprite)>;

    // A row of the sprite table, as far as the loader reads it.
    struct SpriteRow {
        std::string AtlasResourcePath;
        int SpriteIndex = 0;
    };

    // The sprite table row of the id, through the service hub's table store.
    static std::optional<SpriteRow> SpriteRowOf(int id);
    // Null (logged) for an id without a table row; the callback is then not called.
    static std::shared_ptr<RSpriteLoader> Load(int id, Callback callback, bool isReleaseAfterComplete);
    static std::string SpritePathOf(const SpriteRow& row);

    // Fills the image with the sprite of a sprite table row: by the row whose name is the
    // member's, by id, or by name (false for an empty or unknown name). The image is off
    // while its load is outstanding and on once the sprite is in; isSetNativeSize sizes it to
    // the sprite. Each image holds one loader at a time, given back by ReleaseSprite.
    static void SetSprite(engine::Image* image, SpriteId spriteId, bool isSetNativeSize = false,
                          std::function<void()> completeAction = nullptr);
    static void SetSprite(engine::Image* image, int spriteId, bool isSetNativeSize = false,
                          std::function<void()> completeAction = nullptr);
    static bool SetSprite(engine::Image* image, const std::string& spriteName, bool isSetNativeSize = false,
                          std::function<void()> completeAction = nullptr);
    static void ReleaseSprite(engine::Image* image);
    // ReleaseSprite for every image in the subtree, inactive ones included.
    static void ReleaseAllSprites(engine::Transform* transform);
    // How many images hold a loader (or a failed lookup's empty entry).
    static std::size_t LoadedCount() { return _loaded.size(); }
    static void ResetForTests() { _loaded.clear(); }
    // The sprite's rectangle in parts of its texture; zero for none.
    static engine::Rect GetSpriteRect(const engine::Sprite* sprite);

    std::shared_ptr<engine::Sprite> Sprite() const { return ResultObject.AssetAs<engine::Sprite>(); }
    float Progress() const override { return AssetLoader ? AssetLoader->Progress() : 0.0f; }
    std::shared_ptr<RSpriteAssetFileLoader> AssetLoader;

protected:
    void AfterInit(const LoaderArgs& args) override;
    void DoDispose() override;

private:
    // By the image's instance id: the image (it may be destroyed meanwhile) and its loader.
    struct Loaded {
        engine::Ref<engine::Image> image;
        std::shared_ptr<RSpriteLoader> loader;
    };
    static void SetSpriteById(engine::Image* image, int id, const std::string& shownId, bool isSetNativeSize,
                              std::function<void()> completeAction);
    static inline std::map<int, Loaded> _loaded;
};
