/*
 * Keeps one process-wide table from C++ type to ComponentType, guarded by one mutex. Entry adds a
 * blank entry on first request, and the lookups Of and Find pass over it until its create function
 * is set.
 */
#include "engine/ComponentTypes.h"

#include <mutex>

#include "engine/Component.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> types;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ComponentType& ComponentTypes::Entry(std::type_index type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto& slot = r.types[type];
    // Entries sit behind unique_ptr, so the returned reference stays valid when later insertions
    // rehash the map.
    if (!slot) slot = std::make_unique<ComponentType>();
    return *slot;
}

const ComponentType* ComponentTypes::Of(const Component& component) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.types.find(typeid(component));
    return it == r.types.end() || !it->second->create ? nullptr : it->second.get();
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const auto& [index, type] : r.types)
        if (type->create && type->name == name) return type.get();
    return nullptr;
}

}  // namespace engine
