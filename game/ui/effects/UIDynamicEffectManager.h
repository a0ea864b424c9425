#pragma once
// Starts named UI effects (the prompt, bubbles, flying coins): a controller per request, the
// effect's template spawned from its pool under the given parent or its row's canvas, at most
// the row's number of live controllers per name (the oldest gives way), and the effects given
// back on request, at the end of their lifetime and all at once at a scene change. Owned by
// the scene-service hub.
#include <map>
#include <memory>

#include "engine/Routine.h"
#include "engine/Transform.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/ui/effects/UIDynamicEffectController.h"

class UIDynamicEffectManager {
public:
    struct UIDynamicEffectGroup {
        // Oldest first.
        std::vector<std::shared_ptr<UIDynamicEffectController>> Controllers;
        std::shared_ptr<::PrefabPool> PrefabPool;
    };

    // None (logged) when the effect cannot be created. The controller comes back before its
    // view has arrived; plays requested meanwhile wait for it.
    std::shared_ptr<UIDynamicEffectController> Open(UIDynamicEffectName name, engine::Transform* parent = nullptr,
                                                    UIDynamicEffectDestroyEvent destroyEvent = nullptr);
    // Open without the group list and the limit.
    std::shared_ptr<UIDynamicEffectController> Create(UIDynamicEffectName name, engine::Transform* parent,
                                                      UIDynamicEffectDestroyEvent destroyEvent);
    // Nothing for none or a controller already destroyed.
    void Destroy(IUIDynamicEffectController* controller);
    void Destroy(UIDynamicEffectName name);
    // Every live effect given back, the pools of those effects deleted (the scene change).
    void Clear();

    void Preload(UIDynamicEffectName name);
    engine::Routine PreloadAsync(UIDynamicEffectName name);
    void CreatePrefabPool(UIDynamicEffectName name);

    float GetLogicTime(UIDynamicEffectName name) const;
    float GetDelayTime(UIDynamicEffectName name) const;
    UIDynamicEffectControllerType GetUIDynamicEffectControllerType(UIDynamicEffectName name) const;
    const UIDynamicEffectControllerData* GetControllerData(UIDynamicEffectName name) const;
    void DestoryOverFlowPrefabs(UIDynamicEffectName) {}

    const std::map<UIDynamicEffectName, UIDynamicEffectGroup>& Groups() const { return _uiDynamicEffectDict; }

private:
    static engine::Routine Spawn(std::shared_ptr<UIDynamicEffectController> controller, UIDynamicEffectName name,
                                 engine::Ref<engine::Transform> parent);
    // The view given back: into the pool, or detached and destroyed without one.
    static void GiveBack(const UIDynamicEffectGroup& group, TweenGroup* view);

    std::map<UIDynamicEffectName, UIDynamicEffectGroup> _uiDynamicEffectDict;
};
