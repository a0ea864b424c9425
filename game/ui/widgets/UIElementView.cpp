/*
 * Connects list views to the scroll list found under their transform and lets a screen drive that
 * list through them. OnRegister has to run first: it looks the list up, and until then the calls
 * here do nothing or return a default such as null or 0. InitUIWrapContent then hands the list a
 * prefab path, an element count and callbacks that lead back into the view's overridable methods.
 * The toggle view adds selection on top, kept in its own set for multi-selection and in the list
 * itself for single selection.
 */
#include "game/ui/widgets/UIElementView.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"

// The cast leaves _rectTransform null when the transform is of another kind, so RectTransform()
// can return null while Transform() does not.
UIElementView::UIElementView(engine::Transform* elementViewTransform, PointerDelegate onClickDelegate)
    : _transform(elementViewTransform),
      _rectTransform(dynamic_cast<engine::RectTransform*>(elementViewTransform)),
      _onClickDelegate(std::move(onClickDelegate)) {}

namespace {
template <class L>
L* FindList(engine::Transform* t, bool includeInactive) {
    // A view without a transform simply ends up with no list, which the later calls accept.
    if (!t) return nullptr;
    return t->GetSceneObject()->GetComponentInChildren<L>(includeInactive);
}
}  // namespace

// ---- UIScrollElementView ----

void UIScrollElementView::OnRegister() { UIWrapContent = FindList<UIScrollViewContent>(Transform(), false); }

// The path and the count are read once, here. A data source that grows later has to report it
// through AddUIWrapContent or another Init.
void UIScrollElementView::InitUIWrapContent(std::function<void()> setUpdateContentSize, bool isNeedDestroyWhenDespawn) {
    UIScrollViewContent* list = UIWrapContent.Get();
    if (!list) return;
    // The element callbacks capture a bare this, so they go through WhileAlive: a list that
    // outlives the view then calls nothing. setUpdateContentSize is passed on without that guard,
    // so its captures are the caller's to keep valid.
    list->Init(
        GetElementPrefabResourcePath(), ElementCount(),
        WhileAlive([this](engine::SceneObject* go, int i) { OnInitializeElement(go, i); }),
        WhileAlive([this](engine::SceneObject* go, int i) { OnDestroyElement(go, i); }), std::move(setUpdateContentSize), {},
        isNeedDestroyWhenDespawn, {}, false);
}

void UIScrollElementView::AddUIWrapContent(int addDataCount) {
    // AddElements is called on UISmartScrollViewContent alone; with another kind of list, or none,
    // the call has no effect.
    if (auto* grid = dynamic_cast<UISmartScrollViewContent*>(UIWrapContent.Get())) grid->AddElements(addDataCount);
}
void UIScrollElementView::Reset() {
    if (UIWrapContent) UIWrapContent->Reset();
}
void UIScrollElementView::RefreshAll() {
    if (UIWrapContent) UIWrapContent->RefreshAll();
}
void UIScrollElementView::Refresh(int dataIndex) {
    if (UIWrapContent) UIWrapContent->Refresh(dataIndex);
}
UIContentElement* UIScrollElementView::GetByDataIndex(int dataIndex) const {
    return UIWrapContent ? UIWrapContent->GetByDataIndex(dataIndex) : nullptr;
}
void UIScrollElementView::DestroyAll() {
    if (UIWrapContent) UIWrapContent->OnDestroyAllElements();
}
void UIScrollElementView::SetScrollbarValue(float value, float changeTime) {
    if (UIWrapContent) UIWrapContent->SetScrollbarValue(value, changeTime);
}
// A missing list reads as 0, which a caller cannot tell from a real position of 0.
float UIScrollElementView::GetScrollbarValue() { return UIWrapContent ? UIWrapContent->GetScrollbarValue() : 0; }

// Static and given its own copy of the reference, so the suspended routine does not touch the
// view, which may be gone by then. With no list and waitedFrame false it still takes one frame
// before finishing; with waitedFrame true it finishes at once.
engine::Routine UIScrollElementView::WaitFor(engine::Ref<UIScrollViewContent> list, bool waitedFrame) {
    if (!list && !waitedFrame) co_await engine::NextFrame{};
    if (!list) co_return;
    co_await list->WaitForSetUpdateRectElementAsync();
}

engine::Routine UIScrollElementView::WaitForFinishInitializeElementAsync() { return WaitFor(UIWrapContent, false); }

// ---- UIScrollToggleElementView ----

