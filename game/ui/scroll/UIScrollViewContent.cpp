/*
 * Converts between a scroll value and the content's offset, and on top of that runs a grid of
 * equal cells that keeps elements just around the view. The base class sets the value through a
 * scrollbar, directly or by a tween, and raises the scroll event. The grid's override of
 * OnValueChanged derives the current line from the offset and, when it changed, stores it and
 * moves the window. Because cells are equal, positions and lines come from plain arithmetic and no
 * table is kept. The current line must be stored before the window limits are read.
 */
#include "game/ui/scroll/UIScrollViewContent.h"

#include <cmath>

#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Scrollbar.h"
#include "engine/SceneObject.h"
#include "game/core/MathUtils.h"
#include "game/core/RectTransformHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/scroll/UIContentFields.h"
#include "platform/tween/Tween.h"

namespace {
// Null gives the default size; ViewportSize relies on this when its cast to RectTransform fails.
engine::Vector2 SizeOf(const engine::RectTransform* rect) {
    if (!rect) return {};
    engine::Rect r = rect->GetRect();
    return {r.width, r.height};
}
}  // namespace

// ---- UIScrollViewContent ----

void UIScrollViewContent::Fields(engine::FieldTable<UIScrollViewContent>& t) { uicontent_fields::ScrollView(t); }

// The viewport is optional: without one, the scroll rect's own transform is the visible area.
engine::Vector2 UIScrollViewContent::ViewportSize() const {
    engine::ScrollRect* scroll = ScrollRect.Get();
    if (!scroll) return {};
    if (scroll->viewport) return SizeOf(scroll->viewport.Get());
    return SizeOf(dynamic_cast<engine::RectTransform*>(scroll->GetTransform()));
}

// Clear drops every handler on the event, so other listeners have to subscribe after Init.
// OnValueChanged is virtual, and calling it through the member pointer reaches the derived
// override.
void UIScrollViewContent::ListenToScrollRect() {
    if (!ScrollRect) return;
    ScrollRect->onValueChanged.Clear();
    ScrollRect->onValueChanged.Add(
        engine::Event<engine::Vector2>::Handler::Bind(this, &UIScrollViewContent::OnValueChanged));
}

// A scrollbar's own value takes precedence. Without one the value is worked out from the offset, 0
// at the start and 1 at the end: content 1000 in a view of 400, moved by 150, gives 0.25. Content
// that fits gives 0, which also keeps the divisor above zero.
float UIScrollViewContent::GetScrollbarValue() {
    engine::ScrollRect* scroll = ScrollRect.Get();
    if (!Content) return 0;
    engine::Vector2 content = SizeOf(Content.Get());
    engine::Vector2 view = ViewportSize();
    if (_arrangement == Arrangement::Vertical) {
        if (scroll && scroll->VerticalScrollbar()) return scroll->VerticalScrollbar()->Value();
        if (content.y <= view.y) return 0;
        return MathUtils::MinMax(Content->AnchoredPosition().y / (content.y - view.y), 0.0f, 1.0f);
    }
    if (_arrangement == Arrangement::Horizontal) {
        if (scroll && scroll->HorizontalScrollbar()) return scroll->HorizontalScrollbar()->Value();
        if (content.x <= view.x) return 0;
        return MathUtils::MinMax(-Content->AnchoredPosition().x / (content.x - view.x), 0.0f, 1.0f);
    }
    return 0;
}

void UIScrollViewContent::SetScrollbarValue(float value, float changeTime) {
    engine::ScrollRect* scroll = ScrollRect.Get();
    if (!scroll) return;
    value = MathUtils::MinMax(value, 0.0f, 1.0f);
    bool vertical = _arrangement == Arrangement::Vertical;
    engine::Scrollbar* bar = vertical ? scroll->VerticalScrollbar() : scroll->HorizontalScrollbar();
    // With a scrollbar on the axis the value is set at once and changeTime is not used.
    if (bar) {
        bar->SetValue(value);
        // The value goes into the component for the scroll axis, the one that the overrides of
        // OnValueChanged read.
        engine::Vector2 pair = vertical ? engine::Vector2(0, value) : engine::Vector2(value, 0);
        scroll->onValueChanged.Invoke(pair);
        OnValueChanged(pair);
        return;
    }
    // Holds a bare this, so the tween's setter has to test its Ref before calling it.
    auto place = [this, vertical](float v) {
        if (vertical) SetVerticalScrollbarValue(v);
        else SetHorizontalScrollbarValue(v);
    };
    // Ends an earlier tween before the start value is read; two tweens would otherwise pull the
    // content to different places.
    tween::Tweens::KillTarget(this);
    if (MathUtils::IsEqual(changeTime, 0.0f)) {
        place(value);
        return;
    }
    engine::Ref<UIScrollViewContent> self(this);
    float start = GetScrollbarValue();
    // Shared by the getter and the setter, so that the tween reads back the value it last wrote,
    // even after this call has returned.
    auto current = std::make_shared<float>(start);
    tween::Tweens::To<float>([current] { return *current; },
                             [self, current, place](float v) {
                                 *current = v;
                                 if (self) place(v);
                             },
                             value, changeTime)
        .SetTarget(this);
}

