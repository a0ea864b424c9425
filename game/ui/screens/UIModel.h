#pragma once
// The process-wide state of the screens: which are shown and in which order, the stack of
// full screens with the popups opened over each, the timed cache of closed views, the canvases
// by layer, the UI cameras and the overlays. Main thread only.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/Singleton.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/UILoadState.h"
#include "game/ui/screens/UIView.h"

class TopNoticeElementView;

class UIModel : public Singleton<UIModel> {
public:
    struct CachedUIView {
        float DestroyTimeInSeconds = 0;
        std::shared_ptr<::UILoadState> UILoadState;
    };
    using Names = std::vector<UIDefine::Name>;
    using PopupNames = std::map<UIDefine::Name, std::vector<UIDefine::Name>>;
    using LoadedAction = std::function<void(std::shared_ptr<::UILoadState>)>;
    using FinishCallback = std::function<void(::UILoadState*)>;

    static constexpr float _checkCachedUIViewIntervalInSeconds = 10;
    static constexpr float UI3DActorCameraDistance = 20;

    std::vector<std::shared_ptr<::UILoadState>> ActiveUIViews;
    Names FullScreenUINames;
    PopupNames PopupUINames;
    std::map<UIDefine::Name, CachedUIView> CachedUIViewDict;
    std::set<UIDefine::Name> NextCheckDestroyedCachedUIViews;
    std::shared_ptr<::UILoadState> SceneLoadingUILoadState;
    engine::Ref<engine::Transform> RootTransform;
    std::map<std::string, engine::Ref<engine::Canvas>> Canvases;
    engine::Ref<engine::SceneObject> UICanvasGo;
    engine::Ref<engine::Camera> UI2DCamera, UI2DHighlightCamera, UI3DCamera;
    engine::Ref<engine::Canvas> SceneCanvas, BattleCanvas;
    engine::Ref<engine::Component> SceneBackgroundElementView;
    engine::Ref<engine::SceneObject> UIMask, UIBlockRaycast, WaitServerResponse;
    engine::Ref<engine::SceneObject> GuangBoColumn;
    engine::Ref<TopNoticeElementView> TopNotice;  // nothing fills it: the game has no announcements
    engine::Ref<engine::Transform> UIPrefabRoot;
    UIDefine::Name CurrentScreenName = static_cast<UIDefine::Name>(-1);
    UIDefine::Name CurrentWindowName = static_cast<UIDefine::Name>(-1);
    int OpenedWindowCount = 0;

    bool IsShowWaitServerResponse() const { return IsShown(WaitServerResponse); }
    void SetIsShowWaitServerResponse(bool show) { Switch(WaitServerResponse, show); }
    bool IsUIMaskShow() const { return IsShown(UIMask); }
    void SetIsUIMaskShow(bool show) { Switch(UIMask, show); }
    bool UIBlockRaycastShow() const { return IsShown(UIBlockRaycast); }
    void SetUIBlockRaycastShow(bool show) { Switch(UIBlockRaycast, show); }

    ::UILoadState* GetActiveUILoadState(UIDefine::Name name) const;
    UIView* GetActiveUI(UIDefine::Name name) const;
    bool IsUIActive(UIDefine::Name name) const { return GetActiveUI(name) != nullptr; }
    UIView* GetTopActiveUI() const;
    UIDefine::OpenType GetUIType(UIDefine::Name name) const;
    engine::Canvas* GetCanvas(SortingLayerType layer) const;

    // Each screen that shows a 3D actor gets a copy of the UI 3D camera of its own, placed
    // UI3DActorCameraDistance units up per screen number, drawing into a copy of the
    // "UI3DActor" render texture, with the screen's light under it.
    std::map<UIDefine::Name, engine::Ref<engine::Camera>> UI3DActorCameras;
    // The screen's camera, made on first use; null (logged) without a config row or a camera to
    // copy.
    engine::Camera* GetUI3DActorCamera(UIDefine::Name name);
    // Destroys the screen's camera and its texture.
    void RemoveUI3DActorCamera(UIDefine::Name name);
    UIView::ShowParam& GetStateKeepParam(UIDefine::Name name) { return _stateKeepParams[name]; }

    // Produces the screen's load state: from the cache within the call, else built from its
    // template. Every failure is logged and calls onFailed (when given) instead of onLoaded.
    engine::Routine CreateUIView(UIDefine::Name name, LoadedAction onLoaded, std::function<void()> onFailed = {});
    void Tick(float deltaSeconds);
    void TickCached();
    void DestroyAllCachedUIViews();
    // The cache's entry point: the end of every hide.
    void Recycle(UIView& view);
    static void ReleaseUIResource(engine::Transform* transform);
    // A shown copy of the widget template at path under parent, with its widget of type T
    // (added and injected when missing); none, logged, when the copy has none.
    template <class T>
    static T* InitUIView(const std::string& path, engine::Transform* parent);
    // Moves a just-shown popup one layer above the nearest lower screen.
    void LayerPopup(UIView& view);
    void Clear();

    // The steps of the screen commands.
    void OpenUI(UIDefine::Name name, const std::vector<std::any>& showParams, FinishCallback finish);
    void CloseUI(UIDefine::Name name, bool closePopups = false);
    void BackOpenFormerUIs(UIDefine::Name emptyUIName);
    void CloseAllUIBeforeChangeScene();
    void ShowHideAllUI(bool show);
    // The scene change puts back the stack it saved.
    void AddOpenedUINames(const Names& names, const PopupNames& popups);

private:
    friend class Singleton<UIModel>;
    static engine::SceneObject* LoadWidget(const std::string& path, engine::Transform* parent);
    UIModel() = default;

    static bool IsShown(const engine::Ref<engine::SceneObject>& go);
    static void Switch(const engine::Ref<engine::SceneObject>& go, bool show);
    void NotchInset(UIView& view) const;
    void StartCreate(UIDefine::Name name, LoadedAction onLoaded, std::function<void()> onFailed);
    void OpenNotOnStack(UIDefine::Name name, std::vector<std::any> params, FinishCallback finish);
    void OpenOnStack(UIDefine::Name name, std::vector<std::any> params, FinishCallback finish);
    void OpenSceneLoading(const std::vector<std::any>& params, FinishCallback finish);
    bool ReShow(UIDefine::Name name);
    void HideAll(bool lastFirst);
    void BlockTop(bool blocks);

    float _lastCheckCachedUIViewTimeInSeconds = 0;
    std::map<UIDefine::Name, UIView::ShowParam> _stateKeepParams;
    // Screens whose creation runs, with the requests that arrived meanwhile.
    std::map<UIDefine::Name, std::vector<std::function<void()>>> _creating;
};

template <class T>
T* UIModel::InitUIView(const std::string& path, engine::Transform* parent) {
    engine::SceneObject* go = LoadWidget(path, parent);
    T* widget = go ? AutoInjectUI::TouchAutoInjectUI<T>(go) : nullptr;
    if (!widget) LogManager::LogError(engine::SimpleTypeName<T>(), " == null  path: ", path);
    return widget;
}
