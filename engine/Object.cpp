/*
 * Gives each object an id from one atomic counter and a shared life flag that Ref handles test,
 * and passes destruction on to the World.
 */
#include "engine/Object.h"

#include <atomic>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {
std::atomic<std::int32_t> g_nextId{1};
}

Object::Object(std::string name) : _id(g_nextId.fetch_add(1)), _name(std::move(name)), _life(std::make_shared<Life>()) {}

// The flag is shared, so it outlives the object: a Ref still held reads false there without
// touching freed memory.
Object::~Object() { _life->alive = false; }

void Object::Destroy(Object* object) { World::Get().Destroy(object); }
void Object::DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }

void Object::DontDestroyOnLoad(Object* object) {
    if (!IsLive(object)) return;
    SceneObject* o = dynamic_cast<SceneObject*>(object);
    if (!o)
        if (auto* c = dynamic_cast<Component*>(object)) o = c->GetSceneObject();
    if (!o) return;
    // The whole root moves, as the engine keeps hierarchies together.
    World::Get().KeepAcrossLoads(o->GetTransform()->Root()->GetSceneObject());
}

}  // namespace engine
