/*
 * Keeps two caches keyed by path, one of templates and one of atlas sprite lists, each filled on
 * the first request. Creating an object goes through the template cache, copies the template's
 * root and then places the copy under its parent. The caches treat failure differently: a missing
 * template is remembered, while a missing or empty atlas is not.
 */
#include "game/ui/ResourceManager.h"

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Texture.h"
#include "game/core/TextForm.h"

namespace quenn::game {

std::shared_ptr<engine::Template> ResourceManager::LoadPrefab(const std::string& path) {
    auto it = _itemPrefabDic.find(path);
    if (it != _itemPrefabDic.end()) return it->second;
    std::shared_ptr<engine::Template> prefab = engine::Resources::Load<engine::Template>(path);
    engine::Log::Warning(TextForm::Join("LoadPrefab : ", static_cast<const engine::Object*>(prefab.get())));
    _itemPrefabDic.emplace(path, prefab);
    return prefab;
}

engine::SceneObject* ResourceManager::CreateObjectByTemplate(const std::string& path, engine::Transform* parent) {
    std::shared_ptr<engine::Template> prefab = LoadPrefab(path);
    if (!prefab || !prefab->Root()) return nullptr;
    engine::SceneObject* item = engine::SceneObject::Instantiate(prefab->Root());
    if (!item) return nullptr;
    ResetPrefabItemTransform(engine::RectTransform::Ensure(item), parent);
    return item;
}

void ResourceManager::ResetPrefabItemTransform(engine::RectTransform* item, engine::Transform* container) {
    if (!item) return;
    // Keeping the world placement can alter the local values, so scale and depth are set after the
    // parent changes.
    item->SetParent(container, true);
    item->SetLocalScale(engine::Vector3(1, 1, 1));
    // Just the depth is dropped: an anchored position of (12, 30, 7) becomes (12, 30, 0).
    engine::Vector2 anchored = item->AnchoredPosition();
    item->SetAnchoredPosition3D(engine::Vector3(anchored.x, anchored.y, 0));
}

std::shared_ptr<engine::Sprite> ResourceManager::LoadSpriteFromAtlas(const std::string& pathname, const std::string& name) {
    // A pathname of "Icons" gives "UI/Atlases/Small/Icons/Icons_0".
    const std::string path = "UI/Atlases/Small/" + pathname + "/" + pathname + "_0";
    auto it = _atlasDic.find(path);
    if (it == _atlasDic.end()) {
        std::shared_ptr<engine::SpriteAtlas> atlas = engine::Resources::Load<engine::SpriteAtlas>(path);
        // Returns before anything is stored, so the next request tries the load again.
        if (!atlas || atlas->Sprites().empty()) return nullptr;
        it = _atlasDic.emplace(path, atlas->Sprites()).first;
    }
    // A linear search; with duplicate names the first sprite wins.
    for (const auto& sprite : it->second)
        if (sprite && sprite->Name() == name) return sprite;
    return nullptr;
}

}  // namespace quenn::game