UIToggleScrollViewContent* UIScrollToggleElementView::UIToggleWrapContent() const {
    // Null when the list found is not a toggle list. Multi-selection still keeps its set in that
    // case, while single selection has nowhere to store its index.
    return dynamic_cast<UIToggleScrollViewContent*>(UIWrapContent.Get());
}

// -1 means either that nothing is selected or that there is no toggle list.
int UIScrollToggleElementView::SingleSelectedIndex() const {
    UIToggleScrollViewContent* list = UIToggleWrapContent();
    return list ? list->SingleSelectedIndex : -1;
}

// The selection and the toggle settings are in place before InitUIWrapContent, so element
// callbacks run by the list during its setup already see them. Calling it again replaces the
// earlier selection.
void UIScrollToggleElementView::Init(std::function<void()> onSelectedChanged, bool isSingleToggle,
                                     int defaultSingleSelectedIndex, bool singleIsCanAllNoSelect,
                                     std::function<bool(int, bool)> surePreFunc, int maxMultiToggleCount,
                                     const std::vector<int>* dataIndexs, bool isNeedDestroyWhenDespawn) {
    _onSelectedChanged = std::move(onSelectedChanged);
    _surePreFunc = std::move(surePreFunc);
    _maxMultiToggleCount = maxMultiToggleCount;
    if (isSingleToggle) {
        MultiSelected.reset();
    } else {
        MultiSelected.emplace();
        // Repeated indices collapse in the set. The starting indices are taken as given, without
        // applying maxMultiToggleCount or ElementCount to them.
        if (dataIndexs) MultiSelected->insert(dataIndexs->begin(), dataIndexs->end());
    }
    if (UIToggleScrollViewContent* list = UIToggleWrapContent())
        list->Init(isSingleToggle, WhileAlive([this](int i, bool on) { OnSetElementToggle(i, on); }), defaultSingleSelectedIndex,
                   singleIsCanAllNoSelect);
    InitUIWrapContent({}, isNeedDestroyWhenDespawn);
    // Reports the starting selection too, so the owner can draw its first state from the same
    // callback.
    if (_onSelectedChanged) _onSelectedChanged();
}

// The checked way in: range first, then the owner's veto, then the change. SetElementToggle called
// directly skips both checks.
void UIScrollToggleElementView::OnSetElementToggle(int dataIndex, bool isToggle) {
    if (dataIndex < 0 || dataIndex >= ElementCount()) return;
    if (_surePreFunc && !_surePreFunc(dataIndex, isToggle)) return;
    SetElementToggle(dataIndex, isToggle);
}

// isToggle is the state before the press and matters in single mode only; in multi mode membership
// of the set decides.
void UIScrollToggleElementView::SetElementToggle(int dataIndex, bool isToggle) {
    UIToggleScrollViewContent* list = UIToggleWrapContent();
    if (MultiSelected) {
        bool holds = MultiSelected->contains(dataIndex);
        // A full set refuses new indices but still lets held ones go. With a maximum of 2 and {1,
        // 4} selected, 7 is refused; pressing 4 leaves {1}, and then 7 is accepted.
        if (static_cast<int>(MultiSelected->size()) >= _maxMultiToggleCount && !holds) return;
        if (holds) MultiSelected->erase(dataIndex);
        else MultiSelected->insert(dataIndex);
        if (list) list->SetToggle(dataIndex, !holds);
        if (_onSelectedChanged) _onSelectedChanged();
        return;
    }
    if (!list) return;
    // Pressing the selected element again is ignored where the list must keep one selected.
    if (isToggle && !list->SingleIsCanAllNoSelect) return;
    // With 3 selected, pressing 5 (isToggle false) stores 5; pressing 5 again (isToggle true)
    // stores -1. The index is stored before the callback so the owner reads the new one, and it is
    // read again afterwards for SetToggle.
    list->SingleSelectedIndex = isToggle ? -1 : dataIndex;
    if (_onSelectedChanged) _onSelectedChanged();
    list->SetToggle(list->SingleSelectedIndex, true);
}

bool UIScrollToggleElementView::OnGetElementToggle(int dataIndex) {
    // Without this check, index -1 would match the "nothing selected" value of single mode and
    // read as on.
    if (dataIndex < 0 || dataIndex >= ElementCount()) return false;
    if (!MultiSelected) return SingleSelectedIndex() == dataIndex;
    return MultiSelected->contains(dataIndex);
}

// ---- UIScrollMapElementView ----

void UIScrollMapElementView::OnRegister() { UIMapWrapContent = FindList<UIMapScrollViewContent>(Transform(), false); }

