/*
 * Sets up the UI module and turns its signals into calls on UIModel. UIRoot::Awake creates the
 * context, MapBindings ties the signals to commands, and UIStartCommand fills UIModel with the
 * canvases, cameras and overlays found under the UI canvas object. Several commands are one-line
 * forwards to UIModel; the prompt commands play a dynamic effect instead, and a message box goes
 * back out through OpenUISignal. Canvas names matter: UIModel::GetCanvas later looks a canvas up
 * by the name recorded here.
 */
#include "game/ui/screens/UIContext.h"

#include "engine/ContentSizeFitter.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "game/assets/scenes/SceneHooks.h"
#include "game/core/RectTransformHelper.h"
#include "game/core/TransformHelper.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/MatchModel.h"
#include "game/ui/effects/UIDynamicEffectManager.h"
#include "game/ui/text/LinkImageText.h"
#include "game/ui/screens/UISceneCommands.h"
#include "game/ui/widgets/SceneBackgroundElementView.h"
#include "game/ui/tween/TweenBase.h"

namespace {

// Gives the named camera the shared viewport rectangle. Returns null when no such camera is found,
// so callers must test the result.
engine::Camera* SetUpCamera(engine::Transform* root, const char* name, const engine::Rect& rect) {
    auto* camera = TransformHelper::GetComponentByName<engine::Camera>(root, name, true);
    if (camera) camera->rect = rect;
    return camera;
}

// What the scene switch asks of the screen manager.
void WireSceneHooks() {
    // The hooks look the singleton up when they run rather than capturing a pointer or a state at
    // wiring time.
    SceneHooks::SetUIMaskShow = [](bool show) { UIModel::Instance()->SetIsUIMaskShow(show); };
    SceneHooks::FullScreenUINames = [] { return UIModel::Instance()->FullScreenUINames; };
    SceneHooks::PopupUINames = [] { return UIModel::Instance()->PopupUINames; };
    SceneHooks::AddOpenedUINames = [](const SceneHooks::Names& names, const SceneHooks::PopupNames& popups) {
        UIModel::Instance()->AddOpenedUINames(names, popups);
    };
    SceneHooks::HideBroadcastBar = [] {
        // The reference is tested before use, so the hook does nothing while no broadcast bar is
        // set; the canvas hooks below do the same.
        if (auto& bar = UIModel::Instance()->GuangBoColumn) EngineEx::MySetActive(bar.Get(), false);
    };
    SceneHooks::HideBattleCanvas = [] {
        if (auto& canvas = UIModel::Instance()->BattleCanvas) EngineEx::MySetActive(canvas->GetSceneObject(), false);
    };
    SceneHooks::HideWaitServerResponse = [] { UIModel::Instance()->SetIsShowWaitServerResponse(false); };
    SceneHooks::DestroyAllCachedUIViews = [] { UIModel::Instance()->DestroyAllCachedUIViews(); };
    SceneHooks::SetSceneCanvasCamera = [](engine::Camera* camera) {
        if (auto& canvas = UIModel::Instance()->SceneCanvas) canvas->worldCamera = camera;
    };
    SceneHooks::SetBattleCanvasCamera = [](engine::Camera* camera) {
        if (auto& canvas = UIModel::Instance()->BattleCanvas) canvas->worldCamera = camera;
    };
}

}  // namespace

void UIStartCommand::Inject(context::InjectionBinder& binder) {
    ContextView = binder.GetInstance<engine::SceneObject>(context::kContextViewKey).get();
    UIModel = binder.GetInstance<::UIModel>().get();
}

