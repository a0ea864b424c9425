/*
 * Turns stored scene trees into live scenes. A load by name looks among the registered assets,
 * then in the resource store, and Build copies the tree found into a new scene. The asynchronous
 * forms wrap the same synchronous calls as work for a later frame. Scenes themselves belong to the
 * World; the state kept here is the table of registered assets.
 */
#include "engine/Scene.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

namespace {

std::map<std::string, std::weak_ptr<SceneAsset>>& Registered() {
    static std::map<std::string, std::weak_ptr<SceneAsset>> scenes;
    return scenes;
}

std::shared_ptr<SceneAsset> FindSceneAsset(const std::string& name) {
    auto it = Registered().find(name);
    if (it != Registered().end()) {
        if (auto scene = it->second.lock()) return scene;
        // The owner has let go of this asset, so the dead entry is dropped and the resource store
        // gets its turn.
        Registered().erase(it);
    }
    return Resources::Load<SceneAsset>("Scenes/" + name);
}

Scene* Build(const std::string& name, const SceneAsset& asset, LoadSceneMode mode) {
    World& world = World::Get();
    Scene* previous = world.ActiveScene();
    Scene* scene = world.CreateScene(name);
    // Must come before the copy below: new objects go to the active scene. Additive mode hands the
    // role back to the previous scene at the end.
    world.SetActiveScene(scene);
    // One copy of the whole tree keeps references between roots; the holder then goes.
    if (SceneObject* holder = asset.Tree() ? asset.Tree()->Root() : nullptr) {
        SceneObject* copy = SceneObject::Instantiate(holder);
        // The roots are collected first because SetParent takes them out of the holder's child
        // list. With false they keep their local values, and the holder can be destroyed only once
        // they have left it, or they would go with it.
        std::vector<Transform*> roots = copy->GetTransform()->Children();
        for (Transform* root : roots) root->SetParent(nullptr, false);
        world.DestroyImmediate(copy);
    }
    // Old scenes go only after the new one is built, so a scene is active throughout.
    if (mode == LoadSceneMode::Single) {
        for (Scene* other : world.LoadedScenes())
            if (other != scene && other->Name() != "DontDestroyOnLoad") world.UnloadScene(other);
    } else {
        world.SetActiveScene(previous);
    }
    return scene;
}

}  // namespace

std::shared_ptr<SceneAsset> SceneAsset::Parse(std::string name, const Bytes& json, std::string* error) {
    // With exceptions turned off, malformed JSON comes back as a discarded value and fails the
    // check below.
    nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("roots") || !j["roots"].is_array()) {
        if (error) *error = "not a scene (no list of roots)";
        return nullptr;
    }
    // Wraps the list so the template parser can read it: for a scene named Level, {"roots": [A,
    // B]} becomes {"root": {"name": "Level", "children": [A, B]}}. Build later removes this extra
    // level.
    nlohmann::json tree = {{"root", {{"name", name}, {"children", j["roots"]}}}};
    std::string text = tree.dump();
    std::shared_ptr<Template> parsed = Template::Parse(name, Bytes(text.begin(), text.end()), error);
    if (!parsed) return nullptr;
    return std::make_shared<SceneAsset>(std::move(name), std::move(parsed));
}

std::shared_ptr<SceneAsset> SceneAsset::Read(const AssetFiles& files, const std::string& path) {
    std::optional<Bytes> bytes = files.Read(path + ".scene");
    // A missing file is a quiet null, while one that exists but cannot be parsed is logged.
    if (!bytes) return nullptr;
    std::string error;
    auto scene = Parse(AssetNameOf(path), *bytes, &error);
    if (!scene) Log::Error("Resources: cannot read " + path + ".scene from " + files.Describe() + ": " + error);
    return scene;
}

Scene* SceneManager::ActiveScene() { return World::Get().ActiveScene(); }
std::vector<Scene*> SceneManager::LoadedScenes() { return World::Get().LoadedScenes(); }

Scene* SceneManager::CreateScene(const std::string& name, bool makeActive) {
    Scene* s = World::Get().CreateScene(name);
    if (makeActive) World::Get().SetActiveScene(s);
    return s;
}

void SceneManager::SetActiveScene(Scene* scene) { World::Get().SetActiveScene(scene); }
bool SceneManager::UnloadScene(Scene* scene) { return World::Get().UnloadScene(scene); }

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (Scene* s : LoadedScenes())
        if (s->Name() == name) return s;
    return nullptr;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    std::shared_ptr<SceneAsset> asset = FindSceneAsset(name);
    // Checked before Build, so a failed load leaves the current scenes as they were.
    if (!asset) {
        Log::Error("SceneManager: no scene named '" + name + "' can be loaded");
        return nullptr;
    }
    return Build(name, *asset, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return std::make_shared<SceneOperation>([name, mode] { LoadScene(name, mode); });
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // Keeps the name rather than a pointer, so the scene is looked up when the work runs; if it
    // has gone by then, nothing happens.
    return std::make_shared<SceneOperation>([name] {
        if (Scene* s = GetSceneByName(name)) UnloadScene(s);
    });
}

void SceneManager::RegisterSceneAsset(const std::shared_ptr<SceneAsset>& scene) {
    // A later asset of the same name replaces the earlier one.
    if (scene) Registered()[scene->Name()] = scene;
}

void SceneManager::ResetForTests() { Registered().clear(); }

}  // namespace engine
