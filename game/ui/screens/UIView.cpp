/*
 * Takes one screen through its life: started once, then shown and hidden, handed to UIModel for
 * caching and at last destroyed. Show activates the view, runs the per-show hooks and arms the
 * auto-close timer; Hide stops the ticking, drops the 3D actor, plays the hide tweens and then
 * recycles the view. Both schedule under one delay group named after the screen, so each clears
 * what the other left pending. The opened-window count, the actor cameras and the kept parameters
 * live in UIModel, so what a show takes there, OnHide must give back.
 */
#include "game/ui/screens/UIView.h"

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Texture.h"
#include "game/assets/loaders/RInstancePrefabLoader.h"
#include "game/core/PathUtils.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/ui/effects/UIDynamicEffectManager.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/ui/widgets/EventTriggerListener.h"

// Accepts null and compares the object's own flag, so repeated calls with the same state do not
// reach SetActive.
void EngineEx::MySetActive(engine::SceneObject* go, bool active) {
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}

engine::Transform* UIView::Transform() const { return GetTransform(); }

// Looked up on first use and kept; a lookup that found nothing is tried again on the next call.
engine::RectTransform* UIView::RectTransform() const {
    if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
    return _rectTransform.Get();
}

// Listeners receive null when the clicked object is null or has no EventTriggerListener.
void UIView::OnClick(engine::SceneObject* go, engine::PointerEventData*) {
    OnClickSignal.Dispatch(go ? go->GetComponent<EventTriggerListener>() : nullptr);
}

// A null canvas only clears the reference; the view stays under its present parent.
void UIView::SetCanvas(engine::Canvas* canvas) {
    _canvas = canvas;
    if (canvas && GetTransform()->Parent() != canvas->GetTransform()) GetTransform()->SetParent(canvas->GetTransform(), false);
}

// Not const, because a view without a CanvasGroup gets one here, as in the two setters below.
bool UIView::IsBlocksRaycasts() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = GetSceneObject()->AddComponent<engine::CanvasGroup>();
    return group->blocksRaycasts;
}

void UIView::SetIsBlocksRaycasts(bool blocks) {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = GetSceneObject()->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = blocks;
}

// Changes only the alpha: the object stays active, and whether it blocks raycasts is a separate
// setting.
void UIView::SetIsVisible(bool visible) {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = GetSceneObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = visible ? 1.0f : 0.0f;
}

// Kept in the model by screen name, so the values outlast this view object.
UIView::ShowParam& UIView::StateKeepParam() const { return UIModel::Instance()->GetStateKeepParam(UIName); }

std::string UIView::DelayCloseGroup() const { return UINameText(UIName) + "DelayClose"; }

bool UIView::IsPopUp() const { return UIData && UIData->Type() == UIDefine::OpenType::PopUp; }

// The search runs once and includes inactive children; tweens added to the view later are not
// picked up.
void UIView::CollectTweens() {
    if (_tweensFound) return;
    _tweensFound = true;
    for (auto* t : GetSceneObject()->GetComponentsInChildren<UIShowTween>(true)) _uiShowTweens.emplace_back(t);
    for (auto* t : GetSceneObject()->GetComponentsInChildren<UIHideTween>(true)) _uiHideTweens.emplace_back(t);
}

void UIView::Show(bool isPlayTween, const std::vector<std::any>* showParams, bool isBackOpen) {
    LogManager* log = LogManager::Instance();
    log->StartWatch();
    UIModel::Instance()->LayerPopup(*this);
    if (_canvas) EngineEx::MySetActive(_canvas->GetSceneObject(), true);
    EngineEx::MySetActive(GetSceneObject(), true);
    SetIsBlocksRaycasts(true);
    IsActive = true;
    ShowParams = ShowParam(showParams);
    IsBackOpen = isBackOpen;
    const std::string name = UINameText(UIName);
    // A view not yet started gets these hooks from StartView. An exception in them is logged and
    // the rest of the show goes on.
    if (_isViewStartedEver) {
        try {
            InitAfterShow();
            log->PrintWatch("UIView InitAfterShow " + name);
            AfterInitAfterShow();
            log->PrintWatch("UIView AfterInitAfterShow:" + name);
            if (IsShowCurrencyItems()) log->PrintWatch("UIView ShowCurrencyItems " + name);
        } catch (const std::exception& e) {
            LogManager::LogException(e.what());
        }
    }
    if (isPlayTween) {
        CollectTweens();
        for (auto& tween : _uiShowTweens) {
            if (!tween) continue;
            tween->OnStop.Clear();
            tween->PerformActing();
        }
    }
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (tasks) {
        // Stops a hide still waiting for its tween, which would otherwise recycle the view just
        // shown, and any earlier auto-close timer. It must come before the new timer, which joins
        // the same group.
        tasks->StopGroup(DelayCloseGroup());
        if (UIData && UIData->AutoHideTime > 0) {
            UIDefine::Name self = UIName;
            // Captures the name rather than the view, so the timer touches no view that has since
            // been destroyed.
            tasks->DelayAction([self] { UISignalManager::Instance()->CloseUISignal.Dispatch(self); }, UIData->AutoHideTime,
                               DelayCloseGroup());
        }
    }
    ShowUI3DActor();
    log->PrintWatch("show" + name);
    if (UIData) UIData->ExtraCacheTime += UIConfig::UIData::ExtraCacheTimePerOpen;
    UIModel::Instance()->SetIsShowWaitServerResponse(false);
}

