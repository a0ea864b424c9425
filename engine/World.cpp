/*
 * Owns the scenes, scene objects and routines and drives them frame by frame. NewObject and
 * AttachComponent build objects; on an active one they deliver Awake and OnEnable at once and
 * queue Start for the next RunStarts. RunFrame then goes through input hooks, starts, fixed steps,
 * updates, routines, late updates, drawing, GUI, end-of-frame routines and finally the queued
 * destroys. Hooks may create, destroy or move objects in the middle of a walk, so the walks work
 * on copied lists, and Ref handles, which read as null once their target is dead, are asked again
 * after a hook has run.
 */
#include "engine/World.h"

#include <algorithm>
#include <exception>

#include "engine/LayoutRebuilder.h"
#include "engine/AudioSource.h"
#include "engine/Gui.h"
#include "engine/Log.h"
#include "engine/RenderSettings.h"
#include "engine/ScreenCapture.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// A plain pointer: Get fills it on first use and Reset swaps it; nothing here deletes the world at
// process exit.
World* g_world = nullptr;

std::string DescribeCurrentException() { return DescribeException(std::current_exception()); }

// Snapshot of live components, so hooks may add or destroy components while we walk.
std::vector<Ref<Component>> SnapshotComponents(const SceneObject* o) {
    // Ref entries rather than raw pointers: a component destroyed by an earlier hook reads as null
    // when its turn comes.
    std::vector<Ref<Component>> out;
    out.reserve(o->Components().size());
    for (const auto& c : o->Components()) out.emplace_back(c.get());
    return out;
}

// A copy of the child list, so that children may be added, removed or reordered while a caller
// walks it.
std::vector<SceneObject*> Children(const SceneObject* o) {
    std::vector<SceneObject*> out;
    for (Transform* t : o->GetTransform()->Children()) out.push_back(t->GetSceneObject());
    return out;
}

}  // namespace

// g_world is set after the constructor returns, so code run by the constructor must not call Get:
// it would construct another world without end. The hooks added there are safe to call it, since
// they run in later frames.
World& World::Get() {
    if (!g_world) g_world = new World();
    return *g_world;
}

// g_world still points at the old world while its objects are destroyed, so a hook that calls Get
// reaches the world being torn down. The shared services are put back to their defaults before the
// fresh world is made.
void World::Reset() {
    if (g_world) {
        World* old = g_world;
        // Tear down with the hooks running, as a quit would.
        for (Scene* scene : old->LoadedScenes()) {
            // A copy, because DestroyImmediate takes each root out of the scene's own list.
            auto roots = scene->RootObjects();
            for (SceneObject* root : roots) old->DestroyImmediate(root);
        }
        // Frames that are left are destroyed directly; StopRoutine would resume whoever waits on
        // them in the middle of the teardown.
        for (auto& r : old->_routines) {
            if (r->handle) r->handle.destroy();
            r->handle = {};
        }
        old->_routines.clear();
        g_world = nullptr;
        delete old;
    }
    WallClock::UseSystem();
    AudioMixer::ResetForTests();
    RenderSettings::ResetForTests();
    LightmapSettings::ResetForTests();
    ScreenCapture::ResetForTests();
    Gui::ResetForTests();
    Get();
}

World::World() {
    _scenes.push_back(std::make_unique<Scene>("Main", _nextSceneHandle++));
    _active = _scenes.back().get();
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", _nextSceneHandle++));
    _keepAlive = _scenes.back().get();
    // Kept out of _scenes, so LoadedScenes and the walks built on it do not reach template
    // objects.
    _assetScene = std::make_unique<Scene>("Assets", 0);
    runtime._clock = std::make_unique<ManualClock>();
    // The first input hook, so every other one sees this frame's touches and keys.
    AddHook(FramePhase::Input, [] { Input::Update(); });
    // The first late hook: UI layout and clipping settle before anything draws.
    AddHook(FramePhase::Late, [] { CanvasUpdateRegistry::PerformUpdate(); });
    // The first drawing hook: the headless frame with the cameras' image effects.
    AddHook(FramePhase::Draw, [] { ScreenCapture::DrawFrame(); });
}

World::~World() = default;

