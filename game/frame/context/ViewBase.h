/*
 * Keeps the context view in an engine reference that injection fills. Unlike MediatorBase it
 * resolves no hubs or UI services, so a derived view needing more extends Inject and calls the
 * base version.
 */
#pragma once
// Base of the module views.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/frame/context/IContextInjectInterface.h"
#include "platform/context/MediationBinder.h"

class ViewBase : public context::View, public IContextInjectInterface {
public:
    engine::SceneObject* GetContextView() const override { return _contextView.Get(); }
    void SetContextView(engine::SceneObject* contextView) override { _contextView = contextView; }

    void Inject(context::InjectionBinder& binder) override { InjectContextView(binder); }

protected:
    ViewBase() = default;

private:
    engine::Ref<engine::SceneObject> _contextView;
};
