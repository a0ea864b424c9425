/*
 * Opens, closes, caches and ticks the UI screens. OpenUI and ReShow go through StartCreate, which
 * runs CreateUIView as a routine that takes a view from the cache or builds one, then hands it to
 * a callback that adds it to ActiveUIViews and shows it. FullScreenUINames is the stack of
 * full-screen names and PopupUINames holds the popups recorded for each; both outlast the views,
 * so closing a full screen can bring a former one back. Requests for a screen still being created
 * wait in _creating. Recycle fills the cache, and Tick disposes of what has expired.
 */
#include "game/ui/screens/UIModel.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Light.h"  // the screens' light templates name it
#include "engine/RectTransform.h"
#include "engine/Texture.h"
#include "game/assets/loaders/RFontLoader.h"
#include "game/assets/loaders/RInstancePrefabLoader.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/assets/loaders/RSkeletonDataAssetLoader.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/PathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/effects/AutoSetSortingLayerComponent.h"
#include "game/ui/widgets/TopNoticeElementView.h"

namespace {

using Name = UIDefine::Name;
using OpenType = UIDefine::OpenType;

// Null covers three cases: no state, a state whose view is gone, and an object that is not a
// UIView. Callers use it as the test for a usable screen.
UIView* ViewOf(const UILoadState* state) {
    return state ? dynamic_cast<UIView*>(state->UIView.Get()) : nullptr;
}

float Now() {
    SystemTimeManager* time = ManagerMediator::SystemTimeManager();
    return time ? time->GetCurrentRunTimeBySeconds() : 0.0f;
}

UIConfig* Config() {
    ConfigManager* configs = ManagerMediator::ConfigManager();
    return configs ? configs->UIConfig.get() : nullptr;
}

void SetLayerRecursively(engine::Transform* t, int layer) {
    t->GetSceneObject()->SetLayer(layer);
    for (engine::Transform* child : t->Children()) SetLayerRecursively(child, layer);
}

std::optional<SortingLayerType> ParseLayer(const std::string& text) {
    const auto& byName = EnumTableOf<SortingLayerType>().ByName();
    auto it = byName.find(text);
    if (it == byName.end()) return std::nullopt;
    return it->second;
}

// NameOf gives a pointer to the name, null for a value outside the enum, and that pointer becomes
// the bool.
bool IsLayerMember(int value) { return EnumTableOf<SortingLayerType>().NameOf(static_cast<SortingLayerType>(value)); }

}  // namespace

bool UIModel::IsShown(const engine::Ref<engine::SceneObject>& go) { return go && go->ActiveInHierarchy(); }

void UIModel::Switch(const engine::Ref<engine::SceneObject>& go, bool show) {
    if (go) SceneObjectHelper::SetActiveSilent(go.Get(), show);
}

UILoadState* UIModel::GetActiveUILoadState(Name name) const {
    for (const auto& state : ActiveUIViews)
        if (state && state->UIName == name) return state.get();
    return nullptr;
}

UIView* UIModel::GetActiveUI(Name name) const { return ViewOf(GetActiveUILoadState(name)); }

// The last entry of ActiveUIViews counts as the top, which is why opening a screen that is already
// active moves it to the end.
UIView* UIModel::GetTopActiveUI() const { return ActiveUIViews.empty() ? nullptr : ViewOf(ActiveUIViews.back().get()); }

OpenType UIModel::GetUIType(Name name) const {
    UIConfig* config = Config();
    UIConfig::UIData* row = config ? config->Find(name) : nullptr;
    // A screen without a config row counts as full screen.
    return row ? row->Type() : OpenType::FullScreen;
}

// Turns the layer into its enum name and looks that up in Canvases, which UIStartCommand keys by
// scene object name. A canvas must therefore be named exactly like its layer. An unknown layer
// gives null without a log, an absent canvas gives null with one.
engine::Canvas* UIModel::GetCanvas(SortingLayerType layer) const {
    const std::string* name = EnumTableOf<SortingLayerType>().NameOf(layer);
    if (!name) return nullptr;
    auto it = Canvases.find(*name);
    if (it == Canvases.end() || !it->second) {
        LogManager::LogError("Can't find canvas of ", *name);
        return nullptr;
    }
    return it->second.Get();
}

