#pragma once
// The engine's whole state: scenes and objects, the lifecycle, routines, time and the
// platform facts. One world per process; tests put it back to new with World::Reset().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Input.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Vector.h"

namespace engine {

class SceneObject;
class Script;

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Ref<Behaviour> host;
    std::string name;
    bool running = false;   // inside resume
    bool finished = false;  // ended, stopped or failed
    bool nested = false;    // awaited inline by `waiter`, dies with it
    std::weak_ptr<RoutineState> waiter;
    std::shared_ptr<RoutineState> awaiting;  // the routine this one waits for
};

class World {
public:
    static World& Get();
    // Destroys every object, stops every routine and restores every setting to its default.
    static void Reset();

    // Objects and scenes.
    SceneObject* CreateObject(std::string name);
    // A deep copy of `original` (see SceneObject::Instantiate); the pose is a world one when
    // `worldPose`, else a local one below `parent`.
    SceneObject* Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation, Transform* parent,
                             bool worldPose);
    // An object of a template: kept outside every scene, never active in the hierarchy (its own
    // active flag is only recorded), found by no search. Copies of it live in the scenes.
    SceneObject* CreateAssetObject(std::string name, SceneObject* parent);
    bool IsAssetObject(const SceneObject* object) const { return object && object->GetScene() == _assetScene.get(); }
    void AttachComponent(SceneObject* owner, std::unique_ptr<Component> component);
    // Puts a transform of another type (a RectTransform) in place of the object's transform:
    // same place among the components, same parent, children and local pose. The old one dies.
    Transform* ReplaceTransform(SceneObject* owner, std::unique_ptr<Transform> transform);
    void SetActive(SceneObject* object, bool active);
    void SetEnabled(Behaviour* behaviour, bool enabled);
    void Reparent(Transform* child, Transform* parent);
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void KeepAcrossLoads(SceneObject* object);
    // Every scene object, scene by scene, depth first; the visitor returns false to stop.
    void ForEachObject(const std::function<bool(SceneObject*)>& visit) const;
    std::vector<Scene*> LoadedScenes() const;
    // Where the object stands in that walk, as a key that orders like it (its scene's place,
    // then its ancestors' sibling indexes from the root down); empty when no loaded scene holds it.
    std::vector<int> WalkOrder(const SceneObject* object) const;
    Scene* ActiveScene() const { return _active; }
    Scene* CreateScene(const std::string& name);
    void SetActiveScene(Scene* scene) { if (scene) _active = scene; }
    bool UnloadScene(Scene* scene);

    // Routines.
    RoutineHandle StartRoutine(Behaviour* host, Routine routine, std::string name);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutines(const Behaviour* host, const std::string* name);
    // Starts `child` nested in the routine of `parent`; true when the child already ended.
    bool StartNested(std::coroutine_handle<Routine::promise_type> parent, Routine::Handle child);
    // Makes `waiter` resume when `target` ends; true when it already has.
    bool AwaitRoutine(std::coroutine_handle<Routine::promise_type> waiter, const std::shared_ptr<RoutineState>& target);

    // Frames.
    void RunFrame(double unscaledDelta);
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    struct TimeState {
        double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, realtime = 0;
        double fixedDelta = 0.02, maximumDelta = 1.0 / 3.0, timeScale = 1, accumulator = 0;
        std::int64_t frame = 0;
        bool inFixedStep = false;
    } time;

    struct AppState {
        RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
        bool playing = true;
        bool debugBuild = false;
        std::string version = "1.0.0";
        std::string identifier = "com.halvex.tilegame";
        std::string productName = "Tile Game";
        std::string persistentDataPath, temporaryCachePath, streamingAssetsPath, dataPath;
        int targetFrameRate = -1;
        NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        bool quitRequested = false;
        std::vector<std::string> openedUrls;
    } app;

    struct ScreenState {
        int width = 720, height = 1280;
        bool fullScreen = true;
        int sleepTimeout = SleepTimeout::SystemSetting;
        float dpi = 320;
        int refreshRate = 60;
        std::vector<Resolution> resolutions;
        std::optional<Rect> safeArea;
    } screen;

    struct DeviceState {
        DeviceFacts facts;
        SystemInfo::InterfaceSource interfaces;
        std::optional<bool> ipv6;
        static DeviceState FromSystem();
    } device = DeviceState::FromSystem();

    InputState input;

    Runtime runtime;

private:
    World();
    ~World();
    SceneObject* NewObject(std::string name, bool active, SceneObject* parent, Scene* scene = nullptr);
    SceneObject* CopyTree(const SceneObject* from, SceneObject* parent, CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& copies);
    void Awake(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void UpdateActiveInHierarchy(SceneObject* o, bool parentActive);
    void DestroyNow(SceneObject* o);
    void DestroyNow(Component* c);
    void Release(SceneObject* o);
    void RemoveRoot(SceneObject* o);
    void RunStarts();
    void RunScripts(void (World::*call)(Script*));
    void CallUpdate(Script* s);
    void CallFixedUpdate(Script* s);
    void CallLateUpdate(Script* s);
    void CallOnGUI(Script* s);
    void RunRoutines(bool endOfFrame);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void EndRoutine(const std::shared_ptr<RoutineState>& state);
    void ProcessDestroys();
    void RunHooks(FramePhase phase);
    template <class F>
    void Guard(const char* what, F&& f);

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    Scene* _keepAlive = nullptr;
    std::unique_ptr<Scene> _assetScene;
    int _nextSceneHandle = 1;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> _objects;
    std::vector<Script*> _scripts;  // destroyed slots become null until compaction
    bool _iteratingScripts = false;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::map<int, std::pair<FramePhase, std::function<void()>>> _hooks;
    int _nextHook = 1;
};

}  // namespace engine
