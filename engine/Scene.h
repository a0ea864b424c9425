#pragma once
// Scenes hold root scene objects in order. One scene is active (new objects go there); the
// keep-alive scene holds the objects that survive scene loads.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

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
};

}  // namespace engine
