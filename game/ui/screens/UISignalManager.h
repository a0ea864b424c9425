#pragma once
// Every request that changes the screens travels as one of these signals; the UI context binds
// each to its command.
#include <string>

#include "engine/Transform.h"
#include "game/core/Singleton.h"
#include "game/data/tables/TableEnums.h"
#include "game/ui/screens/UICommandParams.h"
#include "platform/context/Signal.h"

class IUI3DActorController;

class UISignalManager : public Singleton<UISignalManager> {
public:
    context::Signal<OpenUICommandParam> OpenUISignal;
    // The screen to open on an empty stack; -1 for none.
    context::Signal<UIDefine::Name> BackOpenFormerUIsSignal;
    context::Signal<UIDefine::Name> CloseUISignal;
    context::Signal<UIDefine::Name> CloseUIAndPromptSignal;
    context::Signal<> CloseAllUIBeforeChangeSceneSignal;
    context::Signal<bool> ShowHideAllUISignal;
    context::Signal<std::string> ShowPromptSignal;
    context::Signal<std::string, engine::Transform*> QiPaoSignal;
    context::Signal<OpenMessageBoxCommandParam> OpenMessageBoxSignal;
    context::Signal<> ReturnToMainUISignal;
    context::Signal<IUI3DActorController*> ShowUI3DActorSignal;
    context::Signal<IUI3DActorController*> HideUI3DActorSignal;
    context::Signal<bool, SpriteId> ShowOrHideSceneBackgroundSignal;
    context::Signal<AddExpPromptCommandParam> AddExpPromptSignal;
    context::Signal<ZhanLiChangePromptCommandParam> ZhanLiChangePromptSignal;

private:
    friend class Singleton<UISignalManager>;
    UISignalManager() = default;
};