// Ends by calling either onLoaded with a state that has a view, or fail. The cached path and the
// early failures finish without suspending, so the callbacks may run before the caller's start
// call returns. A new view gets its own emptied copy of its layer's canvas, the prefab is loaded
// under that copy, and the view component is added to the loaded instance.
engine::Routine UIModel::CreateUIView(Name name, LoadedAction onLoaded, std::function<void()> onFailed) {
    auto fail = [&onFailed] {
        if (onFailed) onFailed();
    };
    LogManager* log = LogManager::Instance();
    log->StartWatch();
    log->ResetWatch(LogManager::StopWatchType::Monitoring);
    if (auto cached = CachedUIViewDict.find(name); cached != CachedUIViewDict.end()) {
        std::shared_ptr<UILoadState> state = cached->second.UILoadState;
        // Taken out of the cache before use, so TickCached cannot dispose of a view that is on
        // screen again.
        CachedUIViewDict.erase(cached);
        if (state && ViewOf(state.get())) {
            onLoaded(state);
            co_return;
        }
        // A cached state whose view is gone is built anew.
    }
    UIConfig* config = Config();
    UIConfig::UIData* row = config ? config->Find(name) : nullptr;
    if (!row) {
        LogManager::LogError("没有配置", UINameText(name));
        fail();
        co_return;
    }
    auto& defines = UIDefine::NameDefineDict();
    auto define = defines.find(name);
    const engine::ComponentType* viewType = define == defines.end() ? nullptr : define->second.ViewType();
    if (!viewType) {
        LogManager::LogError(UINameText(name), "没有定义类型");
        fail();
        co_return;
    }
    engine::Canvas* canvas = GetCanvas(row->SortingLayerType());
    if (!canvas) {
        LogManager::LogError("找不到UI对应的Canvas");
        fail();
        co_return;
    }
    engine::SceneObject* contextObject = define->second.ContextObject();
    // The layer's canvas is cloned for its settings, and the clone is placed under the screen's
    // context object when it has one.
    engine::SceneObject* copy =
        engine::SceneObject::Instantiate(canvas->GetSceneObject(), contextObject ? contextObject->GetTransform() : nullptr);
    if (!copy || !copy->GetComponent<engine::Canvas>()) {
        LogManager::LogError(UINameText(name), "无法得到Canvas");
        if (copy) engine::Object::DestroyImmediate(copy);
        fail();
        co_return;
    }
    std::vector<engine::SceneObject*> children;
    // Children are collected first because destroying them changes the list being walked. They are
    // screens or overlays copied along with the canvas and must not appear twice.
    for (engine::Transform* child : copy->GetTransform()->Children()) children.push_back(child->GetSceneObject());
    for (engine::SceneObject* child : children) engine::Object::DestroyImmediate(child);
    // The load below suspends this routine, and the copy may be destroyed meanwhile. The reference
    // lets the code after the wait notice that, where the plain pointer could not.
    engine::Ref<engine::SceneObject> copyRef(copy);

    std::shared_ptr<RInstancePrefabLoader> loader =
        RInstancePrefabLoader::Load(row->PrefabPath, false, copy->GetTransform(), nullptr, false);
    if (!loader) {
        LogManager::LogError("Can not load ui ", UINameText(name), " of ", row->PrefabPath);
        engine::Object::DestroyImmediate(copy);
        fail();
        co_return;
    }
    auto state = std::make_shared<UILoadState>();
    state->UIName = name;
    state->UIData = row;
    state->UIResourceLoader = loader;
    co_await AbstractResourceLoader::WaitForCompleteAsync(loader);

    engine::SceneObject* instance = loader->IsSuccess() ? loader->InstanceAsset() : nullptr;
    if (!instance || !copyRef) {
        LogManager::LogError("无法加载预设", row->PrefabPath);
        // The state gives up its loader before the loader is released, so it does not keep hold of
        // a released one. The failure path for the view below does the same.
        state->UIResourceLoader.reset();
        AbstractResourceLoader::Release(loader);
        if (copyRef) engine::Object::DestroyImmediate(copyRef.Get());
        fail();
        co_return;
    }
    // Kept inactive while the component is added and filled in. Nothing in this routine activates
    // it again; showing is left to the onLoaded callbacks, which call Show.
    instance->SetActive(false);
    // The instance takes the layer of its canvas all the way down.
    SetLayerRecursively(instance->GetTransform(), copyRef->Layer());
    UIView* view = dynamic_cast<UIView*>(instance->AddComponent(*viewType));
    if (!view) {
        LogManager::LogError("Can not get uiView of ui ", UINameText(name), " of ", row->PrefabPath);
        state->UIResourceLoader.reset();
        AbstractResourceLoader::Release(loader);
        engine::Object::DestroyImmediate(copyRef.Get());
        fail();
        co_return;
    }
    // State and view refer to each other: the state lists work from state to view, while Recycle
    // gets from the view back to its state.
    state->UIView = view;
    view->UILoadState = state;
    view->UIData = row;
    view->SortingLayerType = row->SortingLayerType();
    view->UIName = name;
    view->SetCanvas(copyRef->GetComponent<engine::Canvas>());
    NotchInset(*view);
    log->PrintWatch("instantiate:" + UINameText(name));
    log->StartWatch(LogManager::StopWatchType::Monitoring);
    // Injection comes after the state, row, name and canvas are set, so it receives a view that
    // already has them.
    AutoUIInjectFactory::Instance()->GetUIInject(view);
    log->PrintWatch(LogManager::StopWatchType::Monitoring, "GetUIInject:" + UINameText(name));
    log->PrintWatch("CreateUIView:" + UINameText(name));
    log->AddatlasObjList(instance, UINameText(name));
    onLoaded(state);
}

