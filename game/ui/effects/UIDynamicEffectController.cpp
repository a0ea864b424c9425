/*
 * Plays one effect view on behalf of a caller who may ask before the view has loaded. The Play
 * overloads lead to PrivatePlay, directly or after the configured delay, and its routine waits
 * frame by frame until OnLoaded has delivered the view. Delayed callbacks share the controller's
 * timer group and hold weak references, so Destroy can cancel them and they do not keep the
 * controller alive. Waiting routines hold a shared pointer instead and check Active once loading
 * ends. The factory at the end picks the concrete controller from the configured type.
 */
#include "game/ui/effects/UIDynamicEffectController.h"

#include <exception>
#include <map>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TransformHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/ui/effects/SetOrderInLayerComponent.h"
#include "game/ui/effects/UIDynamicEffectControllers.h"
#include "game/ui/screens/UIModel.h"

namespace {

std::string NameText(UIDynamicEffectName name) {
    // A value without an entry in the enum table is shown as its number, so log lines still
    // identify it.
    const std::string* member = EnumTableOf<UIDynamicEffectName>().NameOf(name);
    return member ? *member : std::to_string(static_cast<std::int32_t>(name));
}

UIDynamicEffectData* FindRow(UIDynamicEffectName name) {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // Null covers both a configuration that is not available and a name without a row; callers
    // report the two alike.
    if (!configs || !configs->UIDynamicEffectConfig) return nullptr;
    return configs->UIDynamicEffectConfig->Find(name);
}

// Each controller's own timer group, unique for the run.
std::string NextTimerGroup() {
    // The counter lives as long as the process, so destroying one controller cannot stop the
    // timers of a later one.
    static long long serial = 0;
    return "UIDynamicEffectController" + std::to_string(++serial);
}

engine::Routine WaitThenInit(std::shared_ptr<UIDynamicEffectController> self, UIDynamicEffectAction initAction) {
    while (!self->IsLoadComplete()) co_await engine::NextFrame{};
    // Destroy may have run while the routine was waiting, so the active flag is tested after the
    // wait and before the view is touched.
    if (!self->Active()) co_return;
    if (TweenGroup* view = self->View()) initAction(view->GetSceneObject());
}

}  // namespace

UIDynamicEffectController::UIDynamicEffectController(const UIDynamicEffectControllerData& data, UIDynamicEffectName name,
                                                     TweenGroup* view, UIDynamicEffectDestroyEvent destroyEvent)
    : _controllerData(data), _name(name), _view(view), _onDestroyEvent(std::move(destroyEvent)), _timerGroup(NextTimerGroup()) {}

engine::SceneObject* UIDynamicEffectController::ViewObject() const {
    TweenGroup* view = View();
    return view ? view->GetSceneObject() : nullptr;
}

void UIDynamicEffectController::OnLoaded(TweenGroup* view) {
    // The view is stored before the flag is raised, because the waiting routines read it as soon
    // as they see loading complete. A null view also counts as complete, and PlayRoutine then logs
    // it.
    _view = view;
    _isLoadComplete = true;
}

IUIDynamicEffectController* UIDynamicEffectController::PlayDefault(const UIDynamicEffectModeParams&) {
    // Whatever mode parameters are passed in, the default play uses empty ones.
    return Play(nullptr, nullptr, {});
}

IUIDynamicEffectController* UIDynamicEffectController::PlayWithEnd(UIDynamicEffectAction playEndAction,
                                                                   const UIDynamicEffectModeParams& modeParams) {
    return Play(nullptr, std::move(playEndAction), modeParams);
}

IUIDynamicEffectController* UIDynamicEffectController::Play(UIDynamicEffectAction playStartAction,
                                                            UIDynamicEffectAction playEndAction,
                                                            const UIDynamicEffectModeParams& modeParams) {
    // A delay of zero or less skips the timer, so PrivatePlay is entered before this call returns.
    if (_controllerData.DelayTime <= 0) {
        PrivatePlay(std::move(playStartAction), std::move(playEndAction), modeParams);
        return this;
    }
    TaskQueueManager* timers = ManagerMediator::TaskQueueManager();
    // A delayed play depends on the timer manager; without it nothing is played, though the
    // controller is still returned for chaining.
    if (!timers) return this;
    std::weak_ptr<UIDynamicEffectController> weak = weak_from_this();
    timers->DelayAction(
        [weak, playStartAction = std::move(playStartAction), playEndAction = std::move(playEndAction), modeParams] {
            // Destroy normally cancels this call through the group; the lock and the active test
            // cover a controller that is gone or inactive by the time it fires.
            if (auto self = weak.lock(); self && self->Active()) self->PrivatePlay(playStartAction, playEndAction, modeParams);
        },
        _controllerData.DelayTime, _timerGroup);
    return this;
}

