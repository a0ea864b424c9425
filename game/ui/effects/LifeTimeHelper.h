#pragma once
// Ends its object after a lifetime of game time, counted again from each enable: the end action
// when one is set (UI effects give themselves back to their pool), else the object is
// destroyed. A negative lifetime never ends. Destroying the component runs the end action too.
#include <functional>

#include "engine/Component.h"
#include "engine/ComponentFields.h"

class LifeTimeHelper : public engine::Script {
public:
    float LifeTimeInSeconds = 2;

    const std::function<void()>& EndAction() const { return _endAction; }
    void SetEndAction(std::function<void()> action) { _endAction = std::move(action); }
    void InvoeEndAction();

    void CopyFrom(const LifeTimeHelper& original, const engine::CloneMap&) { LifeTimeInSeconds = original.LifeTimeInSeconds; }
    static void Fields(engine::FieldTable<LifeTimeHelper>& t) {
        t.Field("LifeTimeInSeconds", &LifeTimeHelper::LifeTimeInSeconds).Method("InvoeEndAction", &LifeTimeHelper::InvoeEndAction);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::function<void()> _endAction;
};
ENGINE_COMPONENT(LifeTimeHelper);