void UIScrollViewContent::SetVerticalScrollbarValue(float value) {
    if (!Content) return;
    // Content shorter than the view gets range 0 and so stays at its start for any value.
    float range = std::max(SizeOf(Content.Get()).y - ViewportSize().y, 0.0f);
    // Content hangs from the top of its parent: scrolling down lifts it.
    engine::Vector2 p = Content->AnchoredPosition();
    Content->SetAnchoredPosition({p.x, range * value});
    if (ScrollRect) ScrollRect->onValueChanged.Invoke({0, value});
    // After ListenToScrollRect the event has already led here once; the line comparison in the
    // override then finds nothing new to build.
    OnValueChanged({0, value});
}

void UIScrollViewContent::SetHorizontalScrollbarValue(float value) {
    if (!Content) return;
    float range = std::max(SizeOf(Content.Get()).x - ViewportSize().x, 0.0f);
    engine::Vector2 p = Content->AnchoredPosition();
    // The sign is negative because scrolling to the right moves the content to the left.
    Content->SetAnchoredPosition({-range * value, p.y});
    if (ScrollRect) ScrollRect->onValueChanged.Invoke({value, 0});
    OnValueChanged({value, 0});
}

// Centres a point given as a distance from the content's left edge. With content 1000 and view
// 400, a point at 500 gives (500 - 200) / 600 = 0.5. At 850 less than half a view is left behind
// it, so the value is 1, and at 100 the quotient is negative and is clamped to 0.
void UIScrollViewContent::FucusCenter(float focusWidth) {
    if (!Content) return;
    float content = SizeOf(Content.Get()).x;
    float view = ViewportSize().x;
    float value = 0;
    if (content < view) value = 0;
    else if (content - focusWidth < view / 2) value = 1;
    else value = MathUtils::MinMax(MathUtils::SafeDivideFloat(focusWidth - view / 2, content - view), 0.0f, 1.0f);
    SetScrollbarValue(value, 0);
}

// Elements move under the list's mask on every scroll: their particles are clipped again.
void UIScrollViewContent::OnValueChanged(engine::Vector2) {
    // Overrides call this first, so the clipping covers the elements present before the window
    // moves.
    if (!IsDynamicCut) return;
    for (const auto& e : ActiveElements) {
        if (!e) continue;
        if (auto* mask = e->GetSceneObject()->GetComponentInChildren<engine::Mask>(true))
            RectTransformHelper::SetElementMask(mask->GetSceneObject(), true);
        else
            LogManager::LogError(SceneObjectHelper::ToString(e->GetSceneObject()), "not mask component");
    }
}

// The tween is registered under this pointer, so it is stopped before the base tears the list
// down.
void UIScrollViewContent::OnDestroy() {
    tween::Tweens::KillTarget(this);
    UIContent::OnDestroy();
}

// ---- UISmartScrollViewContent ----

void UISmartScrollViewContent::Fields(engine::FieldTable<UISmartScrollViewContent>& t) {
    uicontent_fields::ScrollView(t);
    t.Field("_maxPerLine", &UISmartScrollViewContent::_maxPerLine)
        .Field("_cellWidth", &UISmartScrollViewContent::_cellWidth)
        .Field("_cellHeight", &UISmartScrollViewContent::_cellHeight)
        .Field("_cellWidthSpace", &UISmartScrollViewContent::_cellWidthSpace)
        .Field("_cellHeightSpace", &UISmartScrollViewContent::_cellHeightSpace)
        .Field("_cellSideWidthSpace", &UISmartScrollViewContent::_cellSideWidthSpace)
        .Field("_cellSideHeightSpace", &UISmartScrollViewContent::_cellSideHeightSpace)
        .Field("_viewCount", &UISmartScrollViewContent::_viewCount)
        .Field("_cacheViewCount", &UISmartScrollViewContent::_cacheViewCount);
}