IUIDynamicEffectController* UIDynamicEffectController::Play(UIDynamicEffectAction initAction,
                                                            UIDynamicEffectAction playStartAction,
                                                            UIDynamicEffectAction playEndAction,
                                                            const UIDynamicEffectModeParams& modeParams) {
    // Initialisation waits for loading alone, not for DelayTime, so initAction can run while a
    // delayed play is still counting down. The controller must be owned by a shared_ptr here, or
    // shared_from_this throws.
    if (initAction) ContextEntranceUtils::StaticStartRoutine(WaitThenInit(shared_from_this(), std::move(initAction)));
    return Play(std::move(playStartAction), std::move(playEndAction), modeParams);
}

namespace {

// Arguments are taken by value because the routine can be suspended long after its caller has
// returned. The shared pointer keeps the controller alive through the wait, and afterPlay lets
// this free function update the controller's private flags.
engine::Routine PlayRoutine(std::shared_ptr<UIDynamicEffectController> self, UIDynamicEffectAction playStartAction,
                            UIDynamicEffectAction playEndAction, UIDynamicEffectModeParams modeParams,
                            std::function<void()> afterPlay) {
    while (!self->IsLoadComplete()) co_await engine::NextFrame{};
    if (!self->Active()) co_return;
    TweenGroup* view = self->View();
    if (!view) {
        LogManager::LogError("NULL == View", NameText(self->Name()));
        co_return;
    }
    engine::SceneObject* go = view->GetSceneObject();
    // The object is activated and given its parameters before the start action runs, so that
    // action receives an active, configured object. The tweens start only afterwards.
    SceneObjectHelper::SetActiveSilent(go, true);
    view->UIDynamicEffectName = NameText(self->Name());
    self->SetPlayParam(modeParams);
    if (playStartAction) playStartAction(go);
    afterPlay();
    view->Play(false);
    // A sorting component on the parent applies its order to its children, so it is run again now
    // that this view is among them.
    if (engine::Transform* parent = view->GetTransform()->Parent())
        if (auto* order = parent->GetSceneObject()->GetComponent<SetOrderInLayerComponent>()) order->AutoSet();
    if (!playEndAction) co_return;
    // The end action follows the configured LogicTime, not the actual end of the tweens. With the
    // view loaded, a DelayTime of 1 and a LogicTime of 2 put it 3 after the request; a LogicTime
    // of zero or less runs it straight after the start.
    if (self->ControllerData().LogicTime <= 0) {
        playEndAction(go);
        co_return;
    }
    if (TaskQueueManager* timers = ManagerMediator::TaskQueueManager()) {
        std::weak_ptr<UIDynamicEffectController> weak = self;
        // The scene object is tracked separately from the controller, since either can go away
        // before the timer fires. The end action runs only if both are still there.
        engine::Ref<engine::SceneObject> target(go);
        timers->DelayAction(
            [weak, target, playEndAction] {
                auto alive = weak.lock();
                if (alive && alive->Active() && target) playEndAction(target.Get());
            },
            self->ControllerData().LogicTime, self->TimerGroup());
    }
}

}  // namespace

void UIDynamicEffectController::PrivatePlay(UIDynamicEffectAction playStartAction, UIDynamicEffectAction playEndAction,
                                            UIDynamicEffectModeParams modeParams) {
    try {
        // If no shared_ptr owns the controller, shared_from_this throws std::bad_weak_ptr, which
        // the handler below logs instead of passing on to the caller.
        auto self = shared_from_this();
        ContextEntranceUtils::StaticStartRoutine(PlayRoutine(self, std::move(playStartAction), std::move(playEndAction),
                                                             std::move(modeParams), [self] {
                                                                 // The old flag is read before it is set: the first
                                                                 // play gives _isFirstPlay true, and the second and
                                                                 // later ones give false. This happens just before
                                                                 // the view starts playing.
                                                                 self->_isFirstPlay = !self->_isHavingPlay;
                                                                 self->_isHavingPlay = true;
                                                             }));
    } catch (const std::exception& e) {
        LogManager::LogException(NameText(_name), "动效报错啦, ", e.what());
    }
}

// Mode parameters have no effect in this implementation; PlayRoutine calls it before the start
// action on each play.
void UIDynamicEffectController::SetPlayParam(const UIDynamicEffectModeParams&) {}

void UIDynamicEffectController::Destroy() {
    // Timers are stopped first so that no delayed play or end action follows. The destroy event
    // then runs while the controller still counts as active, and clearing the flag last makes
    // routines still waiting for the view give up.
    if (TaskQueueManager* timers = ManagerMediator::TaskQueueManager()) timers->StopGroup(_timerGroup);
    if (_onDestroyEvent) _onDestroyEvent(this);
    _active = false;
}

