#include "game/ui/screens/UIContext.h"

#include "engine/Screen.h"
#include "game/assets/scenes/SceneSeams.h"
#include "game/core/TransformHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/MatchModel.h"
#include "game/ui/tween/TweenBase.h"

namespace {

engine::Camera* SetUpCamera(engine::Transform* root, const char* name, const engine::Rect& rect) {
    auto* camera = TransformHelper::GetComponentByName<engine::Camera>(root, name, true);
    if (camera) camera->rect = rect;
    return camera;
}

// What the scene switch asks of the screen manager.
void WireSceneSeams() {
    SceneSeams::SetUIMaskShow = [](bool show) { UIModel::Instance()->SetIsUIMaskShow(show); };
    SceneSeams::FullScreenUINames = [] { return UIModel::Instance()->FullScreenUINames; };
    SceneSeams::PopupUINames = [] { return UIModel::Instance()->PopupUINames; };
    SceneSeams::AddOpenedUINames = [](const SceneSeams::Names& names, const SceneSeams::PopupNames& popups) {
        UIModel::Instance()->AddOpenedUINames(names, popups);
    };
    SceneSeams::HideBroadcastBar = [] {
        if (auto& bar = UIModel::Instance()->GuangBoColumn) EngineEx::MySetActive(bar.Get(), false);
    };
    SceneSeams::HideBattleCanvas = [] {
        if (auto& canvas = UIModel::Instance()->BattleCanvas) EngineEx::MySetActive(canvas->GetSceneObject(), false);
    };
    SceneSeams::HideWaitServerResponse = [] { UIModel::Instance()->SetIsShowWaitServerResponse(false); };
    SceneSeams::DestroyAllCachedUIViews = [] { UIModel::Instance()->DestroyAllCachedUIViews(); };
    SceneSeams::SetSceneCanvasCamera = [](engine::Camera* camera) {
        if (auto& canvas = UIModel::Instance()->SceneCanvas) canvas->worldCamera = camera;
    };
    SceneSeams::SetBattleCanvasCamera = [](engine::Camera* camera) {
        if (auto& canvas = UIModel::Instance()->BattleCanvas) canvas->worldCamera = camera;
    };
}

}  // namespace

void UIStartCommand::Inject(context::InjectionBinder& binder) {
    if (auto view = binder.GetInstance<context::ContextView>()) ContextView = view->GetSceneObject();
    UIModel = binder.GetInstance<::UIModel>().get();
}

void UIStartCommand::Execute() {
    ::UIModel* model = UIModel ? UIModel : UIModel::Instance();
    WireSceneSeams();
    model->RootTransform = ContextView ? ContextView->GetTransform() : nullptr;
    engine::SceneObject* canvasGo = model->UICanvasGo.Get();
    if (!canvasGo) {
        LogManager::LogError("UICanvasGo错误");
    } else {
        try {
            engine::Transform* root = canvasGo->GetTransform();
            for (auto* canvas : canvasGo->GetComponentsInChildren<engine::Canvas>(true)) {
                if (canvas->GetTransform()->Parent() != root) continue;
                const std::string& name = canvas->GetSceneObject()->Name();
                if (!model->Canvases.emplace(name, canvas).second)
                    throw std::runtime_error("An item with the same key has already been added. Key: " + name);
            }
            model->SceneCanvas = TransformHelper::GetComponentByName<engine::Canvas>(root, "SceneCanvas", true);
            model->BattleCanvas = TransformHelper::GetComponentByName<engine::Canvas>(root, "BattleCanvas", true);
            ScreenDevice* screen = ManagerMediator::ScreenDevice();
            engine::Rect rect = screen ? screen->CameraRect : engine::Rect{0, 0, 1, 1};
            if (engine::Camera* scene = ManagerMediator::SceneCamera()) scene->rect = rect;
            model->UI2DCamera = SetUpCamera(root, "UI2DCamera", rect);
            model->UI2DHighlightCamera = SetUpCamera(root, "UI2DHighlightCamera", rect);
            model->UI3DCamera = SetUpCamera(root, "UI3DCamera", rect);
            if (model->UI3DCamera) model->UI3DCamera->GetSceneObject()->SetActive(false);
            for (auto& [name, canvas] : model->Canvases)
                if (auto* scaler = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr)
                    scaler->matchWidthOrHeight = screen ? screen->MatchWidthOrHeight : scaler->matchWidthOrHeight;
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

void CloseUIAndPromptCommand::Execute(UIDefine::Name uiName) { UIModel::Instance()->CloseUI(uiName, true); }

void BackOpenFormerUIsCommand::Execute(UIDefine::Name emptyUIName) { UIModel::Instance()->BackOpenFormerUIs(emptyUIName); }

void CloseAllUIBeforeChangeSceneCommand::Execute() { UIModel::Instance()->CloseAllUIBeforeChangeScene(); }

void ShowHideAllUICommand::Execute(bool isShow) { UIModel::Instance()->ShowHideAllUI(isShow); }

void ShowPromptCommand::Execute(std::string content) {
    _textMaxWidth = engine::Screen::Width() - 400;
    // SEAM: the floating message is the UI dynamic effect "Prompt" with its label wrapped at
    // _textMaxWidth; it shows once the effect manager is here. Until then nothing is shown.
    (void)content;
}

void OpenMessageBoxCommand::Execute(OpenMessageBoxCommandParam param) {
    OpenUICommandParam open;
    open.UIName = param.MessageBoxUIName;
    open.ShowParams = {std::any(param)};
    UISignalManager::Instance()->OpenUISignal.Dispatch(open);
}

void UIContext::MapBindings() {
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
    commands.Bind(s->OpenMessageBoxSignal).To<OpenMessageBoxCommand>();
    BindScreens(UIScreens{});
}

void UIRoot::Awake() {
    s_Instance = this;
    CreateContext<UIContext>();
    engine::Object::DontDestroyOnLoad(GetSceneObject());
}
