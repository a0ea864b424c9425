/*
 * Lays out cells of differing sizes on a plane and keeps elements alive around the visible part.
 * Init measures the cells up front into a position table and a total size, which later lookups
 * read. A scroll event turns the content's offset and scale into the first visible data index, and
 * when that index changes the window is rebuilt: elements outside it are deleted and absent ones
 * are created. The kind function has to be stored before measuring, and the table has to exist
 * before a first index is computed.
 */
#include "game/ui/scroll/UIMapScrollViewContent.h"

#include <cmath>

#include "engine/Scrollbar.h"
#include "engine/Transform.h"
#include "game/core/MathUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/scroll/UIContentFields.h"
#include "platform/tween/Tween.h"

namespace {
// A missing rect measures as the default size, so callers can pass the result of Get() without a
// test.
engine::Vector2 SizeOf(const engine::RectTransform* rect) {
    if (!rect) return {};
    engine::Rect r = rect->GetRect();
    return {r.width, r.height};
}
}  // namespace

void UIMapScrollViewContent::Fields(engine::FieldTable<UIMapScrollViewContent>& t) {
    uicontent_fields::ScrollView(t);
    t.Field("_vertical", &UIMapScrollViewContent::_vertical)
        .Field("_horizontal", &UIMapScrollViewContent::_horizontal)
        .Field("_maxPerLine", &UIMapScrollViewContent::_maxPerLine)
        .Field("_cellMultiSize", &UIMapScrollViewContent::_cellMultiSize)
        .Field("_cellWidthSpace", &UIMapScrollViewContent::_cellWidthSpace)
        .Field("_cellHeightSpace", &UIMapScrollViewContent::_cellHeightSpace)
        .Field("_cellSideWidthSpace", &UIMapScrollViewContent::_cellSideWidthSpace)
        .Field("_cellSideHeightSpace", &UIMapScrollViewContent::_cellSideHeightSpace)
        .Field("_viewRowCount", &UIMapScrollViewContent::_viewRowCount)
        .Field("_viewColumnCount", &UIMapScrollViewContent::_viewColumnCount)
        .Field("_cacheViewCount", &UIMapScrollViewContent::_cacheViewCount);
}

void UIMapScrollViewContent::Init(const std::string& elementPrefabResourcePath, int dataCount,
                                  ElementAction onInitializeElementAction, ElementAction onDestroyElementAction,
                                  std::function<void()> setUpdateContentSizeAction, ElementIndexFunc getElementIndexFunc,
                                  bool isNeedDestroyWhenDespawn, PositionFunc getElementLocalPositionFunc, bool isReinit) {
    // Copied, not moved: CalcTotalSize reads it through KindOf on the next line, and the parameter
    // itself is still handed to the base Init below.
    _onGetElementIndexFunc = getElementIndexFunc;
    CalcTotalSize(dataCount);
    ListenToScrollRect();
    UIContent::Init(elementPrefabResourcePath, dataCount, std::move(onInitializeElementAction),
                    std::move(onDestroyElementAction), std::move(setUpdateContentSizeAction),
                    std::move(getElementIndexFunc), isNeedDestroyWhenDespawn, std::move(getElementLocalPositionFunc),
                    isReinit);
}

// Walks the cells row by row with a running x and y. A row is as high as its tallest cell, and x
// restarts at the side space for the next row. Positions are stored with y negative, since rows go
// downwards. The last row may be short, which the min with n - r * per handles.
void UIMapScrollViewContent::CalcTotalSize(int n) {
    if (_maxPerLine <= 0) LogManager::LogError("配置的每行个数错误");
    int per = PerLine();
    std::vector<engine::Vector2> positions(static_cast<std::size_t>(std::max(n, 0)));
    int rows = static_cast<int>(std::ceil(MathUtils::SafeDivideFloat(static_cast<float>(n), static_cast<float>(per))));
    float y = _cellSideHeightSpace, widest = 0;
    for (int r = 0; r < rows; ++r) {
        float x = _cellSideWidthSpace, tallest = 0;
        int cells = std::min(per, n - r * per);
        for (int c = 0; c < cells; ++c) {
            int d = r * per + c;
            int k = KindOf(d);
            // A kind with no size entry ends the layout before the members are assigned, so the
            // former table and total stay in place together.
            if (k < 0 || k >= static_cast<int>(_cellMultiSize.size())) {
                LogManager::LogError("没有设置第", k, "的高度或者宽度");
                return;
            }
            positions[d] = {x, -y};
            tallest = std::max(tallest, _cellMultiSize[k].y);
            x += _cellMultiSize[k].x + _cellWidthSpace;
        }
        widest = std::max(widest, x);
        y += tallest + _cellHeightSpace;
    }
    _cellPositions = std::move(positions);
    // Both running values end one gap too far and already contain the leading side space. Two 100
    // wide cells with gap 10 and side 20 run x from 20 to 130 to 240; 240 - 10 + 20 gives 250.
    _totalSize = {widest - _cellWidthSpace + _cellSideWidthSpace, y - _cellHeightSpace + _cellSideHeightSpace};
}