void UIModel::NotchInset(UIView& view) const {
    // A view with a child named Quit that has no Button is left at its full size; a view without
    // such a child goes on.
    if (engine::Transform* quit = view.GetTransform()->Find("Quit"); quit && !quit->GetComponent<engine::Button>()) return;
    ScreenDevice* screen = ManagerMediator::ScreenDevice();
    if (!screen || !screen->IsNotchInScreen) return;
    engine::RectTransform* rect = view.RectTransform();
    if (!rect) return;
    const engine::Vector2 centre(0.5f, 0.5f);
    // An anchor at the centre means the view does not stretch with its parent, so edge offsets
    // would distort its size instead of insetting it.
    if (rect->AnchorMax() == centre || rect->AnchorMin() == centre) return;
    ConfigManager* configs = ManagerMediator::ConfigManager();
    float e = configs && configs->ClientConfig ? configs->ClientConfig->LiuHaiScreenEdgeDistance : 0.0f;
    if (screen->IsLandscape()) {
        // Insets both ends, not just the one with the notch: a distance of 80 in landscape moves
        // the left edge to 80 and the right edge to -80. Portrait does the same with top and
        // bottom.
        rect->SetOffsetMax(engine::Vector2(-e, 0));
        rect->SetOffsetMin(engine::Vector2(e, 0));
    } else {
        rect->SetOffsetMax(engine::Vector2(0, -e));
        rect->SetOffsetMin(engine::Vector2(0, e));
    }
}

// Puts a view into the cache with the time at which it may be disposed of. The loading screen is
// left out because SceneLoadingUILoadState keeps it instead.
void UIModel::Recycle(UIView& view) {
    if (view.UIName == Name::SceneLoading) return;
    if (CachedUIViewDict.count(view.UIName)) {
        LogManager::LogError("不能回收已经缓存的UI", UINameText(view.UIName));
        return;
    }
    float lifetime = 0;
    if (view.UIData)
        lifetime = static_cast<float>(static_cast<int>(view.UIData->GetCacheType())) +
                   static_cast<float>(view.UIData->ExtraCacheTime);
    CachedUIViewDict[view.UIName] = CachedUIView{Now() + lifetime, view.UILoadState};
    // Marked right away, so the next TickCached disposes of it without waiting for the timed
    // sweep.
    if (!view.UIData || view.UIData->GetCacheType() == UIConfig::CacheType::Cache0)
        NextCheckDestroyedCachedUIViews.insert(view.UIName);
}

void UIModel::Tick(float deltaSeconds) {
    // The loading screen is not part of ActiveUIViews, so it gets its tick separately.
    if (UIView* loading = ViewOf(SceneLoadingUILoadState.get())) loading->OnTickSignal.Dispatch(deltaSeconds);
    // A tick handler may open or close screens: walk a copy and skip what left the list.
    auto snapshot = ActiveUIViews;
    for (const auto& state : snapshot) {
        UIView* view = ViewOf(state.get());
        if (!view) continue;
        if (std::find(ActiveUIViews.begin(), ActiveUIViews.end(), state) == ActiveUIViews.end()) continue;
        view->OnTickSignal.Dispatch(deltaSeconds);
    }
    TickCached();
}