void UIView::Hide(bool isPlayTween, std::function<void()> completeAction) {
    OnTickSignal.RemoveAllListeners();
    OnHide();
    StopPerformUIActorGroup(UIActorGroupType::Default);
    // Input is cut off before the hide tween starts, so the closing screen cannot be clicked while
    // it plays.
    SetIsBlocksRaycasts(false);
    CollectTweens();
    float delay = 0;
    // The first hide tween sets the wait for all of them: if it lasts 0.3 seconds, the end step
    // runs after 0.3. Without tweens the hide finishes within this call.
    if (isPlayTween && !_uiHideTweens.empty() && _uiHideTweens.front()) delay = std::max(0.0f, _uiHideTweens.front()->TotalTime());
    engine::Ref<UIView> self(this);
    auto start = [self, isPlayTween] {
        if (!self || !isPlayTween) return;
        for (auto& tween : self->_uiHideTweens)
            if (tween) tween->PerformActing();
    };
    // The view may be destroyed during the wait, and then nothing here runs, the complete action
    // included. Recycling comes last, after the view is marked inactive; until then IsActive stays
    // true.
    auto end = [self, completeAction = std::move(completeAction)] {
        if (!self) return;
        if (self->_canvas) EngineEx::MySetActive(self->_canvas->GetSceneObject(), false);
        if (completeAction) completeAction();
        self->IsActive = false;
        self->RecycleUIView();
    };
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks || delay <= 0) {
        if (tasks) tasks->StopGroup(DelayCloseGroup());
        start();
        end();
        return;
    }
    tasks->StopGroup(DelayCloseGroup());
    tasks->DelayAction(start, end, delay, DelayCloseGroup());
}

// Whichever of PostConstruct and Start comes first starts the view; the flag keeps the other from
// doing it again.
void UIView::PostConstruct() {
    UIViewBase::PostConstruct();
    if (!_isViewStartedEver) StartView();
}

void UIView::Start() {
    UIViewBase::Start();
    // A view that no context registered still gets its first-show hooks.
    if (!_isViewStartedEver) StartView();
}

void UIView::StartView() {
    // One slot per group type, so a type that passes the range check below can index the list
    // directly. Groups on inactive children are included.
    UIActorGroups.assign(static_cast<std::size_t>(UIActorGroupType::Count), {});
    for (auto* group : GetSceneObject()->GetComponentsInChildren<TweenGroup>(true)) {
        int type = static_cast<int>(group->GetUiActorGroupType());
        if (type < 0 || type >= static_cast<int>(UIActorGroupType::Count)) {
            LogManager::LogError("The ui dynamic effect type is ", type, ", gameObject is ", group->GetSceneObject()->Name());
            continue;
        }
        UIActorGroups[type].UIActorGroups.emplace_back(group);
    }
    // Set before the hooks run, so an exception in them does not make the view start a second
    // time.
    _isViewStartedEver = true;
    try {
        LogManager::Instance()->StartWatch();
        InitAfterShow();
        AfterInitAfterShow();
        LogManager::Instance()->PrintWatch("InitAfterShow:" + UINameText(UIName));
    } catch (const std::exception& e) {
        LogManager::LogException(e.what());
    }
}

void UIView::InitAfterShow() {
    // Clearing first leaves a single tick listener however often this runs. The flag below does
    // the same for the window count: two runs without a hide between them add one, not two.
    OnTickSignal.RemoveAllListeners();
    OnTickSignal.AddListener(TickSignal::Listener::WithToken(this, [this](float dt) { UpdateView(dt); }));
    if (IsPopUp() && !_isCountedAsOpenedWindow) {
        _isCountedAsOpenedWindow = true;
        ++UIModel::Instance()->OpenedWindowCount;
    }
}

void UIView::ShowUI3DActor() {
    engine::RawImage* image = GetActorShow();
    if (!image) return;
    EngineEx::MySetActive(image->GetSceneObject(), true);
    image->SetTexture(UI3DRenderTexture());
}

// The base version has no image to offer; the error reports a screen that has an actor but did not
// override this.
engine::RawImage* UIView::GetActorShow() {
    if (ActorController) LogManager::LogError("需要重写RawImage GetActorShow()");
    return nullptr;
}

void UIView::DestroyUI3DActor() {
    if (!ActorController) return;
    // The member is emptied before the actor is destroyed, so a load still waiting in
    // ShowUI3DActorAsync sees that its actor is no longer the current one.
    std::shared_ptr<UI3DActorController> actor = std::move(ActorController);
    ActorController = nullptr;
    if (::ActorObjectManager* actors = ManagerMediator::ActorObjectManager()) {
        actors->DestroyObjectImmediately(actor);
    } else {
        actor->Destroy();
    }
}