// Logs whatever the hook throws under the name `what` and goes on, so one failing hook cannot cut
// short the frame or leave a walk half done. Callers are not told that it threw.
template <class F>
void World::Guard(const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        Log::Exception(std::string(what) + ": " + DescribeCurrentException());
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and scenes

SceneObject* World::CreateObject(std::string name) { return NewObject(std::move(name), true, nullptr); }

// A template in the asset scene, inactive, so attaching components runs no hooks. A parent that is
// not itself a template is dropped and the object becomes a root there, rather than joining a live
// tree.
SceneObject* World::CreateAssetObject(std::string name, SceneObject* parent) {
    if (parent && !IsAssetObject(parent)) parent = nullptr;
    SceneObject* o = NewObject(std::move(name), false, parent, _assetScene.get());
    o->_activeSelf = true;  // recorded for the copies; never active here
    return o;
}

// Links the object into its tree before attaching the transform, because on an active object that
// already runs hooks. With a parent, `scene` is ignored and the parent's scene is taken; without
// one, a null `scene` means the active scene.
SceneObject* World::NewObject(std::string name, bool active, SceneObject* parent, Scene* scene) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject* o = owned.get();
    // _objects owns the scene object, keyed by its address; Release erases the entry and so
    // deletes it.
    _objects.emplace(o, std::move(owned));
    o->_activeSelf = o->_activeInHierarchy = active;
    auto transform = std::make_unique<Transform>();
    o->_transform = transform.get();
    if (parent) {
        o->_scene = parent->_scene;
        o->_transform->_parent = parent->_transform;
        parent->_transform->_children.push_back(o->_transform);
    } else {
        o->_scene = scene ? scene : _active;
        o->_scene->_roots.push_back(o);
    }
    AttachComponent(o, std::move(transform));
    return o;
}

// Works in two passes: CopyTree makes all objects and components and fills `map`, then each type's
// copy step carries the values over, at a time when the counterpart of any reference inside the
// tree already exists. Gives null for a dead original or when a copy step destroyed the new root;
// a dead parent counts as none.
SceneObject* World::Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation, Transform* parent,
                                bool worldPose) {
    if (!IsLive(original)) return nullptr;
    if (!IsLive(parent)) parent = nullptr;
    // Built inactive at the scene root, so that no hook sees a half-made copy and a parent
    // inside the original's own subtree does not get walked into.
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> copies;
    SceneObject* root = CopyTree(original, nullptr, map, copies);
    root->SetName(original->Name() + "(Clone)");
    Ref<SceneObject> self(root);
    for (auto& [from, to] : copies) {
        // A component whose type has no copy step stays as create() made it.
        const ComponentType* type = ComponentTypes::Of(*from);
        if (type && type->copy) Guard("Instantiate", [&, from = from, to = to] { type->copy(*from, *to, map); });
    }
    if (!self) return nullptr;
    if (parent) Reparent(root->_transform, parent);
    Transform* t = root->_transform;
    t->_localScale = original->_transform->_localScale;
    // Comes after Reparent, so a world pose is set with the final parent in place; otherwise the
    // arguments are the local pose under that parent.
    if (worldPose) {
        t->SetPosition(position);
        t->SetRotation(rotation);
    } else {
        t->_localPosition = position;
        t->_localRotation = rotation.normalized();
    }
    if (auto* rect = dynamic_cast<RectTransform*>(t))
        if (const auto* from = dynamic_cast<const RectTransform*>(original->_transform))
            rect->SettleCopyOf(*from, !worldPose);
    // The copy has been silent until here; now its Awake and OnEnable hooks run with values,
    // parent and pose in place. A template's own flag is recorded as true, so its copy comes
    // alive, while an original switched off by SetActive gives a copy that stays off and gets no
    // hooks yet.
    root->_activeSelf = original->_activeSelf;
    UpdateActiveInHierarchy(root, parent ? parent->GetSceneObject()->_activeInHierarchy : true);
    return self.Get();
}

// Copies one object, then its children in order, all inactive. `map` gets the pairs of original
// and copy, and `copies` lists the components that still need their copy step. A plain Transform
// is not listed, as its local pose is copied here.
SceneObject* World::CopyTree(const SceneObject* from, SceneObject* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& copies) {
    SceneObject* o = NewObject(from->Name(), false, parent);
    // A child's flag can be set now because the inactive root above keeps it quiet; the root's own
    // flag waits for Instantiate.
    if (parent) o->_activeSelf = from->_activeSelf;
    o->_tag = from->_tag;
    o->_layer = from->_layer;
    Transform* t = o->_transform;
    t->_localPosition = from->_transform->_localPosition;
    t->_localRotation = from->_transform->_localRotation;
    t->_localScale = from->_transform->_localScale;
    // A derived transform, such as RectTransform, is made through its registered type and swapped
    // in for the plain one. The raw pointer is released only once the cast has succeeded, so
    // exactly one owner remains either way.
    if (typeid(*from->_transform) != typeid(Transform)) {
        if (const ComponentType* type = ComponentTypes::Of(*from->_transform)) {
            std::unique_ptr<Component> made = type->create();
            if (auto* own = dynamic_cast<Transform*>(made.get())) {
                made.release();
                t = ReplaceTransform(o, std::unique_ptr<Transform>(own));
                copies.emplace_back(from->_transform, t);
            }
        }
    }
    map.Add(from, o);
    map.Add(from->_transform, t);
    for (const auto& c : from->_components) {
        // The transform was dealt with above, and a component already marked for destruction is
        // not carried into the copy.
        if (c.get() == from->_transform || c->_destroying) continue;
        const ComponentType* type = ComponentTypes::Of(*c);
        if (!type) {
            Log::Error("Instantiate: a component of '" + from->Name() + "' has no registered type and is not copied.");
            continue;
        }
        std::unique_ptr<Component> copy = type->create();
        // Set before attaching, so the flag is right when the activation later asks IsEnabled.
        if (auto* b = dynamic_cast<Behaviour*>(copy.get())) b->SetEnabled(c->IsEnabled());
        Component* raw = copy.get();
        AttachComponent(o, std::move(copy));
        map.Add(c.get(), raw);
        copies.emplace_back(c.get(), raw);
    }
    for (SceneObject* child : Children(from)) CopyTree(child, o, map, copies);
    return o;
}