// Works in two steps: a sweep at a fixed interval marks expired entries, then whatever is marked
// is disposed of. The sweep can leave an entry in the cache for up to about one interval past its
// time.
void UIModel::TickCached() {
    float now = Now();
    if (now - _lastCheckCachedUIViewTimeInSeconds >= _checkCachedUIViewIntervalInSeconds) {
        for (const auto& [name, cached] : CachedUIViewDict)
            if (!cached.UILoadState || cached.DestroyTimeInSeconds <= now) NextCheckDestroyedCachedUIViews.insert(name);
        _lastCheckCachedUIViewTimeInSeconds = now;
    }
    if (NextCheckDestroyedCachedUIViews.empty()) return;
    // The marks are moved out first, so a name marked during a disposal waits for the next call
    // instead of changing the set being walked.
    auto marked = std::move(NextCheckDestroyedCachedUIViews);
    NextCheckDestroyedCachedUIViews.clear();
    for (Name name : marked) {
        auto it = CachedUIViewDict.find(name);
        // A marked screen may have been reopened since, in which case CreateUIView has already
        // taken it out of the cache.
        if (it == CachedUIViewDict.end()) continue;
        std::shared_ptr<UILoadState> state = it->second.UILoadState;
        // Erased before the disposal, so code running inside DoDispose no longer finds the entry;
        // the local pointer keeps the state alive until then.
        CachedUIViewDict.erase(it);
        if (state) state->DoDispose();
    }
}

// Disposes at once of cached entries that have no view, no row, or a row flagged for a scene
// change. Others stay until their time runs out.
void UIModel::DestroyAllCachedUIViews() {
    NextCheckDestroyedCachedUIViews.clear();
    for (const auto& [name, cached] : CachedUIViewDict) {
        const UIView* view = ViewOf(cached.UILoadState.get());
        if (!view || !cached.UILoadState->UIData || cached.UILoadState->UIData->IsRecyleImmediatelyOnChangeScene)
            NextCheckDestroyedCachedUIViews.insert(name);
    }
    TickCached();
}

engine::SceneObject* UIModel::LoadWidget(const std::string& path, engine::Transform* parent) {
    // The copy belongs to the scene from here on; its template stays loaded for the run.
    std::shared_ptr<RInstancePrefabLoader> loader = RInstancePrefabLoader::Load(path, true, parent, nullptr, false);
    // The result is read in the same call, without the wait CreateUIView makes, so a load that has
    // not succeeded by now gives null.
    return loader && loader->IsSuccess() ? loader->InstanceAsset() : nullptr;
}

void UIModel::ReleaseUIResource(engine::Transform* transform) {
    if (!transform) return;
    RSpriteLoader::ReleaseAllSprites(transform);
    RFontLoader::ReleaseAllFonts(transform);
    RSkeletonDataAssetLoader::ReleaseAllSkeletons(transform);
}

// Places a popup exactly one sorting layer above the nearest usable screen beneath it. If that
// screen is on layer 5, a popup on 3 or on 9 moves to a fresh copy of the canvas for layer 6, and
// one already on 6 keeps its canvas. Nothing happens for other screen types or when fewer than two
// screens are active.
void UIModel::LayerPopup(UIView& view) {
    engine::Canvas* canvas = view.Canvas();
    if (!canvas) return;
    std::optional<SortingLayerType> a = ParseLayer(canvas->sortingLayerName);
    int av = a ? static_cast<int>(*a) : -1;
    if (!a || av < 0 || av > 19 || GetUIType(view.UIName) != OpenType::PopUp || ActiveUIViews.size() < 2) return;
    // Starts at the second entry from the end, since the last one is taken to be the popup itself.
    for (int i = static_cast<int>(ActiveUIViews.size()) - 2; i >= 0; --i) {
        UIView* lower = ViewOf(ActiveUIViews[i].get());
        if (!lower || !lower->Canvas() || lower == &view) continue;
        std::optional<SortingLayerType> b = ParseLayer(lower->Canvas()->sortingLayerName);
        if (!b) continue;
        int bv = static_cast<int>(*b);
        // A screen with no layer above its own cannot serve as the base, so the search goes on
        // further down.
        if (bv < 0 || bv > 19 || !IsLayerMember(bv + 1)) continue;
        if (av != bv + 1) {
            engine::Canvas* target = GetCanvas(static_cast<SortingLayerType>(bv + 1));
            if (!target) {
                LogManager::LogError("找不到UI对应的Canvas");
                return;
            }
            engine::SceneObject* copy = engine::SceneObject::Instantiate(target->GetSceneObject(), canvas->GetTransform()->Parent());
            if (!copy || !copy->GetComponent<engine::Canvas>()) {
                LogManager::LogError(UINameText(view.UIName), "无法得到Canvas:", bv + 1);
                return;
            }
            std::vector<engine::SceneObject*> children;
            for (engine::Transform* child : copy->GetTransform()->Children()) children.push_back(child->GetSceneObject());
            for (engine::SceneObject* child : children) engine::Object::DestroyImmediate(child);
            // Move the view before its old canvas goes, so the view goes with neither.
            engine::SceneObject* old = canvas->GetSceneObject();
            view.SetCanvas(copy->GetComponent<engine::Canvas>());
            engine::Object::DestroyImmediate(old);
        }
        // The first usable screen decides; those below it are not compared.
        break;
    }
    // Reached with or without a canvas change, so the sorting is reset on each pass that got this
    // far.
    auto* sorting = view.GetComponent<AutoSetSortingLayerComponent>();
    if (!sorting) sorting = view.GetSceneObject()->AddComponent<AutoSetSortingLayerComponent>();
    sorting->AutoReset();
}