void UISmartScrollViewContent::Init(const std::string& elementPrefabResourcePath, int dataCount,
                                    ElementAction onInitializeElementAction, ElementAction onDestroyElementAction,
                                    std::function<void()> setUpdateContentSizeAction, ElementIndexFunc getElementIndexFunc,
                                    bool isNeedDestroyWhenDespawn, PositionFunc getElementLocalPositionFunc, bool isReinit) {
    // Equal cells need no measuring, so unlike lists with a table this one goes straight to the
    // base after binding the listener.
    ListenToScrollRect();
    UIContent::Init(elementPrefabResourcePath, dataCount, std::move(onInitializeElementAction),
                    std::move(onDestroyElementAction), std::move(setUpdateContentSizeAction),
                    std::move(getElementIndexFunc), isNeedDestroyWhenDespawn, std::move(getElementLocalPositionFunc),
                    isReinit);
}

engine::Vector3 UISmartScrollViewContent::GetLocalPositionByDataIndex(int d) {
    int per = MaxPerLine();
    float stepX = _cellWidth + _cellWidthSpace, stepY = _cellHeight + _cellHeightSpace;
    if (_arrangement == Arrangement::Vertical)
        return {_cellSideWidthSpace + stepX * static_cast<float>(d % per), -_cellSideHeightSpace - stepY * static_cast<float>(d / per), 0};
    if (_arrangement == Arrangement::Horizontal)
        return {_cellSideWidthSpace + stepX * static_cast<float>(d / per), -_cellSideHeightSpace - stepY * static_cast<float>(d % per), 0};
    return {};
}

engine::Vector2 UISmartScrollViewContent::GetContentSize() {
    // Divided as floats so that a partly filled line counts: 7 elements at 3 per line make 3
    // lines, where integer division would give 2. There is one gap fewer than lines.
    float lines = std::ceil(static_cast<float>(DataCount) / static_cast<float>(MaxPerLine()));
    engine::Vector2 now = SizeOf(Content.Get());
    if (_arrangement == Arrangement::Vertical)
        return {now.x, 2 * _cellSideHeightSpace + _cellHeight * lines + _cellHeightSpace * (lines - 1)};
    return {_cellWidthSpace * (lines - 1) + _cellWidth * lines + 2 * _cellSideWidthSpace, now.y};
}

int UISmartScrollViewContent::GetCurrentScrollDataIndex() {
    if (!Content) return 0;
    float a = 0;
    if (_arrangement == Arrangement::Vertical)
        a = std::floor((std::fabs(Content->AnchoredPosition().y) - _cellSideHeightSpace) / (_cellHeight + _cellHeightSpace));
    else
        a = std::floor((std::fabs(Content->AnchoredPosition().x) - _cellSideWidthSpace) / (_cellWidth + _cellWidthSpace));
    // A zero step yields infinity or NaN, and converting those to int is undefined.
    if (!std::isfinite(a)) return 0;
    return std::max(static_cast<int>(a), 0);
}

int UISmartScrollViewContent::LastLine() const { return MathUtils::SafeDivideInt(DataCount - 1, MaxPerLine()); }

int UISmartScrollViewContent::CalcStartDataIndex() {
    return std::max(0, std::min(LastLine() - _viewCount, _currentScrollPerLineIndex - _cacheViewCount) * MaxPerLine());
}

int UISmartScrollViewContent::CalcEndDataIndex() {
    return std::min(DataCount - 1, MaxPerLine() * (_currentScrollPerLineIndex + _viewCount + _cacheViewCount));
}

void UISmartScrollViewContent::ElementRemove(int start, int end) {
    // Goes backwards so that a removal leaves the slots not yet visited in place; a slot whose
    // element is gone is removed too.
    for (int i = static_cast<int>(ActiveElements.size()) - 1; i >= 0; --i) {
        UIContentElement* e = ActiveElements[i].Get();
        if (!e || e->DataIndex() < start || e->DataIndex() > end) DeleteElement(i);
    }
}

void UISmartScrollViewContent::ElementCreatAsync(int start, int end) {
    for (int i = start; i <= end && i < DataCount; ++i)
        if (!GetByDataIndex(i)) CreateElementAsync(i);
}