engine::Routine UIView::ShowUI3DActorAsync(TransformHelper::TransformData transformData, std::string prefabResourcePath) {
    DestroyUI3DActor();
    if (!GetActorShow()) {
        LogManager::LogError("没有找到RawImage");
        co_return;
    }
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    if (!actors) co_return;
    std::shared_ptr<UI3DActorController> actor =
        actors->CreateUI3DActor(prefabResourcePath, UIModel::Instance()->GetUI3DActorCamera(UIName), transformData);
    // Stored before the wait, so that a hide or a newer request can destroy the actor while it is
    // still loading.
    ActorController = actor;
    co_await actor->InstantiateAsync(true, ManagerMediator::UIModelPreloadedPrefabPoolManager(), PrefabPriority::High);
    // Replaced or hidden meanwhile: the newer request or the hide has the image.
    if (ActorController != actor || !actor->Active()) co_return;
    if (engine::RawImage* image = GetActorShow()) {
        image->SetTexture(UI3DRenderTexture());
        EngineEx::MySetActive(image->GetSceneObject(), true);
    }
}

std::string UIView::GetLightPath() const { return PathUtils::UI3DLightResourcePath(); }

// Asking for the texture also creates the screen's camera if it has none yet.
std::shared_ptr<engine::RenderTexture> UIView::UI3DRenderTexture() const {
    engine::Camera* camera = UIModel::Instance()->GetUI3DActorCamera(UIName);
    return camera ? camera->targetTexture : nullptr;
}

void UIView::OnHide() {
    // The screen's actor goes with it, and so does the camera that showed it.
    DestroyUI3DActor();
    if (engine::RawImage* image = GetActorShow()) {
        // The image lets go of the texture before RemoveUI3DActorCamera destroys it together with
        // the camera.
        image->SetTexture(nullptr);
        EngineEx::MySetActive(image->GetSceneObject(), false);
        UIModel::Instance()->RemoveUI3DActorCamera(UIName);
    }
    if (BeginnerGuideView && BeginnerGuideView->Active())
        if (UIDynamicEffectManager* effects = ManagerMediator::UIDynamicEffectManager()) effects->Destroy(BeginnerGuideView.get());
    BeginnerGuideView.reset();
    // Gives back only what InitAfterShow counted, so hiding twice lowers the count once, and it
    // never drops below zero.
    if (IsPopUp() && _isCountedAsOpenedWindow) {
        _isCountedAsOpenedWindow = false;
        int& count = UIModel::Instance()->OpenedWindowCount;
        if (count > 0) --count;
    }
}

void UIView::DestroyUI() {
    // Show raises this at every opening; destroying the screen makes the gain start again from
    // zero.
    if (UIData) UIData->ExtraCacheTime = 0;
    if (UILoadState) AbstractResourceLoader::Release(UILoadState->UIResourceLoader);
    // The view lives under its canvas copy: nothing of it may be touched once that goes.
    engine::Canvas* canvas = _canvas.Get();
    _canvas = nullptr;
    if (canvas) engine::Object::DestroyImmediate(canvas->GetSceneObject());
}

void UIView::RecycleUIView() { UIModel::Instance()->Recycle(*this); }

// Refuses the names from MessageBox up to, but not including, SceneLoading; SceneLoading itself is
// accepted.
bool UIView::CanBackOpenTo(UIDefine::Name name) {
    int v = static_cast<int>(name);
    return v < static_cast<int>(UIDefine::Name::MessageBox) || v >= static_cast<int>(UIDefine::Name::SceneLoading);
}

void UIView::StopPerformUIActorGroup(UIActorGroupType type) {
    int t = static_cast<int>(type);
    // The list is empty until StartView has run, so a view hidden before that passes through here
    // without effect.
    if (t < 0 || t >= static_cast<int>(UIActorGroups.size())) return;
    for (auto& g : UIActorGroups[t].UIActorGroups)
        if (g && g->IsEnabled()) g->StopPlay();
}

void UIView::PerformUIActorGroup(UIActorGroupType type, bool isReverse) {
    int t = static_cast<int>(type);
    if (t < 0 || t >= static_cast<int>(UIActorGroups.size())) return;
    for (auto& g : UIActorGroups[t].UIActorGroups)
        if (g && g->IsEnabled()) g->Play(isReverse);
}

// The longest time in the group: 0.4 and 0.9 seconds give 0.9, and no groups give 0. Disabled
// groups count here, though playing and stopping skip them.
float UIView::GetUIActorGroupTime(UIActorGroupType type) const {
    int t = static_cast<int>(type);
    float most = 0;
    if (t < 0 || t >= static_cast<int>(UIActorGroups.size())) return 0;
    for (auto& g : UIActorGroups[t].UIActorGroups)
        if (g) most = std::max(most, g->TimeInSeconds);
    return most;
}
