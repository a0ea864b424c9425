/*
 * Runs each element from request to return. Init binds the owner's callbacks and obtains the pool,
 * SetUpdateRectElement requests the indexes that have no element, and CreateElement waits for
 * Spawn, places the copy and files it in ActiveElements. An index sits in _dataIndexs while its
 * copy is being spawned, which stops a second request for it. Unless the list itself is destroyed,
 * elements leave through GiveUp, which reports index -1 before the pool takes the object. Routines
 * hold the list by handle and test it after a wait before using it again.
 */
#include "game/ui/scroll/UIContent.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/core/RectTransformHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

namespace {
// Pads a single digit: 7 becomes "07", while 12 stays "12".
std::string ElementName(int index) { return index < 10 ? "0" + std::to_string(index) : std::to_string(index); }
}  // namespace

// ---- UIContentElement ----

void UIContentElement::SetDataIndex(int value) {
    _dataIndex = value;
    UIContent* owner = _wrapContent.Get();
    // Without an owner only the number is stored: there is no position to ask for and no signal to
    // raise.
    if (!owner) return;
    engine::SceneObject* go = GetSceneObject();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(go->GetTransform()))
        rect->SetAnchoredPosition3D(owner->GetLocalPositionByDataIndex(value));
    else
        go->GetTransform()->SetLocalPosition(owner->GetLocalPositionByDataIndex(value));
    go->SetName(ElementName(value));
    // The element is placed, named and active before the signal goes out, so the owner's handler
    // can work on it as it will be seen.
    SceneObjectHelper::SetActiveSilent(go, true);
    if (value < 0) owner->OnDestroyElementSignal.Dispatch(go, value);
    else owner->OnInitializeElementSignal.Dispatch(go, value);
}

void UIContentElement::SetWrapContent(UIContent* content) { _wrapContent = content; }
UIContent* UIContentElement::WrapContent() const { return _wrapContent.Get(); }
void UIContentElement::OnDestroy() { _wrapContent = nullptr; }

// ---- UIContent ----

void UIContent::BindSignals(ElementAction onInit, ElementAction onDestroy) {
    // Old init listeners go even when no new one is given; destroy listeners stay until a
    // replacement arrives.
    OnInitializeElementSignal.RemoveAllListeners();
    if (onInit)
        OnInitializeElementSignal.AddListener(
            context::Signal<engine::SceneObject*, int>::Listener::WithToken(&OnInitializeElementSignal, std::move(onInit)));
    if (onDestroy) {
        OnDestroyElementSignal.RemoveAllListeners();
        OnDestroyElementSignal.AddListener(
            context::Signal<engine::SceneObject*, int>::Listener::WithToken(&OnDestroyElementSignal, std::move(onDestroy)));
    }
}

void UIContent::Init(const std::string& elementPrefabResourcePath, int dataCount, ElementAction onInitializeElementAction,
                     ElementAction onDestroyElementAction, std::function<void()> setUpdateContentSizeAction,
                     ElementIndexFunc, bool isNeedDestroyWhenDespawn, PositionFunc getElementLocalPositionFunc,
                     bool isReinit) {
    if (!Content || elementPrefabResourcePath.empty()) {
        LogManager::LogError("异常:请检测<", GetSceneObject()->Name(),
                             ">对象上UIWarpContent对应Content、elementPrefabResourcePath 是否存在值....",
                             Content ? Content->GetSceneObject()->Name() : std::string("null"), "__",
                             elementPrefabResourcePath);
        return;
    }
    // The same template without isReinit keeps the pool and the live elements, and the callbacks
    // and position function passed in are ignored. Pass isReinit to have new ones bound.
    if (!isReinit && _elementPrefabPool && _elementPrefabPool->Name == elementPrefabResourcePath) {
        if (dataCount != DataCount) {
            DataCount = dataCount;
            SetUpdateContentSize();
        }
        SetUpdateRectElement(GetCurrentScrollDataIndex());
        // Binds the live elements again; those still being spawned get their data when they
        // arrive.
        RefreshAll();
        return;
    }
    // Must precede the assignments: it removes the listeners, and it zeroes DataCount so that a
    // nonzero count below sets the content size anew.
    Reset();
    // An empty position function keeps the earlier one, whereas the size action is replaced even
    // by an empty one.
    if (getElementLocalPositionFunc) GetElementLocalPositionFunc = std::move(getElementLocalPositionFunc);
    SetUpdateContentSizeAction = std::move(setUpdateContentSizeAction);
    BindSignals(std::move(onInitializeElementAction), std::move(onDestroyElementAction));
    if (::PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager())
        _elementPrefabPool = pools->NewPrefabPool(elementPrefabResourcePath, nullptr, nullptr, nullptr,
                                                  isNeedDestroyWhenDespawn, -1, PrefabPriority::Medium);
    if (dataCount != DataCount) {
        DataCount = dataCount;
        SetUpdateContentSize();
    }
    if (_isAlignCenter) AlignCenter();
    if (IsDelayShowOneByOne) DelaySetUpdateRectElement(FocusLineIndex);
    else SetUpdateRectElement(FocusLineIndex);
    FucusCenter(FocusLineIndex);
}

