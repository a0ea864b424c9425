#pragma once
// The marker on every copy of an object template: where the template came from and, for an
// actor's model, the actor's id.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"

class PrefabHelper : public engine::Script {
public:
    std::string ResourcePath;
    std::uint64_t Guid = 0;

    void CopyFrom(const PrefabHelper& original, const engine::CloneMap&) {
        ResourcePath = original.ResourcePath;
        Guid = original.Guid;
    }
    static void Fields(engine::FieldTable<PrefabHelper>& t) {
        t.Field("ResourcePath", &PrefabHelper::ResourcePath).Field("Guid", &PrefabHelper::Guid);
    }
};
ENGINE_COMPONENT(PrefabHelper);