// A static coroutine holding a Ref, because the list can be destroyed between two steps. Each
// index is tested again after a wait, since scrolling may have created the element or the data may
// have shrunk.
engine::Routine UISmartScrollViewContent::DelayCreate(engine::Ref<UISmartScrollViewContent> self, int start, int end,
                                                     float interval) {
    for (int i = start; i <= end; ++i) {
        if (!self) co_return;
        if (i >= self->DataCount || self->GetByDataIndex(i)) continue;
        self->CreateElementAsync(i);
        if (interval > 0) co_await engine::WaitForSeconds{interval};
        else co_await engine::NextFrame{};
    }
}

engine::Routine UISmartScrollViewContent::DelayElementCreat(int start, int end, float interval) {
    return DelayCreate(engine::Ref<UISmartScrollViewContent>(this), start, end, interval);
}

// Removes before it creates, so elements that left the window are gone when new ones are
// requested. The split into an immediate and a delayed part depends on which end of the window is
// visible.
void UISmartScrollViewContent::UpdateWindow(int line, int lastLine) {
    int s = CalcStartDataIndex(), e = CalcEndDataIndex();
    ElementRemove(s, e);
    int screen = _viewCount * MaxPerLine();
    if (line == lastLine) {
        if (IsHiddenViewDelay) {
            // The last line shows the tail of the window, so the final screenful is created now.
            // For a window of 16 to 39 with a screen of 20, m is 19: 16 to 19 follow one per
            // frame, and 20 to 39 come at once.
            int m = std::max(e - screen, s);
            ContextEntranceUtils::StaticStartRoutine(DelayElementCreat(s, m, 0));
            ElementCreatAsync(m + 1, e);
        } else {
            ElementCreatAsync(s, e);
        }
        return;
    }
    if (IsHiddenViewDelay) {
        // On other lines the front is created now. For a window of 0 to 28 and a screen of 20, 0
        // to 20 come at once and 21 to 28 follow.
        int b = std::min(s + screen, e);
        if (b < e) ContextEntranceUtils::StaticStartRoutine(DelayElementCreat(b + 1, e, 0));
        ElementCreatAsync(s, b);
    } else {
        ElementCreatAsync(s, e);
    }
}

void UISmartScrollViewContent::SetUpdateRectElement(int line) {
    if (line < 0) return;
    // CalcStartDataIndex and CalcEndDataIndex read this field, so it has to be set before the
    // window is updated.
    _currentScrollPerLineIndex = line;
    UpdateWindow(line, LastLine());
}

// Reveals the front of the window one element per DelayShowTime, while the spare elements behind
// it are made one per frame by a routine of their own.
void UISmartScrollViewContent::DelaySetUpdateRectElement(int line) {
    if (line < 0) return;
    _currentScrollPerLineIndex = line;
    int s = CalcStartDataIndex(), e = CalcEndDataIndex();
    ElementRemove(s, e);
    int m = std::min(s + _viewCount * MaxPerLine(), e);
    if (m < e) ContextEntranceUtils::StaticStartRoutine(DelayElementCreat(m, e, 0));
    ContextEntranceUtils::StaticStartRoutine(DelayElementCreat(s, m, DelayShowTime));
}

// Until a line has been set the window limits have no meaning, so this waits for one first. The
// limits are then fixed for the rest of the wait.
engine::Routine UISmartScrollViewContent::WaitForLine(engine::Ref<UISmartScrollViewContent> self) {
    while (self && self->_currentScrollPerLineIndex < 0) co_await engine::NextFrame{};
    if (!self) co_return;
    engine::Routine wait = WaitForWindow(engine::Ref<UIContent>(self.Get()), self->CalcStartDataIndex(), self->CalcEndDataIndex());
    co_await wait;
}

engine::Routine UISmartScrollViewContent::WaitForSetUpdateRectElementAsync() {
    return WaitForLine(engine::Ref<UISmartScrollViewContent>(this));
}

void UISmartScrollViewContent::OnValueChanged(engine::Vector2 value) {
    UIScrollViewContent::OnValueChanged(value);
    float axis = _arrangement == Arrangement::Vertical ? value.y : value.x;
    if (axis < 0 || axis > 1) return;
    int line = GetCurrentScrollDataIndex();
    // The work is done once per line crossed, not once per event.
    if (line == _currentScrollPerLineIndex) return;
    // From the first change of line by scrolling, the whole window is created at once, and this
    // stays so for later calls.
    IsHiddenViewDelay = false;
    SetUpdateRectElement(line);
}