void UIModel::Clear() {
    // Moved to a local first, so disposals that touch the cache find it empty and cannot disturb
    // this loop.
    auto cache = std::move(CachedUIViewDict);
    CachedUIViewDict.clear();
    for (auto& [name, cached] : cache)
        if (cached.UILoadState) cached.UILoadState->DoDispose();
    if (SceneLoadingUILoadState) SceneLoadingUILoadState->DoDispose();
    SceneLoadingUILoadState.reset();
    ActiveUIViews.clear();
    PopupUINames.clear();
    FullScreenUINames.clear();
}

// Acts on whatever is last in ActiveUIViews at that moment. Hence OpenNotOnStack calls it before
// adding a popup, and CloseUI after removing one.
void UIModel::BlockTop(bool blocks) {
    if (UIView* top = GetTopActiveUI()) top->SetIsBlocksRaycasts(blocks);
}

// Hides from a copy, since hiding a view may change the list. ActiveUIViews itself is left as it
// was; the callers clear it.
void UIModel::HideAll(bool lastFirst) {
    auto snapshot = ActiveUIViews;
    if (lastFirst) std::reverse(snapshot.begin(), snapshot.end());
    for (const auto& state : snapshot)
        if (UIView* view = ViewOf(state.get())) view->Hide(true);
}

// Runs one creation and then the requests that queued up behind it, whether it succeeded or
// failed.
void UIModel::StartCreate(Name name, LoadedAction onLoaded, std::function<void()> onFailed) {
    // Creates the empty queue that marks the screen as being created. It must exist before the
    // routine starts, because OpenUI and ReShow test for it and the routine may finish inside the
    // start call.
    _creating[name];
    // Requests that came in while this creation ran follow it, in order.
    auto takeWaiting = [this, name] {
        auto it = _creating.find(name);
        if (it == _creating.end()) return std::vector<std::function<void()>>{};
        auto waiting = std::move(it->second);
        _creating.erase(it);
        return waiting;
    };
    auto loaded = [takeWaiting, onLoaded](std::shared_ptr<UILoadState> state) {
        // The entry goes before any callback runs. Otherwise a waiting OpenUI would find the
        // creation still listed and queue itself again instead of opening.
        auto waiting = takeWaiting();
        onLoaded(std::move(state));
        for (auto& w : waiting) w();
    };
    auto failed = [takeWaiting, onFailed] {
        auto waiting = takeWaiting();
        if (onFailed) onFailed();
        for (auto& w : waiting) w();
    };
    engine::RoutineHandle handle = ContextEntranceUtils::StaticStartRoutine(CreateUIView(name, loaded, failed));
    // The routine never ran (no host): nothing else will end this request.
    if (!handle && _creating.count(name)) failed();
}