// Changes the count and the content size only; elements follow at the next SetUpdateRectElement.
void UIContent::SetDataCount(int count) {
    if (count == DataCount) return;
    DataCount = count;
    SetUpdateContentSize();
}

void UIContent::AddElements(int addDataCount) {
    if (addDataCount > 0) SetUpdateContentSize();
}

// Looked up by data index: the active list is not kept sorted.
void UIContent::Refresh(int dataIndex) {
    if (UIContentElement* e = GetByDataIndex(dataIndex))
        OnInitializeElementSignal.Dispatch(e->GetSceneObject(), dataIndex);
}

void UIContent::RefreshAll() {
    // Loops over a copy because a handler may add or delete elements, which would invalidate
    // iterators of the real list.
    const auto snapshot = ActiveElements;
    for (const auto& e : snapshot)
        if (e) OnInitializeElementSignal.Dispatch(e->GetSceneObject(), e->DataIndex());
}

// Requests the missing elements once, then waits until as many are live as there is data, or until
// the list is gone.
engine::Routine UIContent::RefreshUIContent() {
    engine::Ref<UIContent> self(this);
    SetUpdateRectElement(GetCurrentScrollDataIndex());
    while (self && static_cast<int>(self->ActiveElements.size()) < self->DataCount) co_await engine::NextFrame{};
}

// Reports each live element under its own index, not -1, and neither removes it from the list nor
// returns it to the pool.
void UIContent::OnDestroyAllElements() {
    const auto snapshot = ActiveElements;
    for (const auto& e : snapshot)
        if (e) OnDestroyElementSignal.Dispatch(e->GetSceneObject(), e->DataIndex());
}

UIContentElement* UIContent::GetByDataIndex(int dataIndex) const {
    for (const auto& e : ActiveElements)
        if (e && e->DataIndex() == dataIndex) return e.Get();
    return nullptr;
}

engine::Vector3 UIContent::GetLocalPositionByDataIndex(int dataIndex) {
    return GetElementLocalPositionFunc ? GetElementLocalPositionFunc(dataIndex) : engine::Vector3();
}

engine::Vector2 UIContent::GetContentSize() { if (!Content) return {};
    engine::Rect r = Content->GetRect();
    return {r.width, r.height}; }

void UIContent::SetUpdateContentSize() {
    if (SetUpdateContentSizeAction) {
        SetUpdateContentSizeAction();
        return;
    }
    if (!Content) return;
    engine::Vector2 size = GetContentSize();
    engine::Rect r = Content->GetRect();
    engine::Vector2 now(r.width, r.height);
    // Applies only the difference: an override asking for a height of 900 where the rectangle has
    // 600 adds 300. The base size is the current rectangle, so it changes nothing.
    Content->SetSizeDelta(Content->SizeDelta() + (size - now));
}

void UIContent::GiveUp(UIContentElement* element) {
    // Has to come before Despawn, since it also activates the object and would switch on a copy
    // already handed to the pool.
    element->SetDataIndex(-1);
    if (_elementPrefabPool) _elementPrefabPool->Despawn(element->GetSceneObject());
}