engine::Vector3 UIMapScrollViewContent::GetLocalPositionByDataIndex(int d) {
    if (d < 0 || d >= static_cast<int>(_cellPositions.size())) return {};
    return {_cellPositions[d].x, _cellPositions[d].y, 0};
}

engine::Vector2 UIMapScrollViewContent::GetContentSize() { return _totalSize; }

engine::Vector2 UIMapScrollViewContent::GetElementSizeByIndex(int d) const {
    int k = KindOf(d);
    if (k < 0 || k >= static_cast<int>(_cellMultiSize.size())) return {};
    return _cellMultiSize[k];
}

// Finds the first row whose bottom edge lies below the top of the view, then the first cell in
// that row whose right edge lies past the left of the view. Row or column stays 0 when nothing
// matches. The content's scale is applied to the edges because the offset is in the parent's
// units.
int UIMapScrollViewContent::CalcStartDataIndex() {
    if (!Content) return 0;
    engine::Vector2 a = Content->AnchoredPosition();
    engine::Vector3 scale = Content->LocalScale();
    int per = PerLine();
    int cells = static_cast<int>(_cellPositions.size());
    int rows = static_cast<int>(std::ceil(static_cast<float>(DataCount) / static_cast<float>(per)));
    int row = 0;
    for (int r = 0; r < rows; ++r) {
        int first = r * per;
        if (first >= cells) break;
        // The row's first cell stands for the whole row. With y stored negative, a cell 100 high
        // at y -220 ends at 320, or 160 at scale 0.5, so this row is picked for an offset below
        // 160.
        if (a.y < (GetElementSizeByIndex(first).y - _cellPositions[first].y) * scale.y) {
            row = r;
            break;
        }
    }
    int column = 0;
    for (int c = 0; c < per; ++c) {
        int d = row * per + c;
        if (d >= cells) break;
        if ((_cellPositions[d].x + GetElementSizeByIndex(d).x) * scale.x > -a.x) {
            column = c;
            break;
        }
    }
    return row * per + column;
}

// Builds a block of rows and columns starting at the given cell, cut off at the end of a line so
// that it never wraps into the next row. With 8 per line, 6 columns asked for and start 19, the
// column is 3, and the first row gives 19 to 23. Indices may exceed the data count; callers have
// to filter them.
std::set<int> UIMapScrollViewContent::CalcActiveDataIndexSet(int start) const {
    std::set<int> set;
    int per = PerLine();
    int c0 = start % per;
    for (int i = 0; i < _cacheViewCount + _viewRowCount; ++i)
        for (int j = 0; j < _cacheViewCount + _viewColumnCount && c0 + j < per; ++j) set.insert(start + i * per + j);
    return set;
}

// The argument is just remembered for the comparison in OnValueChanged; the window itself comes
// from the content's present offset.
void UIMapScrollViewContent::SetUpdateRectElement(int x) {
    if (x < 0) return;
    _firstScrollDataIndex = x;
    std::set<int> window = CalcActiveDataIndexSet(CalcStartDataIndex());
    // Runs from the back so that taking out slot i does not shift the slots still to be visited.
    for (int i = static_cast<int>(ActiveElements.size()) - 1; i >= 0; --i) {
        UIContentElement* e = ActiveElements[i].Get();
        if (!e || !window.contains(e->DataIndex())) DeleteElement(i);
    }
    for (int d : window)
        if (d < DataCount && !GetByDataIndex(d)) CreateElementAsync(d);
}

void UIMapScrollViewContent::OnValueChanged(engine::Vector2 value) {
    UIScrollViewContent::OnValueChanged(value);
    if (!_vertical && !_horizontal) return;
    int first = CalcStartDataIndex();
    // Most scroll events stay inside the same first cell, and those leave the elements alone.
    if (first != _firstScrollDataIndex) SetUpdateRectElement(first);
}

void UIMapScrollViewContent::Refresh(int d) {
    if (!CalcActiveDataIndexSet(CalcStartDataIndex()).contains(d)) return;
    if (UIContentElement* e = GetByDataIndex(d)) OnInitializeElementSignal.Dispatch(e->GetSceneObject(), d);
}