// Takes ownership. On an active object Awake and OnEnable run before this returns; on an inactive
// one they wait for UpdateActiveInHierarchy.
void World::AttachComponent(SceneObject* owner, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_owner = owner;
    owner->_components.push_back(std::move(component));
    if (auto* s = dynamic_cast<Script*>(c)) {
        // _slot is the script's index in _scripts, so destruction can blank the entry without a
        // search; RunScripts rewrites it when it packs the list.
        s->_slot = _scripts.size();
        _scripts.push_back(s);
    }
    if (!owner->_activeInHierarchy || owner->_destroying) return;
    Ref<Component> ref(c);
    Awake(c);
    // Awake may have destroyed or disabled the component or switched the object off, so all three
    // are asked again.
    if (ref && c->IsEnabled() && owner->_activeInHierarchy) Enable(c);
}

// The new transform takes over the parent, the children, the local pose and the old one's place in
// the component list. Every link is turned to it before the old one is deleted, so no relative is
// left pointing at freed memory.
Transform* World::ReplaceTransform(SceneObject* owner, std::unique_ptr<Transform> transform) {
    Transform* old = owner->_transform;
    Transform* t = transform.get();
    t->_owner = owner;
    t->_parent = old->_parent;
    t->_children = std::move(old->_children);
    old->_children.clear();
    t->_localPosition = old->_localPosition;
    t->_localRotation = old->_localRotation;
    t->_localScale = old->_localScale;
    // Overwrites the entry in place, which keeps the sibling order.
    if (t->_parent)
        for (Transform*& sibling : t->_parent->_children)
            if (sibling == old) sibling = t;
    for (Transform* child : t->_children) child->_parent = t;
    owner->_transform = t;
    for (auto& c : owner->_components) {
        if (c.get() != old) continue;
        // Refs to the old transform must read as null before the assignment below frees it.
        old->MarkDead();
        c = std::move(transform);  // deletes the old transform
        break;
    }
    if (owner->_activeInHierarchy && !owner->_destroying) {
        Ref<Component> ref(t);
        Awake(t);
        if (ref && owner->_activeInHierarchy) Enable(t);
    }
    return t;
}

// Runs at most once in a component's life. The flag is set before the hook, so a hook that
// switches its own object off and on does not get a second Awake, nor does one that threw.
void World::Awake(Component* c) {
    if (c->_awake || c->_destroying) return;
    c->_awake = true;
    Guard("Awake", [c] { c->Awake(); });
}

// _enableDelivered keeps OnEnable and OnDisable strictly alternating, whichever path asks for
// them. The first enabling also queues Start; _startQueued keeps a component that is toggled
// before its Start from being queued twice.
void World::Enable(Component* c) {
    if (c->_enableDelivered || c->_destroying) return;
    c->_enableDelivered = true;
    Guard("OnEnable", [c] { c->OnEnable(); });
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        _pendingStarts.emplace_back(c);
    }
}

// Does nothing unless OnEnable was delivered. Unlike Enable it does not ask for _destroying, since
// the destroy path sets that flag first and still owes the component its OnDisable.
void World::Disable(Component* c) {
    if (!c->_enableDelivered) return;
    c->_enableDelivered = false;
    Guard("OnDisable", [c] { c->OnDisable(); });
}

void World::SetActive(SceneObject* o, bool active) {
    if (o->_activeSelf == active) return;
    o->_activeSelf = active;
    // Templates just record the flag, for Instantiate to hand on to the copies.
    if (IsAssetObject(o)) return;
    Transform* parent = o->_transform->Parent();
    UpdateActiveInHierarchy(o, parent ? parent->GetSceneObject()->_activeInHierarchy : true);
}

