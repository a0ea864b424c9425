#pragma once
// The root component of a module: the context view of the module's context. Roots that keep
// the class-wide instance (the game root, the UI root) store themselves when they are created.
#include "engine/Object.h"
#include "platform/context/Context.h"

template <class TRoot, class TContext>
class ContextRoot : public context::ContextView {
public:
    static TRoot* Instance() { return s_Instance.Get(); }
    // The stored root's context, when it is a TContext.
    static TContext* CrossContext() {
        TRoot* root = Instance();
        return root ? dynamic_cast<TContext*>(root->GetContext()) : nullptr;
    }

protected:
    static inline engine::Ref<TRoot> s_Instance;
};