// Takes a position in ActiveElements, not a data index. The entry is erased first, so a destroy
// handler that searches the list no longer finds it.
void UIContent::DeleteElement(int elementIndex) {
    if (elementIndex < 0 || elementIndex >= static_cast<int>(ActiveElements.size())) return;
    engine::Ref<UIContentElement> e = ActiveElements[elementIndex];
    ActiveElements.erase(ActiveElements.begin() + elementIndex);
    if (e) GiveUp(e.Get());
}

void UIContent::DeleteElementByIndex(int elementIndex) {
    if (elementIndex < 0 || elementIndex >= static_cast<int>(ActiveElements.size())) return;
    if (UIContentElement* e = ActiveElements[elementIndex].Get()) e->GetTransform()->SetLocalScale(engine::Vector3());
    DeleteElement(elementIndex);
}

void UIContent::ElementRemove(int startIndex, int endIndex) {
    // Goes from the back so that each deletion leaves the lower positions valid.
    for (int i = endIndex; i >= startIndex; --i) DeleteElement(i);
}

void UIContent::Reset() {
    OnInitializeElementSignal.RemoveAllListeners();
    OnDestroyElementSignal.RemoveAllListeners();
    const auto snapshot = ActiveElements;
    ActiveElements.clear();
    for (const auto& e : snapshot)
        if (e) GiveUp(e.Get());
    _dataIndexs.clear();
    DataCount = 0;
}

void UIContent::SetUpdateRectElement(int line) {
    if (line < 0) return;
    int n = static_cast<int>(ActiveElements.size());
    // With 5 live elements and a count of 3 the excess is 2, and positions 3 to 4 go. With 2 live
    // and a count of 3 it is 0, and the range 2 to 1 is empty.
    int excess = std::max(n - DataCount, 0);
    ElementRemove(n - excess, n - 1);
    for (int i = 0; i < DataCount; ++i)
        if (!GetByDataIndex(i)) CreateElementAsync(i);
}

void UIContent::DelaySetUpdateRectElement(int line) {
    if (line < 0) return;
    // Does not look for live elements, so it expects an empty list, as Init has after Reset; a
    // live index would get a second copy.
    for (int i = 0; i < DataCount; ++i) CreateElementAsync(i);
}

// The end is exclusive, and DataCount is read again on each pass, so a shrinking list shortens the
// wait. With the base window of 0 to 0 it ends at once.
engine::Routine UIContent::WaitForWindow(engine::Ref<UIContent> self, int start, int end) {
    for (int i = start; self && i < end && i < self->DataCount; ++i)
        while (self && !self->GetByDataIndex(i)) co_await engine::NextFrame{};
}

engine::Routine UIContent::WaitForSetUpdateRectElementAsync() {
    return WaitForWindow(engine::Ref<UIContent>(this), CalcStartDataIndex(), CalcEndDataIndex());
}

void UIContent::CreateElementAsync(int dataIndex, std::function<void(UIContentElement*)> completeAction) {
    // A request for an index already being spawned is dropped along with its completeAction.
    if (_dataIndexs.contains(dataIndex)) return;
    _dataIndexs.insert(dataIndex);
    ContextEntranceUtils::StaticStartRoutine(CreateElement(engine::Ref<UIContent>(this), dataIndex, std::move(completeAction)));
}

UIContentElement* UIContent::TouchElement(engine::SceneObject* go) {
    auto* element = go->GetComponent<UIContentElement>();
    if (!element) element = AutoInjectUI::TouchAutoInjectUI<UIContentElement>(go);
    return element;
}