// Recomputes the effective state and, if it changed, tells the components and then the children.
// An unchanged object ends the walk, since its branch depends on that value alone: a child with
// its own flag off under a parent switched on gives true && false = false, as before, and its
// whole branch is left alone.
void World::UpdateActiveInHierarchy(SceneObject* o, bool parentActive) {
    bool now = parentActive && o->_activeSelf;
    if (now == o->_activeInHierarchy) return;
    o->_activeInHierarchy = now;
    Ref<SceneObject> self(o);
    for (auto& ref : SnapshotComponents(o)) {
        Component* c = ref.Get();
        if (!c || !self || o->_activeInHierarchy != now) return;  // a hook changed the object
        if (now) {
            // Objects built inactive get their Awake here, at their first activation; a disabled
            // component gets Awake too, but no OnEnable.
            Awake(c);
            if (ref && c->IsEnabled()) Enable(c);
        } else {
            Disable(c);
            if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(b, nullptr);
        }
    }
    for (SceneObject* child : Children(o)) {
        if (!self) return;
        Ref<SceneObject> childRef(child);
        if (childRef) UpdateActiveInHierarchy(child, o->_activeInHierarchy);
    }
}

// While the object is inactive nothing is delivered; the later activation reads the flag.
// Disabling delivers OnDisable but leaves the component's routines running, whereas deactivating
// its object stops them.
void World::SetEnabled(Behaviour* b, bool enabled) {
    SceneObject* o = b->_owner;
    if (!o || !o->_activeInHierarchy || !b->_awake || b->_destroying) return;
    if (enabled) Enable(b); else Disable(b);
}

// Leaves o->_scene set: callers move the object on from there or, when it is dying, release it.
void World::RemoveRoot(SceneObject* o) {
    if (!o->_scene) return;
    auto& roots = o->_scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
}

// Links first, hooks second, active state last, so hooks see the finished tree. The local pose is
// left alone, so the object moves along with its new parent unless the caller corrects it. Asking
// for the current parent does nothing, not even hooks.
void World::Reparent(Transform* child, Transform* parent) {
    SceneObject* o = child->GetSceneObject();
    Transform* old = child->_parent;
    if (old == parent) return;
    if (IsAssetObject(o) || (parent && IsAssetObject(parent->GetSceneObject()))) {
        Log::Error("SetParent: template objects stay in their template; instantiate a copy instead.");
        return;
    }
    if (old) {
        auto& siblings = old->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    } else {
        RemoveRoot(o);
    }
    child->_parent = parent;
    if (parent) {
        parent->_children.push_back(child);
        Scene* scene = parent->GetSceneObject()->_scene;
        // The whole subtree follows into the parent's scene, since each object stores its own
        // scene pointer.
        std::vector<SceneObject*> stack{o};
        while (!stack.empty()) {
            SceneObject* s = stack.back();
            stack.pop_back();
            s->_scene = scene;
            for (SceneObject* c : Children(s)) stack.push_back(c);
        }
    } else {
        // A detached object becomes the last root of the scene it is already in.
        o->_scene->_roots.push_back(o);
    }
    Ref<SceneObject> self(o);
    // Parent-changed hooks below the moved transform, then the new active state.
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        for (auto& ref : SnapshotComponents(s))
            if (Component* c = ref.Get(); c && c->_awake) Guard("OnTransformParentChanged", [c] { c->OnTransformParentChanged(); });
        auto kids = Children(s);
        // Pushed in reverse so that the stack hands out the first child first: for A, B, C it
        // takes A, then everything below A, then B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    if (self) UpdateActiveInHierarchy(o, parent ? parent->GetSceneObject()->_activeInHierarchy : true);
}

// Moves a root and its subtree to the scene that UnloadScene refuses to unload. No hooks run and
// the active state stays as it is.
void World::KeepAcrossLoads(SceneObject* o) {
    // Only a root moves; a child stays with its parent.
    if (!o || o->_transform->Parent() || o->_scene == _keepAlive) return;
    RemoveRoot(o);
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->_scene = _keepAlive;
        for (SceneObject* c : Children(s)) stack.push_back(c);
    }
    _keepAlive->_roots.push_back(o);
}

// Visits depth first, parents before children, inactive objects included, and stops when `visit`
// returns false. Children are read after the visit, so the visitor may add some but must not free
// the object it was given or one still to come; Destroy is fine, as it only queues.
void World::ForEachObject(const std::function<bool(SceneObject*)>& visit) const {
    for (Scene* scene : LoadedScenes()) {
        auto roots = scene->_roots;
        std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!visit(o)) return;
            auto kids = Children(o);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
}

