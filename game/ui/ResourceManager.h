#pragma once
// The game layer's small cache of object templates and small-atlas sprites, read straight from
// the engine's resource store and kept for the run (nothing is released). Apart from the
// framework's reference-counted loaders.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace engine {
class RectTransform;
class SceneObject;
class Sprite;
class Template;
class Transform;
}  // namespace engine

namespace quenn::game {

// One instance, made once under the base's lock (the check and the creation both inside it).
class ResourceManager : public Singleton<ResourceManager> {
public:
    // The template at the path; a failed load is kept as none and not tried again.
    std::shared_ptr<engine::Template> LoadPrefab(const std::string& path);
    // A copy of the template under the parent; null when the template does not load.
    engine::SceneObject* CreateObjectByTemplate(const std::string& path, engine::Transform* parent);
    // Under the container keeping its world placement, scale one, anchored depth 0.
    static void ResetPrefabItemTransform(engine::RectTransform* item, engine::Transform* container);
    // The sprite of that name in "UI/Atlases/Small/<pathname>/<pathname>_0".
    std::shared_ptr<engine::Sprite> LoadSpriteFromAtlas(const std::string& pathname, const std::string& name);

private:
    std::map<std::string, std::shared_ptr<engine::Template>> _itemPrefabDic;
    std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> _atlasDic;
};

}  // namespace quenn::game