engine::Routine UIContent::CreateElement(engine::Ref<UIContent> self, int dataIndex,
                                         std::function<void(UIContentElement*)> completeAction) {
    // Filled by the callback below, which refers to this local; that holds because the routine
    // waits for the spawn before it goes on.
    engine::Ref<engine::SceneObject> spawned;
    if (!self) co_return;
    engine::Routine spawn =
        self->AddChildAsync(self->Content.Get(), [&spawned](engine::SceneObject* go) { spawned = go; });
    co_await spawn;
    UIContent* list = self.Get();
    // The list may have been destroyed while the template loaded.
    if (!list) co_return;
    engine::SceneObject* go = spawned.Get();
    if (!go) {
        LogManager::LogError("添加元素失败");
        co_return;
    }
    UIContentElement* element = list->TouchElement(go);
    if (!element) co_return;
    // The owner comes first because SetDataIndex asks it for the position and raises its signal.
    // That signal fires before InsertActive, so a handler cannot yet find the element through
    // GetByDataIndex.
    element->SetWrapContent(list);
    element->SetDataIndex(dataIndex);
    if (list->IsFixCut || list->IsDynamicCut) RectTransformHelper::SetElementMask(go, true);
    list->InsertActive(element);
    // Cleared only after the insertion, so the index is always either in flight or live and no
    // second copy is requested in between.
    list->_dataIndexs.erase(dataIndex);
    if (completeAction) completeAction(element);
}

// Compares with the first two entries only. Into [2, 5], index 7 is appended, then 3 goes second,
// giving [2, 3, 5, 7]; 4 is not below the second entry, so it lands at the end. Sibling order is
// set only for the first two places.
void UIContent::InsertActive(UIContentElement* element) {
    auto& list = ActiveElements;
    int index = element->DataIndex();
    if (!list.empty() && list.front() && index < list.front()->DataIndex()) {
        list.insert(list.begin(), element);
        element->GetTransform()->SetAsFirstSibling();
    } else if (list.size() < 2 || !list[1] || index >= list[1]->DataIndex()) {
        list.push_back(element);
    } else {
        list.insert(list.begin() + 1, element);
        if (list.front()) element->GetTransform()->SetSiblingIndex(list.front()->GetTransform()->GetSiblingIndex() + 1);
    }
}

engine::Routine UIContent::AddChildAsync(engine::Transform* parent, std::function<void(engine::SceneObject*)> completeAction) {
    return Spawn(engine::Ref<UIContent>(this), engine::Ref<engine::Transform>(parent), std::move(completeAction));
}

engine::Routine UIContent::Spawn(engine::Ref<UIContent> self, engine::Ref<engine::Transform> parent,
                                 std::function<void(engine::SceneObject*)> completeAction) {
    static constexpr const char* Error = "异常。UIWarpContent addChild(goPrefab = null  || parent = null)";
    if (!parent) {
        LogManager::LogError(Error);
        co_return;
    }
    while (self && !self->_elementPrefabPool) co_await engine::NextFrame{};
    if (!self) co_return;
    // Shared ownership keeps the pool alive during the spawn even if the list drops it.
    std::shared_ptr<PrefabPool> pool = self->_elementPrefabPool;
    // Holds the parent by handle, so one destroyed during the load is noticed here. On failure
    // completeAction is not called, and CreateElement finds no object.
    PrefabPool::SpawnAction onSpawned = [parent, completeAction](engine::SceneObject* go) {
        if (!go || !parent) {
            LogManager::LogError(Error);
            return;
        }
        // The copy takes its parent's layer, whatever layer the template has.
        go->SetLayer(parent->GetSceneObject()->Layer());
        if (completeAction) completeAction(go);
    };
    engine::Routine spawn = pool->SpawnAsync(false, parent.Get(), std::move(onSpawned));
    co_await spawn;
}

// The elements hang under the list and go down with it: they are given up to the owner but
// not moved out of a tree that is being destroyed.
void UIContent::OnDestroy() {
    const auto snapshot = ActiveElements;
    // Emptied before the signals, so a handler that looks into the list finds no elements.
    ActiveElements.clear();
    for (const auto& e : snapshot)
        if (e) OnDestroyElementSignal.Dispatch(e->GetSceneObject(), -1);
    // The manager may already be gone at shutdown; then only the list's own reference is released.
    if (_elementPrefabPool)
        if (::PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager()) pools->DeletePrefabPool(_elementPrefabPool);
    _elementPrefabPool.reset();
}