// Keys compared element by element sort objects into the order of ForEachObject: the scene's
// index, then the sibling index at each level from the root down. A root with sibling index 2 in
// the first scene gets {0, 2} and its first child {0, 2, 0}, so the parent, having the shorter
// key, comes first. An object outside the loaded scenes gets an empty key.
std::vector<int> World::WalkOrder(const SceneObject* object) const {
    const std::vector<Scene*> scenes = LoadedScenes();
    auto scene = std::find(scenes.begin(), scenes.end(), object->GetScene());
    if (scene == scenes.end()) return {};
    std::vector<int> key;
    for (const Transform* t = object->GetTransform(); t; t = t->Parent()) key.push_back(t->GetSiblingIndex());
    key.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// The keep-alive scene comes last wherever it stands in _scenes, where scenes made later follow
// it.
std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes)
        if (s.get() != _keepAlive) out.push_back(s.get());
    out.push_back(_keepAlive);
    return out;
}

Scene* World::CreateScene(const std::string& name) {
    _scenes.push_back(std::make_unique<Scene>(name, _nextSceneHandle++));
    return _scenes.back().get();
}

// The roots are destroyed with their hooks while the scene is still listed. The keep-alive scene,
// null and unknown scenes are refused.
bool World::UnloadScene(Scene* scene) {
    if (!scene || scene == _keepAlive) return false;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return false;
    auto roots = scene->_roots;
    for (SceneObject* root : roots) DestroyImmediate(root);
    if (_active == scene) {
        _active = nullptr;
        for (const auto& s : _scenes)
            if (s.get() != scene && s.get() != _keepAlive) { _active = s.get(); break; }
    }
    _scenes.erase(it);
    // No ordinary scene is left, so an empty one is put in front: NewObject relies on _active
    // being set.
    if (!_active) {
        _scenes.insert(_scenes.begin(), std::make_unique<Scene>("Main", _nextSceneHandle++));
        _active = _scenes.front().get();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* object) {
    // Queues the object for ProcessDestroys at the end of the frame. An object's whole subtree is
    // flagged at once, so a second request for any part of it is ignored and components attached
    // to it from now on get no hooks.
    if (!IsLive(object)) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        if (o->_destroying) return;
        std::vector<SceneObject*> stack{o};
        while (!stack.empty()) {
            SceneObject* s = stack.back();
            stack.pop_back();
            s->_destroying = true;
            for (SceneObject* c : Children(s)) stack.push_back(c);
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the transform component is not permitted; destroy the scene object instead.");
            return;
        }
        if (c->_destroying) return;
        c->_destroying = true;
    } else {
        return;
    }
    _pendingDestroy.emplace_back(object);
}

// Tears down before returning, even an object that Destroy has queued; its queued Ref then reads
// as null and ProcessDestroys passes over it.
void World::DestroyImmediate(Object* object) {
    if (!IsLive(object)) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        DestroyNow(o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the transform component is not permitted; destroy the scene object instead.");
            return;
        }
        DestroyNow(c);
    }
}

// The flag goes up first so that no hook can enable the component again. It stays reachable
// through its Refs during OnDisable and OnDestroy, and is marked dead and freed only after them.
// One that never had Awake gets no OnDestroy.
void World::DestroyNow(Component* c) {
    SceneObject* o = c->_owner;
    c->_destroying = true;
    Disable(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(b, nullptr);
    if (c->_awake) Guard("OnDestroy", [c] { c->OnDestroy(); });
    c->MarkDead();
    // Blanked, not erased: RunScripts may be walking _scripts by index at this moment.
    if (auto* s = dynamic_cast<Script*>(c); s && s->_slot < _scripts.size()) _scripts[s->_slot] = nullptr;
    auto& list = o->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(SceneObject* o) {
    Ref<SceneObject> self(o);
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        // Flagged before any hook runs, so a component attached by a teardown hook stays silent.
        s->_destroying = true;
        subtree.push_back(s);
        auto kids = Children(s);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    // First every disable, then every destroy hook, parents before children.
    for (SceneObject* s : subtree)
        for (auto& ref : SnapshotComponents(s))
            if (Component* c = ref.Get()) {
                c->_destroying = true;
                Disable(c);
                if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(b, nullptr);
            }
    for (SceneObject* s : subtree)
        for (auto& ref : SnapshotComponents(s))
            if (Component* c = ref.Get(); c && c->_awake) Guard("OnDestroy", [c] { c->OnDestroy(); });
    // A hook may already have destroyed this very object through DestroyImmediate, and then
    // nothing is left to release.
    if (!self) return;
    // Children that the hooks added get their own hooks before everything is released.
    for (SceneObject* s : subtree)
        for (SceneObject* child : Children(s))
            if (std::find(subtree.begin(), subtree.end(), child) == subtree.end()) DestroyNow(child);
    if (Transform* parent = o->_transform->Parent()) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), o->_transform), siblings.end());
    } else {
        RemoveRoot(o);
    }
    Release(o);
}