// Runs the wiring in an order the steps rely on: canvases first, then the cameras, then the
// overlays that are looked up in the canvas table.
void UIStartCommand::Execute() {
    ::UIModel* model = UIModel ? UIModel : UIModel::Instance();
    // Done before the canvas check, so the scene switch has its hooks even when the UI canvas
    // object is absent.
    WireSceneHooks();
    model->RootTransform = ContextView ? ContextView->GetTransform() : nullptr;
    engine::SceneObject* canvasGo = model->UICanvasGo.Get();
    if (!canvasGo) {
        LogManager::LogError("UICanvasGo错误");
    } else {
        // An exception ends the wiring at that step: fields set so far keep their values, the
        // later ones stay unset, and the tween library is still initialised below.
        try {
            engine::Transform* root = canvasGo->GetTransform();
            for (auto* canvas : canvasGo->GetComponentsInChildren<engine::Canvas>(true)) {
                // Only direct children of the root enter the table; a canvas nested deeper belongs
                // to some screen or widget and is no layer.
                if (canvas->GetTransform()->Parent() != root) continue;
                const std::string& name = canvas->GetSceneObject()->Name();
                // Names must be unique, since the name is the lookup key. A second canvas of the
                // same name throws, which skips the cameras and overlays as well.
                if (!model->Canvases.emplace(name, canvas).second)
                    throw std::runtime_error("An item with the same key has already been added. Key: " + name);
            }
            model->SceneCanvas = TransformHelper::GetComponentByName<engine::Canvas>(root, "SceneCanvas", true);
            model->BattleCanvas = TransformHelper::GetComponentByName<engine::Canvas>(root, "BattleCanvas", true);
            if (engine::Canvas* scene = model->SceneCanvas.Get())
                model->SceneBackgroundElementView =
                    scene->GetSceneObject()->GetComponentInChildren<SceneBackgroundElementView>(true);
            ScreenDevice* screen = ManagerMediator::ScreenDevice();
            // Without a screen device the cameras cover the full viewport, from 0,0 with width and
            // height 1.
            engine::Rect rect = screen ? screen->CameraRect : engine::Rect{0, 0, 1, 1};
            // The scene camera takes the same rectangle as the UI cameras, so that scene and UI
            // cover the same part of the screen.
            if (engine::Camera* scene = ManagerMediator::SceneCamera()) scene->rect = rect;
            model->UI2DCamera = SetUpCamera(root, "UI2DCamera", rect);
            model->UI2DHighlightCamera = SetUpCamera(root, "UI2DHighlightCamera", rect);
            model->UI3DCamera = SetUpCamera(root, "UI3DCamera", rect);
            RectTransformHelper::SetUI2DCamera(model->UI2DCamera.Get());
            // This camera serves as a template: UIModel::GetUI3DActorCamera clones it and
            // activates the clone, so the original itself stays off.
            if (model->UI3DCamera) model->UI3DCamera->GetSceneObject()->SetActive(false);
            for (auto& [name, canvas] : model->Canvases)
                if (auto* scaler = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr)
                    scaler->matchWidthOrHeight = screen ? screen->MatchWidthOrHeight : scaler->matchWidthOrHeight;
            // Finds a direct child of a recorded canvas. An unknown canvas or child gives null,
            // which leaves that overlay unset instead of stopping the start.
            auto below = [&](const char* canvas, const char* name) -> engine::SceneObject* {
                auto it = model->Canvases.find(canvas);
                engine::Transform* t = it != model->Canvases.end() && it->second ? it->second->GetTransform()->Find(name) : nullptr;
                return t ? t->GetSceneObject() : nullptr;
            };
            model->UIMask = below("UITop", "UIMask");
            model->UIBlockRaycast = below("UITop", "UIBlockRaycast");
            model->WaitServerResponse = below("UITopPlus1", "WaitServerResponse");
            engine::Transform* prefabRoot = root->Find("UIPrefabRoot");
            model->UIPrefabRoot = prefabRoot;
            MatchModel::Instance()->SeverInit();
        } catch (const std::exception& e) {
            LogManager::LogException(e.what());
        }
    }
    TweenBase::InitTweenLibrary();
}

void OpenUICommand::Execute(OpenUICommandParam param) {
    UIModel::Instance()->OpenUI(param.UIName, param.ShowParams, param.FinishCallback);
}

void CloseUICommand::Execute(UIDefine::Name uiName) { UIModel::Instance()->CloseUI(uiName); }

// Differs from CloseUICommand by the true flag, which makes UIModel::CloseUI also close the popups
// recorded for a full screen.
void CloseUIAndPromptCommand::Execute(UIDefine::Name uiName) { UIModel::Instance()->CloseUI(uiName, true); }

void BackOpenFormerUIsCommand::Execute(UIDefine::Name emptyUIName) { UIModel::Instance()->BackOpenFormerUIs(emptyUIName); }

void CloseAllUIBeforeChangeSceneCommand::Execute() { UIModel::Instance()->CloseAllUIBeforeChangeScene(); }

void ShowHideAllUICommand::Execute(bool isShow) { UIModel::Instance()->ShowHideAllUI(isShow); }