// Picks the path by whether the name is already on the full-screen stack. The current screen or
// window name is set once the request is made, which may be before the view exists.
void UIModel::OpenUI(Name name, const std::vector<std::any>& showParams, FinishCallback finish) {
    if (name == Name::SceneLoading) {
        OpenSceneLoading(showParams, std::move(finish));
        return;
    }
    if (auto it = _creating.find(name); it != _creating.end()) {
        // Runs as an open of the screen that creation brings.
        it->second.push_back([this, name, showParams, finish] { OpenUI(name, showParams, finish); });
        return;
    }
    OpenType type = GetUIType(name);
    if (std::find(FullScreenUINames.begin(), FullScreenUINames.end(), name) != FullScreenUINames.end())
        OpenOnStack(name, showParams, std::move(finish));
    else
        OpenNotOnStack(name, showParams, std::move(finish));
    if (type == OpenType::FullScreen) CurrentScreenName = name;
    else if (type == OpenType::PopUp) CurrentWindowName = name;
}

// Handles screens whose name is not on the full-screen stack. An active one moves to the top and
// is shown again with the new parameters; another is created first, and the lists change only when
// its view is there.
void UIModel::OpenNotOnStack(Name name, std::vector<std::any> params, FinishCallback finish) {
    auto active = std::find_if(ActiveUIViews.begin(), ActiveUIViews.end(),
                               [name](const auto& s) { return s && s->UIName == name; });
    if (active != ActiveUIViews.end()) {
        std::shared_ptr<UILoadState> state = *active;
        ActiveUIViews.erase(active);
        ActiveUIViews.push_back(state);
        UIView* view = ViewOf(state.get());
        if (!view) {
            LogManager::LogError(UINameText(name), "还没有加载完");
            return;
        }
        view->Show(true, &params, false);
        if (finish) finish(state.get());
        return;
    }
    OpenType type = GetUIType(name);
    if (type == OpenType::FullScreen) SetIsShowWaitServerResponse(true);
    StartCreate(
        name,
        [this, name, type, params, finish](std::shared_ptr<UILoadState> state) {
            UIView* view = ViewOf(state.get());
            if (type == OpenType::FullScreen) {
                HideAll(false);
                // The replaced screens leave the active list, but their names stay on the stack,
                // which is what lets BackOpenFormerUIs return to them.
                ActiveUIViews.clear();
                FullScreenUINames.push_back(name);
                PopupUINames[name] = {};
            } else if (type == OpenType::PopUp) {
                BlockTop(false);
                // A popup is recorded under the full screen on top of the stack; with an empty
                // stack it is only active and recorded nowhere.
                if (!FullScreenUINames.empty()) PopupUINames[FullScreenUINames.back()].push_back(name);
            }
            ActiveUIViews.push_back(state);
            view->Show(true, &params, false);
            if (finish) finish(state.get());
        },
        [this, name, type] {
            if (type == OpenType::FullScreen) SetIsShowWaitServerResponse(false);
            LogManager::LogError("Can not instantiate ui ", UINameText(name));
        });
}

// Returns to a full screen that is already on the stack. If it is active, the popups are closed
// and it is shown again; if not, the screens above it are dropped and it is created.
void UIModel::OpenOnStack(Name name, std::vector<std::any> params, FinishCallback finish) {
    if (UILoadState* active = GetActiveUILoadState(name); active && ViewOf(active)) {
        // Walks backwards so that erasing entry i does not shift the entries still to be visited.
        for (int i = static_cast<int>(ActiveUIViews.size()) - 1; i >= 0; --i) {
            std::shared_ptr<UILoadState> entry = ActiveUIViews[i];
            UIView* view = ViewOf(entry.get());
            if (!view || GetUIType(entry->UIName) != OpenType::PopUp) continue;
            ActiveUIViews.erase(ActiveUIViews.begin() + i);
            view->Hide(true);
        }
        ViewOf(active)->Show(true, &params, false);
        if (finish) finish(active);
        return;
    }
    HideAll(true);
    ActiveUIViews.clear();
    // With a stack of A, B, C and a request for A, C and B are dropped together with their popup
    // lists, and A remains on top.
    while (!FullScreenUINames.empty() && FullScreenUINames.back() != name) {
        PopupUINames.erase(FullScreenUINames.back());
        FullScreenUINames.pop_back();
    }
    StartCreate(
        name,
        [this, params, finish](std::shared_ptr<UILoadState> state) {
            ActiveUIViews.push_back(state);
            ViewOf(state.get())->Show(true, &params, false);
            if (finish) finish(state.get());
        },
        [name] { LogManager::LogError("Can not instantiate ui ", UINameText(name)); });
}

