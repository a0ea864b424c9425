#pragma once
// Starts the modules under the entrance root and ticks the module models each frame.
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "game/frame/context/IModelSingleton.h"

class ContextUtils {
public:
    // Starts the module of root type TRoot: its object (a direct child of the entrance root of
    // the root type's name, or a new object) gets the TRoot component, whose creation starts the
    // module's context; the object then moves under parentContext (null: the scene's top level)
    // and the model, when given, joins the ticked models. A module started before is an error.
    template <class TRoot>
    static void StartContext(engine::Transform* parentContext, IModelSingleton* model) {
        // The name without namespace; TypeUtils takes this over once it lands.
        const std::string name = engine::SimpleTypeName<TRoot>();
        engine::SceneObject* existing = FindModuleObject(name);
        if (existing && existing->GetComponent<TRoot>()) {
            AlreadyStarted(name);
            return;
        }
        engine::SceneObject* go = existing ? existing : engine::SceneObject::Create(name);
        go->AddComponent<TRoot>();
        Place(go, parentContext);
        if (model) AddModel(model);
    }

    // Ticks every model; one that throws is logged and the others still tick.
    static void TickModel(float deltaSeconds);

    // No duplicates; the order is that of registration.
    static const std::vector<IModelSingleton*>& AllModelSingletons() { return s_AllModelSingletons; }

    static void ResetForTests() { s_AllModelSingletons.clear(); }

private:
    static engine::SceneObject* FindModuleObject(const std::string& name);
    static void AlreadyStarted(const std::string& name);
    static void Place(engine::SceneObject* go, engine::Transform* parent);
    static void AddModel(IModelSingleton* model);

    static inline std::vector<IModelSingleton*> s_AllModelSingletons;
};
