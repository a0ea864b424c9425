#pragma once
// Templates ("prefabs"): a JSON tree of scene objects with their components and fields,
// read into objects kept outside the scenes (World::CreateAssetObject) and copied into a scene
// with SceneObject::Instantiate. The file (".prefab"):
//     {"root": {"id": 1, "name": "Board", "tag": "Untagged", "layer": 0, "active": true,
//               "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1],
//               "components": [{"type": "Mover", "enabled": true,
//                               "fields": {"speed": 2, "target": {"ref": 2}}}],
//               "children": [{"id": 2, "name": "Target"}]}}
// Ids are unique in the tree and let fields point at any object of it (ComponentFields.h). A
// component type the program does not know, or a field value that does not fit, is a logged
// error and is left out; a tree that is not well formed is a logged error and no template.
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Object.h"

namespace engine {

class SceneObject;

class Template : public Asset {
public:
    explicit Template(std::string name) : Asset(std::move(name)) {}
    ~Template() override;
    // The root of the tree; copy it with SceneObject::Instantiate.
    SceneObject* Root() const { return _root.Get(); }
    int ObjectCount() const { return _objectCount; }

    // Null (with `error`) for text that is not a template.
    static std::shared_ptr<Template> Parse(std::string name, const Bytes& json, std::string* error = nullptr);
    static std::shared_ptr<Template> Read(const AssetFiles& files, const std::string& path);

private:
    Ref<SceneObject> _root;
    int _objectCount = 0;
};

}  // namespace engine
