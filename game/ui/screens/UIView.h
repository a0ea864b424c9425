#pragma once
// The bases of every screen view: show and hide (canvas, input, tweens, auto-hide), the hooks
// in their fixed order, the show parameters, the per-frame tick and the return to the view
// cache of the screen manager when hidden.
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/frame/context/TickSignal.h"
#include "game/frame/context/ViewBase.h"
#include "game/core/TransformHelper.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/SortingLayerType.h"
#include "game/ui/UILoadState.h"
#include "game/ui/tween/TweenBase.h"
#include "game/ui/tween/TweenGroup.h"
#include "game/ui/tween/UIActorGroupType.h"
#include "platform/context/Signal.h"

class EventTriggerListener;
class IUIDynamicEffectController;
class UI3DActorController;

namespace engine {
class RawImage;
class RenderTexture;
}  // namespace engine

// Carries the clicked widget's pointer listener from the view to its mediator.
class ClickSignal : public context::Signal<EventTriggerListener*> {};

class UIViewBase : public ViewBase {};
class UIElementViewBase : public UIViewBase {};

// The member name of a screen, or its number when it names none.
inline std::string UINameText(UIDefine::Name name) {
    const std::string* text = EnumTableOf<UIDefine::Name>().NameOf(name);
    return text ? *text : std::to_string(static_cast<int>(name));
}

class EngineEx {
public:
    // Touches the object only when its own flag differs.
    static void MySetActive(engine::SceneObject* go, bool active);
};

class UIView : public UIViewBase, public IAutoInjectUI, public IDestroyUI {
public:
    // The parameters of one show.
    class ShowParam {
    public:
        ShowParam() = default;
        explicit ShowParam(const std::vector<std::any>* params) {
            if (params) _params = *params;
        }
        template <class T>
        T GetParam(int index, T defaultValue) const {
            if (index < 0 || index >= ParamCount()) return defaultValue;
            const std::any& entry = _params[index];
            if constexpr (std::is_pointer_v<T>) {
                if (!entry.has_value()) return nullptr;
            }
            // A wrong type is the caller's error and reaches it.
            return std::any_cast<T>(entry);
        }
        template <class T>
        void SetParam(int index, const T& value) {
            if (index < 0) return;
            if (index >= ParamCount()) _params.resize(index + 1, std::any(value));
            _params[index] = value;
        }
        template <class T>
        bool IsTargetType(int index) const {
            return index >= 0 && index < ParamCount() && _params[index].type() == typeid(T);
        }
        int ParamCount() const { return static_cast<int>(_params.size()); }

    private:
        std::vector<std::any> _params;
    };

    struct UIActorGroupList {
        std::vector<engine::Ref<TweenGroup>> UIActorGroups;
        void Clear() { UIActorGroups.clear(); }
    };

    std::shared_ptr<::UILoadState> UILoadState;
    UIConfig::UIData* UIData = nullptr;
    UIDefine::Name UIName = static_cast<UIDefine::Name>(-1);
    bool IsActive = false;
    ::SortingLayerType SortingLayerType = ::SortingLayerType::Default;
    std::vector<UIActorGroupList> UIActorGroups;
    ShowParam ShowParams;
    bool IsBackOpen = false;
    ClickSignal OnClickSignal;
    TickSignal OnTickSignal;

    engine::Transform* Transform() const override;
    engine::RectTransform* RectTransform() const override;
    void OnClick(engine::SceneObject* go, engine::PointerEventData* eventData) override;

    engine::Canvas* Canvas() const { return _canvas.Get(); }
    // Re-parents the view under the canvas when its parent differs.
    void SetCanvas(engine::Canvas* canvas);
    bool IsBlocksRaycasts();
    void SetIsBlocksRaycasts(bool blocks);
    void SetIsVisible(bool visible);
    ShowParam& StateKeepParam() const;

    virtual bool IsShowCurrencyItems() const { return true; }
    virtual void StartView();
    virtual void InitAfterShow();
    virtual void AfterInitAfterShow() {}
    virtual void UpdateView(float deltaSeconds) { (void)deltaSeconds; }
    virtual void OnHide();

    // The screen's 3D actor while it has one; it ends when the screen hides.
    std::shared_ptr<UI3DActorController> ActorController;
    // A beginner-guide effect over the screen (the game's guides are screens of their own, so
    // nothing sets one); destroyed when the screen hides.
    std::shared_ptr<IUIDynamicEffectController> BeginnerGuideView;

    // The raw image that shows the screen's 3D actor; screens with an actor override it.
    virtual engine::RawImage* GetActorShow();
    // The light put under the screen's 3D-actor camera.
    virtual std::string GetLightPath() const;
    // What that camera draws into; null without a camera or before its texture is loaded.
    std::shared_ptr<engine::RenderTexture> UI3DRenderTexture() const;
    virtual bool NeedShowCurrencyTiaoInUIView() const { return true; }
    // Replaces the screen's actor by a model of the template, stood with the pose under the
    // screen's 3D-actor camera; the raw image shows it once the model is made. Start it on the
    // view: it ends with the view.
    engine::Routine ShowUI3DActorAsync(TransformHelper::TransformData transformData, std::string prefabResourcePath);

    void Show(bool isPlayTween, const std::vector<std::any>* showParams = nullptr, bool isBackOpen = false);
    void Hide(bool isPlayTween, std::function<void()> completeAction = {});
    void DestroyUI() override;
    void RecycleUIView();
    static bool CanBackOpenTo(UIDefine::Name name);

    void StopPerformUIActorGroup(UIActorGroupType type);
    void PerformUIActorGroup(UIActorGroupType type, bool isReverse);
    float GetUIActorGroupTime(UIActorGroupType type) const;

    bool IsViewStartedEver() const { return _isViewStartedEver; }

    // The hooks of the first show run once the view is injected (its module bases included),
    // before its mediator registers.
    void PostConstruct() override;

protected:
    void Start() override;

private:
    void ShowUI3DActor();
    // Destroys the screen's actor at once, through the registry.
    void DestroyUI3DActor();
    std::string DelayCloseGroup() const;
    bool IsPopUp() const;
    void CollectTweens();

    engine::Ref<engine::Canvas> _canvas;
    mutable engine::Ref<engine::RectTransform> _rectTransform;
    std::vector<engine::Ref<UIShowTween>> _uiShowTweens;
    std::vector<engine::Ref<UIHideTween>> _uiHideTweens;
    bool _tweensFound = false;
    bool _isViewStartedEver = false;
    // Counted in the opened popups while shown: a second show without a hide counts nothing.
    bool _isCountedAsOpenedWindow = false;
};
