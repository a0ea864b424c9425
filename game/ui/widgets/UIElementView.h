/*
 * Gives screens a base view around a transform, an interface with the questions a list asks, and
 * three list views that combine the two. A screen derives from a list view and overrides the
 * prefab path, the count and the element hooks. OnRegister fills the list reference, the view's
 * init call passes those hooks to the list, and the list calls back as it creates and destroys
 * elements. The base's _life token ties these callbacks to the view's lifetime.
 */
#pragma once
// Element views: plain parts of a screen made by the child-widget injection, and the list
// element views through which a screen drives a scroll list by overriding a few operations.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/scroll/UIMapScrollViewContent.h"
#include "game/ui/scroll/UIMultiSmartScrollViewContent.h"
#include "game/ui/scroll/UIToggleScrollViewContent.h"

class UIElementView : public IUIElementView {
public:
    // The click delegate is only stored here and handed out by OnClickDelegate; this class never
    // calls it.
    UIElementView(engine::Transform* elementViewTransform, PointerDelegate onClickDelegate);
    engine::Transform* Transform() const override { return _transform.Get(); }
    engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    const PointerDelegate& OnClickDelegate() const override { return _onClickDelegate; }
    void OnRegister() override {}

    static void InjectFields(AutoUIInjectTable<UIElementView>&) {}

protected:
    engine::Ref<engine::Transform> _transform;
    // The same object as _transform, or null when that is not a RectTransform.
    engine::Ref<engine::RectTransform> _rectTransform;
    PointerDelegate _onClickDelegate;
    // Lists call back through this, so a view that went first is not called.
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
    // Wraps a callback so that it runs only while the view exists. The result of f is dropped, so
    // a callback that must return a value needs its own check of _life. Arguments are taken by
    // value.
    template <class F>
    auto WhileAlive(F f) {
        // A weak pointer is captured because a shared one would keep the token alive and defeat
        // the test.
        return [life = std::weak_ptr<const int>(_life), f = std::move(f)](auto... a) {
            if (!life.expired()) f(a...);
        };
    }
};

// The defaults describe an empty list: no prefab path, no elements, nothing to do for a new one.
// Only the wait has to be supplied.
class IUIContentElementView {
public:
    virtual ~IUIContentElementView() = default;
    virtual std::string GetElementPrefabResourcePath() { return {}; }
    virtual int ElementCount() { return 0; }
    virtual void OnInitializeElement(engine::SceneObject*, int) {}
    virtual engine::Routine WaitForFinishInitializeElementAsync() = 0;
};

class UIScrollElementView : public UIElementView, public IUIContentElementView {
public:
    using UIElementView::UIElementView;
    // Empty until OnRegister finds a list, and still empty if there is none; test it before direct
    // use.
    engine::Ref<UIScrollViewContent> UIWrapContent;

    void OnRegister() override;
    engine::Routine WaitForFinishInitializeElementAsync() override;
    // Counterpart of OnInitializeElement; release here what was set up for the element there.
    virtual void OnDestroyElement(engine::SceneObject*, int) {}

    void InitUIWrapContent(std::function<void()> setUpdateContentSize, bool isNeedDestroyWhenDespawn);
    void AddUIWrapContent(int addDataCount);
    void Reset();
    void RefreshAll();
    void Refresh(int dataIndex);
    UIContentElement* GetByDataIndex(int dataIndex) const;
    void DestroyAll();
    void SetScrollbarValue(float value, float changeTime = 0);
    float GetScrollbarValue();

protected:
    // Takes the list by value so that the routine does not depend on the view.
    static engine::Routine WaitFor(engine::Ref<UIScrollViewContent> list, bool waitedFrame);
};

// Its Init has to be used in place of InitUIWrapContent alone, since it also sets the selection
// mode and the callbacks.
class UIScrollToggleElementView : public UIScrollElementView {
public:
    using UIScrollElementView::UIScrollElementView;
    // None in single-selection mode.
    std::optional<std::set<int>> MultiSelected;

    UIToggleScrollViewContent* UIToggleWrapContent() const;
    int SingleSelectedIndex() const;

    // dataIndexs is copied during the call and may be null for an empty start. It and
    // maxMultiToggleCount count only when isSingleToggle is false, while the two single-selection
    // arguments go to the list.
    void Init(std::function<void()> onSelectedChanged, bool isSingleToggle, int defaultSingleSelectedIndex,
              bool singleIsCanAllNoSelect, std::function<bool(int, bool)> surePreFunc, int maxMultiToggleCount,
              const std::vector<int>* dataIndexs, bool isNeedDestroyWhenDespawn);
    // Goes through the range check and surePreFunc before it reaches SetElementToggle, which
    // applies the change without them.
    void OnSetElementToggle(int dataIndex, bool isToggle);
    void SetElementToggle(int dataIndex, bool isToggle);
    bool OnGetElementToggle(int dataIndex);

protected:
    std::function<void()> _onSelectedChanged;
    // Receives the index and the state before the press; returning false cancels the change. Empty
    // means no veto.
    std::function<bool(int, bool)> _surePreFunc;
    int _maxMultiToggleCount = 0;
};

class UIScrollMapElementView : public UIElementView, public IUIContentElementView {
public:
    using UIElementView::UIElementView;
    engine::Ref<UIMapScrollViewContent> UIMapWrapContent;

    void OnRegister() override;
    engine::Routine WaitForFinishInitializeElementAsync() override;
    virtual void OnDestroyElement(engine::SceneObject*, int) {}
    // Answers the list's index callback. The default gives 0 for every index, so a list that needs
    // distinct values needs an override.
    virtual int GetElementIndexFunc(int) { return 0; }

    void InitUIWrapContent(std::function<void()> setUpdateContentSize);
    void OnValueChangedAddListener(engine::Event<engine::Vector2>::Handler onValueChanged);
    void SetScrollbarValue(float x, float y, float changeTime = 0);
    engine::Vector2 GetScrollbarValue();
};

class UIScrollMultiElementView : public UIElementView, public IUIContentElementView {
public:
    using UIElementView::UIElementView;
    engine::Ref<UIMultiSmartScrollViewContent> UiMultiWrapContent;

    void OnRegister() override;
    engine::Routine WaitForFinishInitializeElementAsync() override;
    virtual void OnDestroyElement(engine::SceneObject*, int) {}
    virtual int GetElementIndexFunc(int) { return 0; }

    // isReinit is passed straight on to the list's own Init.
    void InitUIWrapContent(std::function<void()> setUpdateContentSize, bool isReinit);
    void AddUIWrapContent(int addDataCount);
    void Reset();
    void RefreshAll();
    void Refresh(int dataIndex);
    UIContentElement* GetByDataIndex(int dataIndex) const;
    void SetScrollbarValue(float value, float changeTime = 0);
    float GetScrollbarValue();
};