// Frees a subtree without running hooks, children before their parent. Each component is marked
// dead and its script slot blanked before the erase deletes the object, so neither a Ref nor
// _scripts keeps pointing at it.
void World::Release(SceneObject* o) {
    for (Transform* t : o->_transform->_children) {
        t->_parent = nullptr;
        Release(t->GetSceneObject());
    }
    o->_transform->_children.clear();
    for (auto& c : o->_components) {
        c->MarkDead();
        if (auto* s = dynamic_cast<Script*>(c.get()); s && s->_slot < _scripts.size()) _scripts[s->_slot] = nullptr;
    }
    o->MarkDead();
    _objects.erase(o);
}

void World::ProcessDestroys() {
    // Destroys asked for by destroy hooks run in the same pass.
    for (int round = 0; round < 100 && !_pendingDestroy.empty(); ++round) {
        // Moved out first because hooks add to _pendingDestroy during the walk. Hooks that go on
        // asking are cut off after 100 rounds, and the rest waits for the next call.
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& ref : pending)
            if (Object* obj = ref.Get()) {
                if (auto* o = dynamic_cast<SceneObject*>(obj)) DestroyNow(o);
                else if (auto* c = dynamic_cast<Component*>(obj)) DestroyNow(c);
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void World::RunStarts() {
    // A Start may create components whose own Start is then queued; the next round runs those, so
    // they too are started before the update that follows. The limit of 100 rounds keeps an
    // endless chain from hanging the frame.
    for (int round = 0; round < 100 && !_pendingStarts.empty(); ++round) {
        auto pending = std::move(_pendingStarts);
        _pendingStarts.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            // A component that is off by now loses its place; with _startQueued cleared and
            // _started still false, Enable queues it again when it is switched on.
            if (c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            Guard("Start", [c] { c->Start(); });
        }
    }
}

// These wrappers share one signature, so RunScripts can take any of them as a member pointer.
void World::CallUpdate(Script* s) { s->Update(); }
void World::CallFixedUpdate(Script* s) { s->FixedUpdate(); }
void World::CallLateUpdate(Script* s) { s->LateUpdate(); }
void World::CallOnGUI(Script* s) {
    Gui::NewRoot();
    s->OnGUI();
}

// Passes can nest when a hook starts another one; the outermost alone packs the list, since moving
// entries would shift the slots under an outer index.
void World::RunScripts(void (World::*call)(Script*)) {
    // Scripts added during the pass wait for their start; destroyed ones leave a null slot.
    bool outer = !_iteratingScripts;
    _iteratingScripts = true;
    const std::size_t n = _scripts.size();
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = _scripts[i];
        if (!s || !s->_started || !s->IsActiveAndEnabled()) continue;
        // Caught per script, so the remaining ones still get their call.
        try {
            (this->*call)(s);
        } catch (...) {
            Log::Exception(DescribeCurrentException());
        }
    }
    if (!outer) return;
    _iteratingScripts = false;
    // Packs once more than half the slots are null: of 5 slots, 2 nulls give 4 > 5, which is
    // false, and 3 give 6 > 5, which is true. The order of the scripts is kept.
    if (std::count(_scripts.begin(), _scripts.end(), nullptr) * 2 > static_cast<std::ptrdiff_t>(_scripts.size())) {
        std::size_t w = 0;
        for (Script* s : _scripts)
            if (s) { s->_slot = w; _scripts[w++] = s; }
        _scripts.resize(w);
    }
}

// The matching hooks are copied first, so a hook may add or remove others. One removed by an
// earlier hook of the same phase still runs this time, and one added waits for the phase's next
// run.
void World::RunHooks(FramePhase phase) {
    std::vector<std::function<void()>> hooks;
    for (auto& [id, h] : _hooks)
        if (h.first == phase) hooks.push_back(h.second);
    for (auto& h : hooks) Guard("frame hook", h);
}

int World::AddHook(FramePhase phase, std::function<void()> hook) {
    int id = _nextHook++;
    _hooks.emplace(id, std::make_pair(phase, std::move(hook)));
    return id;
}

void World::RemoveHook(int id) { _hooks.erase(id); }

void World::RunFrame(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    TimeState& t = time;
    ++t.frame;
    t.unscaledDelta = unscaledDelta;
    t.realtime += unscaledDelta;
    // Real time takes the whole delta, game time at most maximumDelta. With a maximum of 0.25, a
    // delta of 1 and a timeScale of 0.5, realtime grows by 1, unscaledTime by 0.25 and time by
    // 0.125.
    double clamped = std::min(unscaledDelta, t.maximumDelta);
    t.unscaledTime += clamped;
    t.delta = clamped * t.timeScale;
    t.time += t.delta;

    RunHooks(FramePhase::Input);
    // Starts run before the first fixed step too, so no component gets a fixed update first.
    RunStarts();

    t.accumulator += t.delta;
    int steps = 0;
    const int maxSteps = std::max(1, static_cast<int>(t.maximumDelta / t.fixedDelta) + 1);
    // Whole fixed steps are taken out of the accumulator and the rest is carried over: with a
    // fixedDelta of 0.02 and 0.05 saved up, two steps run and 0.01 stays. The 1e-9 lets a step run
    // when rounding has left the sum a hair short.
    while (t.fixedDelta > 0 && t.accumulator + 1e-9 >= t.fixedDelta && steps < maxSteps) {
        t.accumulator -= t.fixedDelta;
        ++steps;
        t.inFixedStep = true;
        RunScripts(&World::CallFixedUpdate);
        t.inFixedStep = false;
    }
    // At the limit the backlog is cut to one step, so a slow frame does not burden the following
    // ones. With a fixedDelta of 0.1 and a maximumDelta of 0.25 the limit is 2 + 1 = 3; 0.5 saved
    // up runs three steps, and the 0.2 left is cut to 0.1.
    if (steps == maxSteps) t.accumulator = std::min(t.accumulator, t.fixedDelta);

    // Components made during the fixed steps get their Start before their first Update.
    RunStarts();
    RunScripts(&World::CallUpdate);
    RunRoutines(false);
    RunHooks(FramePhase::Update);
    RunScripts(&World::CallLateUpdate);
    RunHooks(FramePhase::Late);
    // Audio gets the full delta, neither clamped nor scaled, so a changed timeScale does not slow
    // it down.
    AudioMixer::Step(unscaledDelta);
    RunHooks(FramePhase::Draw);
    Gui::RunPass([this] { RunScripts(&World::CallOnGUI); });
    // End-of-frame routines run after drawing and before the destroys, so objects queued this
    // frame are still there for them.
    RunRoutines(true);
    ProcessDestroys();
}

// The count is read once, so scripts added by a hook are not told. Unlike RunScripts this does not
// ask for _started: a script still waiting for its Start hears of the pause too. SendFocus and
// SendQuit work the same way.
void World::SendPause(bool paused) {
    for (std::size_t i = 0, n = _scripts.size(); i < n; ++i)
        if (Script* s = _scripts[i]; s && s->IsActiveAndEnabled()) Guard("OnApplicationPause", [s, paused] { s->OnApplicationPause(paused); });
}

void World::SendFocus(bool focused) {
    for (std::size_t i = 0, n = _scripts.size(); i < n; ++i)
        if (Script* s = _scripts[i]; s && s->IsActiveAndEnabled()) Guard("OnApplicationFocus", [s, focused] { s->OnApplicationFocus(focused); });
}

void World::SendQuit() {
    RunHooks(FramePhase::Quit);
    for (std::size_t i = 0, n = _scripts.size(); i < n; ++i)
        if (Script* s = _scripts[i]; s && s->IsActiveAndEnabled()) Guard("OnApplicationQuit", [s] { s->OnApplicationQuit(); });
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle World::StartRoutine(Behaviour* host, Routine routine, std::string name) {
    if (!routine) return {};
    if (!IsLive(host) || host->_destroying) {
        Log::Error("Coroutine couldn't be started because the host is destroyed!");
        return {};
    }
    if (!host->GetSceneObject()->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + host->GetSceneObject()->Name() +
                   "' is inactive!");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    // The coroutine frame now belongs to the state, and EndRoutine destroys it.
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->host = host;
    state->name = std::move(name);
    _routines.push_back(state);
    RoutineHandle result{state};
    Resume(state);
    return result;
}

// Runs `child` as part of `parent`, under the same host and name. True means there is nothing to
// wait for: the child ended in its first step, or the parent has no state in this world and the
// child was destroyed without running.
bool World::StartNested(std::coroutine_handle<Routine::promise_type> parent, Routine::Handle child) {
    RoutineState* p = parent.promise().state;
    if (!p) {
        child.destroy();
        return true;
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = child;
    child.promise().state = state.get();
    state->host = p->host;
    state->name = p->name;
    state->nested = true;
    _routines.push_back(state);
    // The promise holds a bare pointer, so the list is searched for the shared one. The link up to
    // the waiter is weak and the link down is strong, so the two do not keep each other alive.
    for (auto& r : _routines)
        if (r.get() == p) {
            state->waiter = r;
            r->awaiting = state;
            break;
        }
    // Set before the child's first step. If the child ends in it, EndRoutine tries to resume the
    // parent, but that one is still running and Resume turns it away; the true result lets it go
    // on instead.
    parent.promise().wait = {RoutineWait::Kind::Routine, static_cast<std::uint64_t>(time.frame), 0, {}, state};
    Resume(state);
    return state->finished;
}

// Waits for a routine that was started on its own. It is not marked nested, so stopping the waiter
// leaves it running.
bool World::AwaitRoutine(std::coroutine_handle<Routine::promise_type> waiter, const std::shared_ptr<RoutineState>& target) {
    RoutineState* w = waiter.promise().state;
    if (!target || target->finished || !w) return true;
    for (auto& r : _routines)
        if (r.get() == w) {
            // Holds one waiter, the latest. An earlier one is not resumed directly, but
            // RunRoutines finds its wait.child finished and resumes it.
            target->waiter = r;
            r->awaiting = target;
            break;
        }
    waiter.promise().wait = {RoutineWait::Kind::Routine, static_cast<std::uint64_t>(time.frame), 0, {}, target};
    return false;
}

// Runs one step, up to the next suspension. The check of `running` is needed because a routine can
// reach this again through its own calls, and resuming a coroutine that is not suspended is
// undefined.
void World::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->running) return;
    auto& promise = state->handle.promise();
    // The old wait is dropped first, so that only what this step sets is left afterwards.
    promise.wait = {};
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->finished) {  // stopped from inside its own step
        EndRoutine(state);
        return;
    }
    // An exception ends this routine alone: it is logged, and whoever waits on it goes on as after
    // a normal end.
    if (promise.error) {
        Log::Exception("Routine '" + state->name + "': " + DescribeException(promise.error));
        EndRoutine(state);
    } else if (state->handle.done()) {
        EndRoutine(state);
    }
}

