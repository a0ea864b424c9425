#pragma once
// The record of one loaded screen: its name, its shared config row, its view (once attached)
// and the instance loader that owns its template instance. The screen manager keeps these in
// its active list and cache and hands one to an open's finish callback.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/data/UIConfigs.h"
#include "game/ui/UIDefine.h"

class RInstancePrefabLoader;

// The teardown of a screen view: the view base implements it.
class IDestroyUI {
public:
    virtual ~IDestroyUI() = default;
    virtual void DestroyUI() = 0;
};

class UILoadState {
public:
    UIDefine::Name UIName = static_cast<UIDefine::Name>(-1);
    // The config's row, shared by every view of the screen for the run.
    UIConfig::UIData* UIData = nullptr;
    engine::Ref<engine::Component> UIView;
    std::shared_ptr<RInstancePrefabLoader> UIResourceLoader;

    // Destroys the view through its own teardown when it still exists; else nothing.
    void DoDispose();
};