// A static coroutine that holds a Ref instead of this, so it can notice that the list went away
// while it was suspended. It ends at once if no window was ever set.
engine::Routine UIMapScrollViewContent::WaitForWindowSet(engine::Ref<UIMapScrollViewContent> self) {
    if (!self || self->_firstScrollDataIndex < 0) co_return;
    // The set is a snapshot taken here; scrolling during the wait does not change which indices
    // are awaited.
    for (int d : self->CalcActiveDataIndexSet(self->CalcStartDataIndex())) {
        while (self && d < self->DataCount && !self->GetByDataIndex(d)) co_await engine::NextFrame{};
        if (!self) co_return;
    }
}

engine::Routine UIMapScrollViewContent::WaitForSetUpdateRectElementAsync() {
    return WaitForWindowSet(engine::Ref<UIMapScrollViewContent>(this));
}

engine::Vector2 UIMapScrollViewContent::GetScrollbarValue() {
    engine::Vector2 out;
    if (!Content) return out;
    engine::ScrollRect* scroll = ScrollRect.Get();
    engine::Vector2 content = SizeOf(Content.Get()), view = ViewportSize();
    engine::Vector3 scale = Content->LocalScale();
    engine::Vector2 a = Content->AnchoredPosition();
    if (_vertical && content.y > view.y) {
        if (scroll && scroll->VerticalScrollbar()) {
            out.y = scroll->VerticalScrollbar()->Value();
        } else {
            // Turns the upward offset into a value that is 1 at the top. Content 1000 high at
            // scale 1 in a view of 400, lifted by 150, gives b = 0.25 and y = 0.75.
            float b = a.y / (content.y * scale.y - view.y);
            out.y = b < 0 ? 1 : 1 - std::min(b, 1.0f);
        }
    }
    if (_horizontal && content.x > view.x) {
        if (scroll && scroll->HorizontalScrollbar()) out.x = scroll->HorizontalScrollbar()->Value();
        else out.x = MathUtils::MinMax(-a.x / (content.x * scale.x - view.x), 0.0f, 1.0f);
    }
    return out;
}

// The inverse of GetScrollbarValue: y 0.75 over a range of 600 lifts the content by 150. An axis
// on which the content fits has range 0 and rests at offset 0. No event is raised here, so callers
// must do that.
void UIMapScrollViewContent::Place(engine::Vector2 v) {
    if (!Content) return;
    engine::Vector2 content = SizeOf(Content.Get()), view = ViewportSize();
    engine::Vector3 scale = Content->LocalScale();
    float rangeY = std::max(content.y * scale.y - view.y, 0.0f);
    float rangeX = std::max(content.x * scale.x - view.x, 0.0f);
    Content->SetAnchoredPosition({-v.x * rangeX, (1 - v.y) * rangeY});
}

void UIMapScrollViewContent::SetScrollbarValue(engine::Vector2 value, float changeTime) {
    engine::ScrollRect* scroll = ScrollRect.Get();
    if (!scroll) return;
    value = {MathUtils::MinMax(value.x, 0.0f, 1.0f), MathUtils::MinMax(value.y, 0.0f, 1.0f)};
    // Stops a running tween first, otherwise it would go on moving the content away from the new
    // value.
    tween::Tweens::KillTarget(this);
    // With a vertical scrollbar the jump is immediate and changeTime has no effect.
    if (scroll->VerticalScrollbar() || MathUtils::IsEqual(changeTime, 0.0f)) {
        if (scroll->VerticalScrollbar()) {
            if (scroll->HorizontalScrollbar()) scroll->HorizontalScrollbar()->SetValue(value.x);
            scroll->VerticalScrollbar()->SetValue(value.y);
        } else {
            Place(value);
        }
        scroll->onValueChanged.Invoke(value);
        OnValueChanged(value);
        return;
    }
    engine::Ref<UIMapScrollViewContent> self(this);
    // The getter and setter share this value, which keeps it alive for as long as the tween holds
    // them. It starts from the present scroll position.
    auto current = std::make_shared<engine::Vector2>(GetScrollbarValue());
    tween::Tweens::To<engine::Vector2>([current] { return *current; },
                                       [self, current](engine::Vector2 v) {
                                           *current = v;
                                           UIMapScrollViewContent* list = self.Get();
                                           if (!list) return;
                                           list->Place(v);
                                           if (list->ScrollRect) list->ScrollRect->onValueChanged.Invoke(v);
                                           list->OnValueChanged(v);
                                       },
                                       value, changeTime)
        .SetTarget(this);
}

// Base methods that end in the one-float form, such as FucusCenter with a width, also arrive here
// and move nothing.
void UIMapScrollViewContent::SetScrollbarValue(float, float) {
    LogManager::LogError("方法参数有问题，请使用SetScrollbarValue(Vector2 value, float changeTime = MathUtils.IntZero)");
}
