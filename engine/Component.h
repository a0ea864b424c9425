#pragma once
// Components live on scene objects. The lifecycle rules, kept in one place (World):
//  - Awake and OnEnable run inside the add or the activation that causes them.
//  - Start runs once, in the frame's start phase, before the component's first per-frame call.
//  - Destroy is deferred to the end of the frame; a component marked for destruction gets
//    no more per-frame calls. DestroyImmediate runs the hooks at once.
//  - Hooks fire only on real changes (enabling an enabled behaviour does nothing).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject* GetSceneObject() const { return _owner; }
    Transform* GetTransform() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;

    // Whether the component counts as enabled (plain components always do).
    virtual bool IsEnabled() const { return true; }
    // Awake ran and the component is not destroyed.
    bool IsAwake() const { return _awake; }
    bool IsStarted() const { return _started; }
    bool IsDestroying() const { return _destroying; }
    // Its own Destroy or its scene object's.
    bool IsPendingDestroy() const override;
    // Active in the hierarchy, enabled, awake and not being destroyed.
    bool IsActiveAndEnabled() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* _owner = nullptr;
    bool _awake = false;
    bool _enableDelivered = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
};

class Behaviour : public Component {
public:
    bool IsEnabled() const override { return _enabled; }
    void SetEnabled(bool enabled);

    // Resumable routines hosted by this behaviour; the first step runs inside the call.
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Timed calls of one of this behaviour's own methods, by the name its field table gives it
    // (FieldTable::Method). They run on game time and, like routines, end when the behaviour
    // is destroyed, disabled or deactivated. An unknown name is a logged error.
    void Invoke(std::string_view methodName, float delaySeconds);
    // First after delaySeconds, then every repeatRate seconds (a rate <= 0 calls once).
    void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

private:
    bool StartInvoke(std::string_view methodName, float delaySeconds, float repeatRate);
    bool _enabled = true;
    // Pending timed calls: method name and the routine that will run it.
    std::vector<std::pair<std::string, RoutineHandle>> _invokes;
};

// The base of the game's components: per-frame hooks and the application notifications.
class Script : public Behaviour {
protected:
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // The immediate-mode GUI pass, once a frame after drawing (engine/Gui.h).
    virtual void OnGUI() {}

private:
    friend class World;
    std::size_t _slot = static_cast<std::size_t>(-1);
};

}  // namespace engine