IUIDynamicEffectController* UIDynamicEffectController::SetParentSilent(engine::Transform* parent) {
    // Before the view is loaded there is nothing to move, and the parent is not remembered for
    // later.
    if (engine::SceneObject* go = ViewObject()) TransformHelper::SetParentSilent(go->GetTransform(), parent, true);
    return this;
}

IUIDynamicEffectController* UIDynamicEffectController::SetParentToCanvas() {
    // The row supplies the sorting layer, which in turn selects the canvas. A missing row or
    // canvas returns null, so a chained call needs a check first.
    UIDynamicEffectData* row = FindRow(_name);
    if (!row) {
        LogManager::LogError("Invalid database");
        return nullptr;
    }
    engine::Canvas* canvas = UIModel::Instance()->GetCanvas(row->SortingLayerType());
    if (!canvas) {
        LogManager::LogError("Invalid parent");
        return nullptr;
    }
    engine::SceneObject* go = ViewObject();
    // A view that has not arrived is not an error: the controller is returned, but the parent,
    // position and scale are left unset.
    if (!go) return this;
    engine::Transform* t = go->GetTransform();
    TransformHelper::SetParentSilent(t, canvas->GetTransform(), true);
    // Depth is flattened after the parent change, because the new parent affects it. UI transforms
    // clear the anchored z, others the world z; x and y are kept.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
        engine::Vector3 p = rect->AnchoredPosition3D();
        rect->SetAnchoredPosition3D({p.x, p.y, 0});
    } else {
        engine::Vector3 p = t->Position();
        t->SetPosition({p.x, p.y, 0});
    }
    t->SetLocalScale(engine::Vector3::one());
    return this;
}

IUIDynamicEffectController* UIDynamicEffectController::SetParentToUIView(engine::Canvas* canvas) {
    // The row is only required to exist here, since the caller supplies the canvas and no layer is
    // looked up.
    if (!FindRow(_name)) {
        LogManager::LogError("Invalid database");
        return nullptr;
    }
    // The canvas is tested with IsLive, not just for null, before its transform is used as the
    // parent.
    if (!engine::IsLive(canvas)) {
        LogManager::LogError("Invalid parent");
        return nullptr;
    }
    if (engine::SceneObject* go = ViewObject()) {
        TransformHelper::SetParentSilent(go->GetTransform(), canvas->GetTransform(), true);
        go->GetTransform()->SetLocalScale(engine::Vector3::one());
    }
    return this;
}

std::string UIDynamicEffectController::ToString() const {
    TweenGroup* view = View();
    return view ? view->ToString() : std::string();
}

std::shared_ptr<UIDynamicEffectController> UIDynamicEffectControllerFactory::New(const UIDynamicEffectControllerData& data,
                                                                                 UIDynamicEffectName name, TweenGroup* view,
                                                                                 UIDynamicEffectDestroyEvent destroyEvent) {
    using Type = UIDynamicEffectControllerType;
    // The table is built on the first call and reused afterwards. A new controller type needs an
    // entry here, or New logs the type and returns null.
    static const std::map<Type, NewDelegate> table = {
        {Type::Default, [](auto& d, auto n, auto* v, auto e) { return std::make_shared<UIDynamicEffectControllerDefault>(d, n, v, e); }},
        {Type::Move2To2D, [](auto& d, auto n, auto* v, auto e) { return std::make_shared<UIDynamicEffectControllerMove2To2D>(d, n, v, e); }},
        {Type::Move2To3D, [](auto& d, auto n, auto* v, auto e) { return std::make_shared<UIDynamicEffectControllerMove2To3D>(d, n, v, e); }},
        {Type::Move3To2D, [](auto& d, auto n, auto* v, auto e) { return std::make_shared<UIDynamicEffectControllerMove3To2D>(d, n, v, e); }},
        {Type::Move3To3D, [](auto& d, auto n, auto* v, auto e) { return std::make_shared<UIDynamicEffectControllerMove3To3D>(d, n, v, e); }},
        {Type::MoveAndRotate3To3D,
         [](auto& d, auto n, auto* v, auto e) { return std::make_shared<UIDynamicEffectControllerMoveAndRotate3To3>(d, n, v, e); }},
        {Type::MoveLineRenderMove2To2,
         [](auto& d, auto n, auto* v, auto e) { return std::make_shared<UIDynamicEffectControllerLineRenderMove2To2D>(d, n, v, e); }},
    };
    auto it = table.find(data.ControllerType());
    if (it == table.end()) {
        LogManager::LogError("Doesn't register in UIDynamicEffectControllerFactory: ", static_cast<int>(data.ControllerType()));
        return nullptr;
    }
    // The destroy event is moved only once a constructor has been found; the view may still be
    // null here and be supplied later through OnLoaded.
    return it->second(data, name, view, std::move(destroyEvent));
}
