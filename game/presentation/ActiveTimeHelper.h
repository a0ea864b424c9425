#pragma once
// When enabled, shows or hides a target (its own object when none is set) and flips it after a
// fixed time of game time.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/SceneObject.h"

class ActiveTimeHelper : public engine::Script {
public:
    float ActiveTimeInSeconds = 2;
    bool InitStateIsActive = false;
    engine::Ref<engine::SceneObject> Go;

    void InvoeEndAction();

    static void Fields(engine::FieldTable<ActiveTimeHelper>& t) {
        t.Field("ActiveTimeInSeconds", &ActiveTimeHelper::ActiveTimeInSeconds)
            .Field("InitStateIsActive", &ActiveTimeHelper::InitStateIsActive)
            .Field("Go", &ActiveTimeHelper::Go)
            .Method("InvoeEndAction", &ActiveTimeHelper::InvoeEndAction);
    }

protected:
    void OnEnable() override;

private:
    engine::SceneObject* Target() { return Go ? Go.Get() : GetSceneObject(); }
};
ENGINE_COMPONENT(ActiveTimeHelper);