// The loading screen lives outside the stack and the active list, and its state is kept after the
// first open. Later opens just show that state again.
void UIModel::OpenSceneLoading(const std::vector<std::any>& params, FinishCallback finish) {
    auto showStored = [this, params, finish] {
        UIView* view = ViewOf(SceneLoadingUILoadState.get());
        if (!view) {
            LogManager::LogError("Can not instantiate ui ", UINameText(Name::SceneLoading));
            return;
        }
        view->Show(true, &params, false);
        if (finish) finish(SceneLoadingUILoadState.get());
    };
    if (SceneLoadingUILoadState) {
        showStored();
        return;
    }
    StartCreate(
        Name::SceneLoading,
        [this, showStored](std::shared_ptr<UILoadState> state) {
            SceneLoadingUILoadState = std::move(state);
            showStored();
        },
        [this, showStored] {
            // Kept without a view, so later opens log the same error.
            SceneLoadingUILoadState = std::make_shared<UILoadState>();
            SceneLoadingUILoadState->UIName = Name::SceneLoading;
            showStored();
        });
}

// Takes a screen off the active list and hides it. A full screen also leaves the stack and the
// former one is brought back; a popup lets the screen under it take input again. A name that is
// not active is ignored.
void UIModel::CloseUI(Name name, bool closePopups) {
    if (name == Name::SceneLoading) {
        // Only hidden; its state stays for the next open.
        if (UIView* view = ViewOf(SceneLoadingUILoadState.get())) view->Hide(true);
        return;
    }
    auto it = std::find_if(ActiveUIViews.begin(), ActiveUIViews.end(),
                           [name](const auto& s) { return s && s->UIName == name; });
    if (it == ActiveUIViews.end()) return;
    std::shared_ptr<UILoadState> state = *it;
    // Removed before Hide, so code that runs during the hiding no longer sees the screen as
    // active.
    ActiveUIViews.erase(it);
    if (UIView* view = ViewOf(state.get())) view->Hide(true);
    OpenType type = GetUIType(name);
    if (type == OpenType::FullScreen) {
        std::erase(FullScreenUINames, name);
        if (closePopups) {
            // A copy, because each nested CloseUI may change the recorded lists.
            auto popups = PopupUINames[name];
            for (Name p : popups) CloseUI(p);
        }
        PopupUINames.erase(name);
        // -1 stands for no fallback screen, so nothing new opens if the stack runs empty.
        BackOpenFormerUIs(static_cast<Name>(-1));
    } else if (type == OpenType::PopUp && !closePopups) {
        BlockTop(true);
        if (!FullScreenUINames.empty()) std::erase(PopupUINames[FullScreenUINames.back()], name);
    }
}

// Brings a screen back without new parameters. True means that it was requested or is already
// being created, not that it is visible yet; false means that it is active already.
bool UIModel::ReShow(Name name) {
    if (IsUIActive(name)) {
        if (name != Name::BeginnerGuide) LogManager::LogError("返回打开一个已经打开的界面了", UINameText(name));
        return false;
    }
    if (_creating.count(name)) return true;
    StartCreate(
        name,
        [this, name](std::shared_ptr<UILoadState> state) {
            if (GetUIType(name) == OpenType::PopUp) BlockTop(false);
            ActiveUIViews.push_back(state);
            ViewOf(state.get())->Show(true, nullptr, true);
        },
        [name] { LogManager::LogError("Can not instantiate ui ", UINameText(name)); });
    return true;
}

// Goes down the stack to the first screen that can be shown again, then requests its popups. With
// A, B, C on the stack and C refused, C is dropped with its popups and B returns.
void UIModel::BackOpenFormerUIs(Name emptyUIName) {
    while (!FullScreenUINames.empty()) {
        Name f = FullScreenUINames.back();
        if (UIView::CanBackOpenTo(f) && ReShow(f)) {
            // Popups that are refused drop out of the record, while the others keep their order.
            std::vector<Name> kept;
            for (Name p : std::vector<Name>(PopupUINames[f]))
                if (UIView::CanBackOpenTo(p) && ReShow(p)) kept.push_back(p);
            PopupUINames[f] = kept;
            break;
        }
        PopupUINames.erase(f);
        FullScreenUINames.pop_back();
    }
    // The fallback opens only when the stack ended up empty and the value is a named member of the
    // enum.
    if (FullScreenUINames.empty() && EnumTableOf<Name>().NameOf(emptyUIName)) OpenUI(emptyUIName, {}, nullptr);
}