// Shows a short text through the prompt effect. Without an effect manager or a controller the text
// is dropped silently.
void ShowPromptCommand::Execute(std::string content) {
    // Leaves 400 units of the screen width free: a width of 1920 gives a limit of 1520. The value
    // is static, so the callback below reads the latest one rather than a copy.
    _textMaxWidth = engine::Screen::Width() - 400;
    UIDynamicEffectManager* effects = ManagerMediator::UIDynamicEffectManager();
    auto controller = effects ? effects->Open(UIDynamicEffectName::Prompt) : nullptr;
    if (!controller) return;
    // The callback takes its own copy of the text, so it does not depend on this command still
    // existing when the view arrives.
    controller->Play(
        [content](engine::SceneObject* view) {
            if (!view) return;
            auto labels = view->GetComponentsInChildren<LinkImageText>(true);
            if (labels.empty()) return;
            LinkImageText* label = labels.front();
            // The text has to be set before the width is measured, or the test below would judge
            // the previous text.
            LanguageManager::SetText(label, content);
            auto* fitter = label->GetSceneObject()->GetComponent<engine::ContentSizeFitter>();
            if (label->PreferredWidth() >= static_cast<float>(_textMaxWidth)) {
                // The fitter has to let go of the width first; otherwise it would keep stretching
                // the label to its preferred width, past the limit.
                if (fitter) fitter->horizontalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
                label->GetRectTransform()->SetSizeDelta({static_cast<float>(_textMaxWidth), label->PreferredHeight()});
            } else if (fitter) {
                // Sets the fit back explicitly, so a label that an earlier long text left
                // unconstrained follows its text again.
                fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
            }
        },
        nullptr);
}

// Plays the QiPao effect under the given parent and writes the text into the first Text found in
// its view.
void QiPaoCommand::Execute(std::string content, engine::Transform* parent) {
    Content = std::move(content);
    Parent = parent;
    UIDynamicEffectManager* effects = ManagerMediator::UIDynamicEffectManager();
    auto controller = effects ? effects->Open(UIDynamicEffectName::QiPao, Parent) : nullptr;
    if (!controller) return;
    controller->Play(
        [text = Content](engine::SceneObject* view) {
            if (!view) return;
            auto texts = view->GetComponentsInChildren<engine::Text>(true);
            if (!texts.empty()) texts.front()->SetText(text);
        },
        nullptr);
}

// Opens the box as an ordinary screen: the whole record becomes show parameter 0, and
// MessageBoxUIName selects which view reads it. Going through the signal means OpenUICommand
// handles it like other opens.
void OpenMessageBoxCommand::Execute(OpenMessageBoxCommandParam param) {
    OpenUICommandParam open;
    open.UIName = param.MessageBoxUIName;
    open.ShowParams = {std::any(param)};
    UISignalManager::Instance()->OpenUISignal.Dispatch(open);
}

void UIContext::MapBindings() {
    // Hands over the singleton instances themselves, so injected objects and those reached through
    // Instance() are the same ones.
    SignalMVCSContext::MapBindings<UISignalManager, UIModel, UIStartCommand>(UISignalManager::Instance(),
                                                                             UIModel::Instance());
    UISignalManager* s = UISignalManager::Instance();
    auto& commands = GetCommandBinder();
    commands.Bind(s->OpenUISignal).To<OpenUICommand>();
    commands.Bind(s->BackOpenFormerUIsSignal).To<BackOpenFormerUIsCommand>();
    commands.Bind(s->CloseUISignal).To<CloseUICommand>();
    commands.Bind(s->CloseUIAndPromptSignal).To<CloseUIAndPromptCommand>();
    commands.Bind(s->CloseAllUIBeforeChangeSceneSignal).To<CloseAllUIBeforeChangeSceneCommand>();
    commands.Bind(s->ShowPromptSignal).To<ShowPromptCommand>();
    commands.Bind(s->ShowHideAllUISignal).To<ShowHideAllUICommand>();
    commands.Bind(s->QiPaoSignal).To<QiPaoCommand>();
    commands.Bind(s->OpenMessageBoxSignal).To<OpenMessageBoxCommand>();
    commands.Bind(s->ReturnToMainUISignal).To<ReturnToMainUICommand>();
    commands.Bind(s->ShowUI3DActorSignal).To<ShowUI3DActorCommand>();
    commands.Bind(s->HideUI3DActorSignal).To<HideUI3DActorCommand>();
    commands.Bind(s->AddExpPromptSignal).To<AddExpPromptCommand>();
    commands.Bind(s->ZhanLiChangePromptSignal).To<ZhanLiChangePromptCommand>();
    commands.Bind(s->ShowOrHideSceneBackgroundSignal).To<ShowOrHideSceneBackgroundCommand>();
    BindScreens(UIScreens{});
}

void UIRoot::Awake() {
    // Set before the context is created, so code that runs during its creation can already reach
    // the root.
    s_Instance = this;
    CreateContext<UIContext>();
    // Keeps the root object alive across scene loads.
    engine::Object::DontDestroyOnLoad(GetSceneObject());
}
