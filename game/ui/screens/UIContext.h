#pragma once
// The UI module: its root and context, the command base with the UI singletons, the start
// command that wires the canvases, cameras and overlays into the screen manager, and the
// screen commands. Every UI signal runs a fresh command inside its dispatch.
#include <string>

#include "game/frame/context/CommandBase.h"
#include "game/frame/context/ContextRoot.h"
#include "game/frame/context/SignalMVCSContext.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/context/Signal.h"

struct UIStartSignal : context::Signal<> {};

class UIBaseCommand : public CommandBase {};

class UIStartCommand : public context::Command {
public:
    void Inject(context::InjectionBinder& binder) override;
    void Execute();

    engine::SceneObject* ContextView = nullptr;
    ::UIModel* UIModel = nullptr;
};

class OpenUICommand : public UIBaseCommand {
public:
    using CommandParam = OpenUICommandParam;
    void Execute(OpenUICommandParam param);
};

class CloseUICommand : public UIBaseCommand {
public:
    void Execute(UIDefine::Name uiName);
};

class CloseUIAndPromptCommand : public UIBaseCommand {
public:
    void Execute(UIDefine::Name uiName);
};

class BackOpenFormerUIsCommand : public UIBaseCommand {
public:
    void Execute(UIDefine::Name emptyUIName);
};

class CloseAllUIBeforeChangeSceneCommand : public UIBaseCommand {
public:
    void Execute();
};

class ShowHideAllUICommand : public UIBaseCommand {
public:
    void Execute(bool isShow);
};

class ShowPromptCommand : public UIBaseCommand {
public:
    void Execute(std::string content);
    static inline int _textMaxWidth = 1000;
};

class OpenMessageBoxCommand : public UIBaseCommand {
public:
    using CommandParam = OpenMessageBoxCommandParam;
    void Execute(OpenMessageBoxCommandParam param);
};

class OpenFormerUICommand : public UIBaseCommand {
public:
    void Execute() {}
};

// The message-box screens join this list, and only this list, as they are built.
using UIScreens = ScreenBindings<>;

class UIContext : public SignalMVCSContext<UIStartSignal> {
public:
    using SignalMVCSContext::SignalMVCSContext;

protected:
    void MapBindings() override;
};

class UIRoot : public ContextRoot<UIRoot, UIContext> {
protected:
    void Awake() override;
};
