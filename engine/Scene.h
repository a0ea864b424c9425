#pragma once
// Scenes hold root scene objects in order. One scene is active (new objects go there); the
// keep-alive scene holds the objects that survive scene loads.
//
// Scene files are JSON trees like templates (Template.h), with a list of root objects in place
// of the one root: "Scenes/<name>.scene" in the resource store,
//     {"roots": [{"id": 1, "name": "Terrain", ...}, {"id": 2, "name": "Main Camera", ...}]}
// Ids are shared by the whole file, so a field may point at an object under another root.
// Loading by name reads the file (or a scene asset registered from a bundle), then in Single
// mode replaces every loaded scene but the keep-alive one, in Additive mode adds to them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Resources.h"

namespace engine {

class SceneObject;
class Template;

// The stored form of one scene, read once and copied into a new scene at each load.
class SceneAsset : public Asset {
public:
    explicit SceneAsset(std::string name, std::shared_ptr<Template> tree) : Asset(std::move(name)), _tree(std::move(tree)) {}
    // The roots, as children of one holder object of the tree.
    const std::shared_ptr<Template>& Tree() const { return _tree; }
    static std::shared_ptr<SceneAsset> Parse(std::string name, const Bytes& json, std::string* error = nullptr);
    static std::shared_ptr<SceneAsset> Read(const AssetFiles& files, const std::string& path);

private:
    std::shared_ptr<Template> _tree;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A scene load or unload across frames; done from the frame after the request on.
class SceneOperation : public AsyncRequest {
public:
    using AsyncRequest::AsyncRequest;
};

// The extension of scene files (JSON trees of scene objects, like templates).
inline constexpr std::string_view kSceneFileExtension = ".scene";

class Scene {
public:
    explicit Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    const std::vector<SceneObject*>& RootObjects() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class World;
    friend class Transform;
    std::string _name;
    int _handle;
    std::vector<SceneObject*> _roots;
};

class SceneManager {
public:
    static Scene* ActiveScene();
    // Loaded scenes, the keep-alive scene last.
    static std::vector<Scene*> LoadedScenes();
    // A new empty scene, made active when asked.
    static Scene* CreateScene(const std::string& name, bool makeActive = false);
    static void SetActiveScene(Scene* scene);
    // Destroys a scene and all its objects (the keep-alive scene cannot be unloaded).
    static bool UnloadScene(Scene* scene);
    // The first loaded scene of that name; null when none is.
    static Scene* GetSceneByName(const std::string& name);

    // Loads the scene file of that name at once; null (logged) when there is none. The new
    // scene becomes active in Single mode.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same, done in the next frame; the operation fails (IsDone, no scene) the same way.
    static std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);

    // A scene asset that came from somewhere else than the resource store (a bundle); loads
    // by its name find it first. Held weakly: it goes when its owner lets go.
    static void RegisterSceneAsset(const std::shared_ptr<SceneAsset>& scene);
    static void ResetForTests();
};

}  // namespace engine
