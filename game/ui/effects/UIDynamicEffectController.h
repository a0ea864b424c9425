#pragma once
// The controllers of UI dynamic effects: one per request of UIDynamicEffectManager. A
// controller waits for its spawned view (the effect object's TweenGroup), plays it on request
// after the row's delay, calls the end action the row's logic time after the play starts, and
// parents the view. Its delayed actions are filed under a timer group of its own from
// creation, so destroying it cancels every one; a destroyed controller plays nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/data/UIConfigs.h"
#include "game/ui/effects/UIDynamicEffectName.h"
#include "game/ui/tween/TweenGroup.h"

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

class IUIDynamicEffectController;

// The play's extra arguments; what they mean belongs to the controller kind (the moving kinds
// read transforms at items 0 and 1).
using UIDynamicEffectModeParams = std::vector<engine::Ref<engine::Object>>;
using UIDynamicEffectAction = std::function<void(engine::SceneObject* view)>;
using UIDynamicEffectDestroyEvent = std::function<void(IUIDynamicEffectController* controller)>;

class IUIDynamicEffectController {
public:
    virtual ~IUIDynamicEffectController() = default;
    virtual const UIDynamicEffectControllerData& ControllerData() const = 0;
    virtual UIDynamicEffectName Name() const = 0;
    virtual TweenGroup* View() const = 0;
    virtual bool Active() const = 0;
    virtual IUIDynamicEffectController* PlayDefault(const UIDynamicEffectModeParams& modeParams = {}) = 0;
    virtual IUIDynamicEffectController* PlayWithEnd(UIDynamicEffectAction playEndAction,
                                                    const UIDynamicEffectModeParams& modeParams = {}) = 0;
    virtual IUIDynamicEffectController* Play(UIDynamicEffectAction playStartAction, UIDynamicEffectAction playEndAction,
                                             const UIDynamicEffectModeParams& modeParams = {}) = 0;
    virtual IUIDynamicEffectController* Play(UIDynamicEffectAction initAction, UIDynamicEffectAction playStartAction,
                                             UIDynamicEffectAction playEndAction,
                                             const UIDynamicEffectModeParams& modeParams) = 0;
    virtual void Destroy() = 0;
    virtual IUIDynamicEffectController* SetParentSilent(engine::Transform* parent) = 0;
    virtual IUIDynamicEffectController* SetParentToCanvas() = 0;
    virtual IUIDynamicEffectController* SetParentToUIView(engine::Canvas* canvas) = 0;
    virtual std::string ToString() const = 0;
};

class UIDynamicEffectController : public IUIDynamicEffectController,
                                  public std::enable_shared_from_this<UIDynamicEffectController> {
public:
    UIDynamicEffectController(const UIDynamicEffectControllerData& data, UIDynamicEffectName name, TweenGroup* view,
                              UIDynamicEffectDestroyEvent destroyEvent);

    const UIDynamicEffectControllerData& ControllerData() const override { return _controllerData; }
    UIDynamicEffectName Name() const override { return _name; }
    TweenGroup* View() const override { return _view.Get(); }
    bool Active() const override { return _active; }
    bool IsLoadComplete() const { return _isLoadComplete; }
    bool IsFirstPlay() const { return _isFirstPlay; }

    IUIDynamicEffectController* PlayDefault(const UIDynamicEffectModeParams& modeParams = {}) override;
    IUIDynamicEffectController* PlayWithEnd(UIDynamicEffectAction playEndAction,
                                            const UIDynamicEffectModeParams& modeParams = {}) override;
    IUIDynamicEffectController* Play(UIDynamicEffectAction playStartAction, UIDynamicEffectAction playEndAction,
                                     const UIDynamicEffectModeParams& modeParams = {}) override;
    IUIDynamicEffectController* Play(UIDynamicEffectAction initAction, UIDynamicEffectAction playStartAction,
                                     UIDynamicEffectAction playEndAction, const UIDynamicEffectModeParams& modeParams) override;
    void Destroy() override;
    IUIDynamicEffectController* SetParentSilent(engine::Transform* parent) override;
    IUIDynamicEffectController* SetParentToCanvas() override;
    IUIDynamicEffectController* SetParentToUIView(engine::Canvas* canvas) override;
    // The view's text (object name and instance id); empty while there is no view.
    std::string ToString() const override;

    // Prepares the view's tweens for the coming play; nothing here.
    virtual void SetPlayParam(const UIDynamicEffectModeParams& modeParams);

    // The spawn's end: the view arrived (or none when the spawn failed).
    void OnLoaded(TweenGroup* view);
    // The timer group of this controller's delayed actions.
    const std::string& TimerGroup() const { return _timerGroup; }

protected:
    engine::SceneObject* ViewObject() const;

private:
    void PrivatePlay(UIDynamicEffectAction playStartAction, UIDynamicEffectAction playEndAction,
                     UIDynamicEffectModeParams modeParams);

    UIDynamicEffectControllerData _controllerData;
    UIDynamicEffectName _name;
    engine::Ref<TweenGroup> _view;
    bool _isLoadComplete = false;
    bool _isFirstPlay = false;
    bool _isHavingPlay = false;
    UIDynamicEffectDestroyEvent _onDestroyEvent;
    bool _active = true;
    std::string _timerGroup;
};

class UIDynamicEffectControllerDefault : public UIDynamicEffectController {
public:
    using UIDynamicEffectController::UIDynamicEffectController;
};

// Makes the controller of a row's kind.
class UIDynamicEffectControllerFactory {
public:
    using NewDelegate = std::function<std::shared_ptr<UIDynamicEffectController>(
        const UIDynamicEffectControllerData&, UIDynamicEffectName, TweenGroup*, UIDynamicEffectDestroyEvent)>;
    // Null (logged) for a kind without an entry, -1 included.
    static std::shared_ptr<UIDynamicEffectController> New(const UIDynamicEffectControllerData& data, UIDynamicEffectName name,
                                                          TweenGroup* view, UIDynamicEffectDestroyEvent destroyEvent);
};