// Creates the new elements at the end of the data even when they lie outside the window. For a
// negative count the loop starts past its end and creates nothing.
void UISmartScrollViewContent::AddElements(int n) {
    DataCount += n;
    if (n > 0) SetUpdateContentSize();
    for (int i = DataCount - n; i < DataCount; ++i) CreateElementAsync(i);
}

// Shifts the scroll rect itself, not the content, when there are too few elements to fill the
// view; otherwise the rect goes back to 0, 0.
void UISmartScrollViewContent::AlignCenter() {
    engine::ScrollRect* scroll = ScrollRect.Get();
    if (!scroll) return;
    auto* scrollRect = dynamic_cast<engine::RectTransform*>(scroll->GetTransform());
    engine::Vector2 wh = SizeOf(scrollRect);
    float x = 0, y = 0;
    int per = MaxPerLine();
    if (_arrangement == Arrangement::Horizontal) {
        if (DataCount < _viewCount) {
            float columns = std::ceil(static_cast<float>(DataCount) / static_cast<float>(per));
            x = std::max(_cellSideWidthSpace + wh.x / 2 - _cellWidth / 2 -
                             (_cellWidth + _cellWidthSpace) * std::max(columns - 1, 0.0f) / 2,
                         0.0f);
        }
    } else {
        float rows = std::ceil(static_cast<float>(DataCount) / static_cast<float>(per));
        // A single short row is centred: 2 cells of 100 with gap 20 and no side space, in a width
        // of 600, give 300 - 50 - 60 = 190, the same as half of what 220 leaves free.
        if (DataCount < per)
            x = std::max(wh.x / 2 - _cellWidth / 2 - (_cellWidth + _cellWidthSpace) * static_cast<float>(DataCount - 1) / 2 -
                             _cellSideWidthSpace,
                         0.0f);
        // The same idea downwards, hence the negative result: 2 rows of 100 with gap 20 and no
        // side space, in a height of 600, give 50 - 300 + 60 = -190.
        if (rows < static_cast<float>(_viewCount))
            y = _cellSideHeightSpace + _cellHeight / 2 - wh.y / 2 + (_cellHeight + _cellHeightSpace) * (rows - 1) / 2;
    }
    // The exact comparison with 0 works because x and y keep their literal 0 unless a shift was
    // computed. A shifted list stops its own image from taking raycasts.
    if (auto* image = GetSceneObject()->GetComponent<engine::Image>()) image->raycastTarget = x == 0 && y == 0;
    if (scrollRect) scrollRect->SetAnchoredPosition({x, y});
}

// Works in elements: n - v of them lie outside the view, and if that is below 1 there is nothing
// to scroll. The first and last half view snap to 0 and 1. With 20 elements and 5 in view, index 1
// gives 0, index 2 gives 0.5 / 15, and index 10 gives 8.5 / 15, about 0.57.
void UISmartScrollViewContent::Focus(int dataIndex) {
    int n = DataCount, v = _viewCount, d = n - v;
    if (d < 1) return;
    int h = v / 2;
    float fd = static_cast<float>(d);
    float value;
    if (dataIndex < h) value = 0;
    else if (dataIndex > n - 1 - h) value = 1;
    else if (dataIndex == h) value = 0.5f / fd;
    else if (dataIndex == n - 1 - h) value = 1 - 0.5f / fd;
    else value = 0.5f / fd + static_cast<float>(dataIndex - h) / fd;
    SetScrollbarValue(MathUtils::MinMax(value, 0.0f, 1.0f), 0);
}

void UISmartScrollViewContent::FucusCenter(int lineIndex) {
    if (lineIndex == 0) return;
    engine::Vector3 p = GetLocalPositionByDataIndex(lineIndex * MaxPerLine());
    engine::Vector2 content = SizeOf(Content.Get()), view = ViewportSize();
    float value;
    if (_arrangement == Arrangement::Horizontal)
        value = MathUtils::SafeDivideFloat(p.x + _cellWidth / 2 - view.x / 2, content.x - view.x);
    else
        value = MathUtils::SafeDivideFloat(-p.y + _cellHeight / 2 - view.y / 2, content.y - view.y);
    SetScrollbarValue(value, 0);
}