void UIScrollMapElementView::InitUIWrapContent(std::function<void()> setUpdateContentSize) {
    UIMapScrollViewContent* list = UIMapWrapContent.Get();
    if (!list) return;
    // The index callback must return a number, which WhileAlive cannot do, so it tests _life
    // itself and answers 0 once the view is gone.
    list->Init(
        GetElementPrefabResourcePath(), ElementCount(),
        WhileAlive([this](engine::SceneObject* go, int i) { OnInitializeElement(go, i); }),
        WhileAlive([this](engine::SceneObject* go, int i) { OnDestroyElement(go, i); }), std::move(setUpdateContentSize),
        [this, life = std::weak_ptr<const int>(_life)](int i) { return life.expired() ? 0 : GetElementIndexFunc(i); }, false, {}, false);
}

void UIScrollMapElementView::OnValueChangedAddListener(engine::Event<engine::Vector2>::Handler onValueChanged) {
    // Without a list or its ScrollRect the handler is dropped, not kept for later, so add it after
    // OnRegister.
    if (UIMapWrapContent && UIMapWrapContent->ScrollRect) UIMapWrapContent->ScrollRect->onValueChanged.Add(std::move(onValueChanged));
}
void UIScrollMapElementView::SetScrollbarValue(float x, float y, float changeTime) {
    if (UIMapWrapContent) UIMapWrapContent->SetScrollbarValue(engine::Vector2(x, y), changeTime);
}
engine::Vector2 UIScrollMapElementView::GetScrollbarValue() {
    return UIMapWrapContent ? UIMapWrapContent->GetScrollbarValue() : engine::Vector2();
}

namespace {
// Finishes at once when there is no list, unlike WaitFor, which can spend a frame first.
engine::Routine WaitForList(engine::Ref<UIContent> list) {
    if (!list) co_return;
    co_await list->WaitForSetUpdateRectElementAsync();
}
}  // namespace

engine::Routine UIScrollMapElementView::WaitForFinishInitializeElementAsync() {
    return WaitForList(engine::Ref<UIContent>(UIMapWrapContent.Get()));
}

// ---- UIScrollMultiElementView ----

void UIScrollMultiElementView::OnRegister() {
    // Inactive objects are searched too, unlike in the other two views, so a list that starts
    // hidden is still found.
    UiMultiWrapContent = FindList<UIMultiSmartScrollViewContent>(Transform(), true);
}

void UIScrollMultiElementView::InitUIWrapContent(std::function<void()> setUpdateContentSize, bool isReinit) {
    UIMultiSmartScrollViewContent* list = UiMultiWrapContent.Get();
    if (!list) return;
    // isReinit reaches the list from the caller here, where the other views pass a fixed false.
    list->Init(
        GetElementPrefabResourcePath(), ElementCount(),
        WhileAlive([this](engine::SceneObject* go, int i) { OnInitializeElement(go, i); }),
        WhileAlive([this](engine::SceneObject* go, int i) { OnDestroyElement(go, i); }), std::move(setUpdateContentSize),
        [this, life = std::weak_ptr<const int>(_life)](int i) { return life.expired() ? 0 : GetElementIndexFunc(i); }, false, {}, isReinit);
}

void UIScrollMultiElementView::AddUIWrapContent(int addDataCount) {
    if (UiMultiWrapContent) UiMultiWrapContent->AddElements(addDataCount);
}
void UIScrollMultiElementView::Reset() {
    if (UiMultiWrapContent) UiMultiWrapContent->Reset();
}
void UIScrollMultiElementView::RefreshAll() {
    if (UiMultiWrapContent) UiMultiWrapContent->RefreshAll();
}
void UIScrollMultiElementView::Refresh(int dataIndex) {
    if (UiMultiWrapContent) UiMultiWrapContent->Refresh(dataIndex);
}
UIContentElement* UIScrollMultiElementView::GetByDataIndex(int dataIndex) const {
    return UiMultiWrapContent ? UiMultiWrapContent->GetByDataIndex(dataIndex) : nullptr;
}
void UIScrollMultiElementView::SetScrollbarValue(float value, float changeTime) {
    if (UiMultiWrapContent) UiMultiWrapContent->SetScrollbarValue(value, changeTime);
}
float UIScrollMultiElementView::GetScrollbarValue() {
    return UiMultiWrapContent ? UiMultiWrapContent->GetScrollbarValue() : 0;
}

engine::Routine UIScrollMultiElementView::WaitForFinishInitializeElementAsync() {
    return WaitForList(engine::Ref<UIContent>(UiMultiWrapContent.Get()));
}