// Also forgets the stack and the popup lists, so there is nothing to go back to unless
// AddOpenedUINames puts names in again.
void UIModel::CloseAllUIBeforeChangeScene() {
    HideAll(true);
    ActiveUIViews.clear();
    FullScreenUINames.clear();
    PopupUINames.clear();
}

// Switches the layer canvases themselves; the active list and the stack stay as they are.
void UIModel::ShowHideAllUI(bool show) {
    for (auto& [name, canvas] : Canvases)
        if (canvas) EngineEx::MySetActive(canvas->GetSceneObject(), show);
}

// Records names without opening anything. Names already on the stack keep their place: A, B plus
// B, C gives A, B, C. Popup lists, in contrast, are replaced.
void UIModel::AddOpenedUINames(const Names& names, const PopupNames& popups) {
    for (Name n : names)
        if (std::find(FullScreenUINames.begin(), FullScreenUINames.end(), n) == FullScreenUINames.end())
            FullScreenUINames.push_back(n);
    for (const auto& [n, list] : popups) PopupUINames[n] = list;
}

// Returns the screen's own camera, cloning the UI3D camera on the first request. The render
// texture arrives through a callback, so the returned camera may not have its target yet.
engine::Camera* UIModel::GetUI3DActorCamera(UIDefine::Name name) {
    UIConfig* config = Config();
    UIConfig::UIData* row = config ? config->Find(name) : nullptr;
    if (!row) {
        LogManager::LogError("没有配置", UINameText(name));
        return nullptr;
    }
    // The second test rejects an entry whose camera has been destroyed, so a new one is made in
    // its place.
    if (auto it = UI3DActorCameras.find(name); it != UI3DActorCameras.end() && it->second) return it->second.Get();
    engine::Camera* source = UI3DCamera.Get();
    engine::Camera* camera = nullptr;
    if (source) {
        engine::Transform* from = source->GetTransform();
        // Each screen's camera sits at its own height, so that one does not film another's actors.
        // With a distance of 50, the screen with value 3 is placed 150 above the template.
        const engine::Vector3 position =
            from->Position() + engine::Vector3::up() * (static_cast<float>(name) * UI3DActorCameraDistance);
        engine::SceneObject* copy = engine::SceneObject::Instantiate(source->GetSceneObject(), position, from->Rotation());
        camera = copy ? copy->GetComponent<engine::Camera>() : nullptr;
        if (copy && !camera) engine::Object::DestroyImmediate(copy);
    }
    if (!camera) {
        LogManager::LogError("不能创建UI3DActor的摄像机", UINameText(name));
        return nullptr;
    }
    engine::SceneObject* go = camera->GetSceneObject();
    go->SetName(go->Name() + UINameText(name));
    UI3DActorCameras[name] = camera;
    camera->fieldOfView = static_cast<float>(row->UI3DCameraFieldOfView());
    go->SetActive(true);
    const std::string path = PathUtils::UI3DActorRenderTextureResourcePath();
    // The texture may arrive after the camera was removed; the reference then reads as null and
    // the callback stops.
    engine::Ref<engine::Camera> target(camera);
    RRenderTextureLoader::Load(path, [this, name, path, target](bool isOk, std::shared_ptr<engine::RenderTexture> texture) {
        if (!isOk || !texture) {
            LogManager::LogError("无法加载", path);
            return;
        }
        engine::Camera* drawing = target.Get();
        if (!drawing) return;
        // A texture of its own, so that two screens never draw into one.
        drawing->targetTexture =
            std::make_shared<engine::RenderTexture>(texture->Name(), texture->Width(), texture->Height(), texture->Depth());
        // The light path comes from the view, so the light is loaded only if the screen is active
        // when the texture arrives.
        if (UIView* view = GetActiveUI(name)) {
            RInstancePrefabLoader::Load(view->GetLightPath(), true, drawing->GetTransform(), nullptr, false);
        } else {
            LogManager::Log(UINameText(name), " don`t actiove!");
        }
    });
    return camera;
}

// Detaches the texture before destroying the camera object, then drops the entry so that the next
// request clones a new one. An unknown name is ignored.
void UIModel::RemoveUI3DActorCamera(UIDefine::Name name) {
    auto it = UI3DActorCameras.find(name);
    if (it == UI3DActorCameras.end()) return;
    if (engine::Camera* camera = it->second.Get()) {
        camera->targetTexture = nullptr;
        SceneObjectHelper::Destroy(camera->GetSceneObject());
    }
    UI3DActorCameras.erase(it);
}