// Every way a routine ends comes through here, save Reset. Stopped from inside its own step, it is
// just marked, since a running frame must not be destroyed; Resume calls again once the step has
// suspended.
void World::EndRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->running) {  // the frame is still executing; finish when it suspends
        state->finished = true;
        return;
    }
    state->finished = true;
    if (state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    // Keeps the state alive past the erase, since its links are still needed below.
    auto keep = state;
    _routines.erase(std::remove(_routines.begin(), _routines.end(), state), _routines.end());
    // A nested child ends with its parent, while a routine that was merely awaited carries on. The
    // parent is already marked finished, so the child's end does not resume it.
    if (auto nested = std::move(state->awaiting); nested && nested->nested) StopRoutine(nested);
    if (auto waiter = state->waiter.lock(); waiter && !waiter->finished) {
        waiter->awaiting.reset();
        // The waiter goes on at once instead of waiting for the next RunRoutines.
        Resume(waiter);
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    // Whoever waits on a stopped routine goes on, as if it had ended.
    if (!state || state->finished) return;
    EndRoutine(state);
}

// Without a name all routines of the host stop. By name, nested ones are passed over: they carry
// their parent's name and go down with it. The copy is needed because stopping erases entries and
// may resume waiters.
void World::StopRoutines(const Behaviour* host, const std::string* name) {
    auto all = _routines;
    for (auto& r : all)
        if (r->host.Get() == host && (!name || (r->name == *name && !r->nested))) StopRoutine(r);
}

// Called twice a frame: with false between Update and LateUpdate, with true after the GUI. It
// walks a copy, so routines started meanwhile wait for the next call, and those that ended
// meanwhile are caught by `finished`.
void World::RunRoutines(bool endOfFrame) {
    auto all = _routines;
    for (auto& r : all) {
        if (r->finished || r->running) continue;
        if (!r->host) {
            StopRoutine(r);
            continue;
        }
        const RoutineWait& w = r->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            // Asks for a strictly later frame: a wait set in frame 7 is ready in frame 8. Without
            // this a routine started in Update would take a second step in the same frame.
            case RoutineWait::Kind::Frame: ready = !endOfFrame && time.frame > static_cast<std::int64_t>(w.frame); break;
            case RoutineWait::Kind::EndOfFrame: ready = endOfFrame; break;
            // Measured in game time, so it stands still while timeScale is 0; the Realtime wait
            // below goes on.
            case RoutineWait::Kind::Seconds:
                ready = !endOfFrame && time.frame > static_cast<std::int64_t>(w.frame) && time.time >= w.until;
                break;
            case RoutineWait::Kind::Realtime:
                ready = !endOfFrame && time.frame > static_cast<std::int64_t>(w.frame) && time.realtime >= w.until;
                break;
            case RoutineWait::Kind::Condition:
                if (!endOfFrame && time.frame > static_cast<std::int64_t>(w.frame)) {
                    try {
                        // A wait without a condition is ready as soon as the frame has changed. A
                        // condition that throws stops the routine, which frees whoever waits on
                        // it.
                        ready = !w.ready || w.ready();
                    } catch (...) {
                        Log::Exception("Routine '" + r->name + "' condition: " + DescribeCurrentException());
                        StopRoutine(r);
                        continue;
                    }
                }
                break;
            case RoutineWait::Kind::Routine: ready = !w.child || w.child->finished; break;
        }
        if (ready) Resume(r);
    }
}

}  // namespace engine
