/*
 * Scrolls a grid whose lines differ in extent, keeping elements for the lines in view plus some
 * spare ones. Init first builds a running sum of line ends, from which positions, content size and
 * the current line are derived. Scroll events look up the line at the present offset, and a new
 * line shifts the window: elements outside are deleted, absent ones created at once or spread over
 * frames by a routine. The table must be rebuilt whenever the data count changes, and the current
 * line must be stored before the window limits are computed.
 */
#include "game/ui/scroll/UIMultiSmartScrollViewContent.h"

#include <cmath>

#include "game/core/MathUtils.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/scroll/UIContentFields.h"

namespace {
// Gives the default size for a null rect, which lets GetContentSize and FucusCenter run without a
// Content test of their own.
engine::Vector2 SizeOf(const engine::RectTransform* rect) {
    if (!rect) return {};
    engine::Rect r = rect->GetRect();
    return {r.width, r.height};
}
}  // namespace

void UIMultiSmartScrollViewContent::Fields(engine::FieldTable<UIMultiSmartScrollViewContent>& t) {
    uicontent_fields::ScrollView(t);
    t.Field("_maxPerLine", &UIMultiSmartScrollViewContent::_maxPerLine)
        .Field("_cellMultiHeightOrWidth", &UIMultiSmartScrollViewContent::_cellMultiHeightOrWidth)
        .Field("_cellFixedHeightOrWidth", &UIMultiSmartScrollViewContent::_cellFixedHeightOrWidth)
        .Field("_cellWidthSpace", &UIMultiSmartScrollViewContent::_cellWidthSpace)
        .Field("_cellHeightSpace", &UIMultiSmartScrollViewContent::_cellHeightSpace)
        .Field("_cellSideWidthSpace", &UIMultiSmartScrollViewContent::_cellSideWidthSpace)
        .Field("_cellSideHeightSpace", &UIMultiSmartScrollViewContent::_cellSideHeightSpace)
        .Field("_viewCount", &UIMultiSmartScrollViewContent::_viewCount)
        .Field("_cacheViewCount", &UIMultiSmartScrollViewContent::_cacheViewCount);
}

void UIMultiSmartScrollViewContent::Init(const std::string& elementPrefabResourcePath, int dataCount,
                                         ElementAction onInitializeElementAction, ElementAction onDestroyElementAction,
                                         std::function<void()> setUpdateContentSizeAction,
                                         ElementIndexFunc getElementIndexFunc, bool isNeedDestroyWhenDespawn,
                                         PositionFunc getElementLocalPositionFunc, bool isReinit) {
    // The table built on the next line calls this function, so it is stored first; the parameter
    // is moved away only afterwards.
    _onGetElementIndexFunc = getElementIndexFunc;
    CalcTotalHeightOrWidth(dataCount);
    ListenToScrollRect();
    UIContent::Init(elementPrefabResourcePath, dataCount, std::move(onInitializeElementAction),
                    std::move(onDestroyElementAction), std::move(setUpdateContentSizeAction),
                    std::move(getElementIndexFunc), isNeedDestroyWhenDespawn, std::move(getElementLocalPositionFunc),
                    isReinit);
}

// The extent returned includes the gap that follows the line. A kind without an entry is logged
// and counts as 0, so such a line takes up no room.
float UIMultiSmartScrollViewContent::GetHeighOrWidthByDataIndex(int d) const {
    if (d < 0) return 0;
    int k = _onGetElementIndexFunc ? _onGetElementIndexFunc(d) : 0;
    if (k >= 0 && k < static_cast<int>(_cellMultiHeightOrWidth.size()))
        return _cellMultiHeightOrWidth[k] + (_arrangement == Arrangement::Vertical ? _cellHeightSpace : _cellWidthSpace);
    LogManager::LogError("没有设置第", k, "的高度或者宽度");
    return 0;
}

// Entry i is where line i ends, its trailing gap included and the side space left out. With 2 per
// line, gap 10 and first elements of extent 100, 60 and 100, the table reads 110, 180, 290.
void UIMultiSmartScrollViewContent::CalcTotalHeightOrWidth(int n) {
    if (_maxPerLine <= 0) LogManager::LogError("配置的每行个数错误");
    int per = PerLine();
    int lines = static_cast<int>(std::ceil(MathUtils::SafeDivideFloat(static_cast<float>(n), static_cast<float>(per))));
    _totalHeightOrWidth.assign(static_cast<std::size_t>(std::max(lines, 0)), 0);
    float sum = 0;
    for (int i = 0; i < lines; ++i) {
        sum += GetHeighOrWidthByDataIndex(i * per);
        _totalHeightOrWidth[i] = sum;
    }
}

float UIMultiSmartScrollViewContent::GetTotalHeighOrWidthByDataIndex(int d) const {
    if (d < 0) return 0;
    int k = _onGetElementIndexFunc ? _onGetElementIndexFunc(d) : 0;
    int line = static_cast<int>(std::floor(MathUtils::SafeDivideFloat(static_cast<float>(d), static_cast<float>(PerLine()))));
    if (line <= 0 || _totalHeightOrWidth.empty() || line >= static_cast<int>(_totalHeightOrWidth.size())) return 0;
    float extent = k >= 0 && k < static_cast<int>(_cellMultiHeightOrWidth.size()) ? _cellMultiHeightOrWidth[k] : 0;
    float gap = _arrangement == Arrangement::Vertical ? _cellHeightSpace
                : _arrangement == Arrangement::Horizontal ? _cellWidthSpace
                                                          : 0;
    return _totalHeightOrWidth[line] - extent - gap;
}

float UIMultiSmartScrollViewContent::GetWholeTotalHeighOrWidth() const {
    if (DataCount <= 0) return 0;
    int last = DataCount - 1;
    int k = _onGetElementIndexFunc ? _onGetElementIndexFunc(last) : 0;
    float extent = k >= 0 && k < static_cast<int>(_cellMultiHeightOrWidth.size()) ? _cellMultiHeightOrWidth[k] : 0;
    // Adding the extent back leaves the last line's end without its trailing gap: with the table
    // 110, 180, 290, the start 180 plus 100 gives 280.
    return GetTotalHeighOrWidthByDataIndex(last) + extent;
}

// The remainder picks the place across the line, in steps of the fixed size, while the table
// supplies the distance along the scroll axis. Index -1 gets the default position.
engine::Vector3 UIMultiSmartScrollViewContent::GetLocalPositionByDataIndex(int d) {
    if (d == -1) return {};
    float place = static_cast<float>(d % PerLine());
    if (_arrangement == Arrangement::Vertical)
        return {_cellSideWidthSpace + (_cellFixedHeightOrWidth + _cellWidthSpace) * place,
                -_cellSideHeightSpace - GetTotalHeighOrWidthByDataIndex(d), 0};
    if (_arrangement == Arrangement::Horizontal)
        return {_cellSideWidthSpace + GetTotalHeighOrWidthByDataIndex(d),
                -_cellSideHeightSpace - (_cellFixedHeightOrWidth + _cellHeightSpace) * place, 0};
    return {};
}

// Only the scroll axis is computed; the other keeps the content's present size. The table leaves
// out the side space, so it is added here for both ends.
engine::Vector2 UIMultiSmartScrollViewContent::GetContentSize() {
    engine::Vector2 now = SizeOf(Content.Get());
    if (_arrangement == Arrangement::Vertical) return {now.x, GetWholeTotalHeighOrWidth() + 2 * _cellSideHeightSpace};
    if (_arrangement == Arrangement::Horizontal) return {GetWholeTotalHeighOrWidth() + 2 * _cellSideWidthSpace, now.y};
    return {};
}

// Returns the first line whose end is at or past the offset, or 0 if there is none. The result is
// a line number, and _currentScrollDataIndex holds one too.
int UIMultiSmartScrollViewContent::GetCurrentScrollDataIndex() {
    if (_totalHeightOrWidth.empty() || _currentScrollDataIndex < 0 || !Content) return 0;
    float a = 0;
    if (_arrangement == Arrangement::Vertical) a = std::fabs(Content->AnchoredPosition().y) - _cellSideHeightSpace;
    else if (_arrangement == Arrangement::Horizontal) a = std::fabs(Content->AnchoredPosition().x) - _cellSideWidthSpace;
    int per = PerLine();
    // The table is split at one line: an offset before that line's start searches from 0 up to it,
    // any other offset searches from it to the end. The same line has to serve both halves, or the
    // wanted line could be missed.
    int from = _currentScrollDataIndex / per, to = (DataCount - 1) / per;
    if (a < GetTotalHeighOrWidthByDataIndex(_currentScrollDataIndex)) {
        to = from;
        from = 0;
    }
    int size = static_cast<int>(_totalHeightOrWidth.size());
    for (int i = std::max(from, 0); i <= to && i < size; ++i)
        if (a <= _totalHeightOrWidth[i]) return i;
    return 0;
}

int UIMultiSmartScrollViewContent::LastLine() const { return MathUtils::SafeDivideInt(DataCount - 1, PerLine()); }

int UIMultiSmartScrollViewContent::CalcStartDataIndex() {
    return std::max(0, std::min(LastLine() - _viewCount, _currentScrollDataIndex - _cacheViewCount) * PerLine());
}

int UIMultiSmartScrollViewContent::CalcEndDataIndex() {
    return std::min(DataCount - 1, PerLine() * (_currentScrollDataIndex + _viewCount + _cacheViewCount));
}

// Both limits belong to the window. Slots whose element is gone are cleared as well, and the walk
// from the back leaves lower slots in place during removal.
void UIMultiSmartScrollViewContent::ElementRemove(int start, int end) {
    for (int i = static_cast<int>(ActiveElements.size()) - 1; i >= 0; --i) {
        UIContentElement* e = ActiveElements[i].Get();
        if (!e || e->DataIndex() < start || e->DataIndex() > end) DeleteElement(i);
    }
}

void UIMultiSmartScrollViewContent::ElementCreatAsync(int start, int end) {
    for (int i = start; i <= end && i < DataCount; ++i)
        if (!GetByDataIndex(i)) CreateElementAsync(i);
}

// Creates one element per step, waiting for the interval, or for one frame when it is 0. The list
// may vanish or change during a wait, so the Ref, the data count and the element's presence are
// tested again for each index.
engine::Routine UIMultiSmartScrollViewContent::DelayCreate(engine::Ref<UIMultiSmartScrollViewContent> self, int start,
                                                          int end, float interval) {
    for (int i = start; i <= end; ++i) {
        if (!self) co_return;
        if (i >= self->DataCount || self->GetByDataIndex(i)) continue;
        self->CreateElementAsync(i);
        if (interval > 0) co_await engine::WaitForSeconds{interval};
        else co_await engine::NextFrame{};
    }
}

// Sets the window for a line. With IsHiddenViewDelay on, about one view of elements is created at
// once and the rest one per frame, which spreads the cost of opening a list.
void UIMultiSmartScrollViewContent::SetUpdateRectElement(int line) {
    if (line < 0) return;
    _currentScrollDataIndex = line;
    int s = CalcStartDataIndex(), e = CalcEndDataIndex();
    ElementRemove(s, e);
    int screen = _viewCount * PerLine();
    engine::Ref<UIMultiSmartScrollViewContent> self(this);
    if (line == LastLine()) {
        if (IsHiddenViewDelay) {
            // At the last line the view shows the tail, so the delayed part is the front. With 100
            // elements, 1 per line, 5 in view and 2 spare, the window is 94 to 99: 94 waits and 95
            // to 99 are created now.
            int m = std::max(e - screen, s);
            ContextEntranceUtils::StaticStartRoutine(DelayCreate(self, s, m, 0));
            ElementCreatAsync(m + 1, e);
        } else {
            ElementCreatAsync(s, e);
        }
        return;
    }
    if (IsHiddenViewDelay) {
        int b = std::min(s + screen, e);
        if (b < e) ContextEntranceUtils::StaticStartRoutine(DelayCreate(self, b + 1, e, 0));
        ElementCreatAsync(s, b);
    } else {
        ElementCreatAsync(s, e);
    }
}

// Shows the list element by element: the front of the window appears at DelayShowTime intervals,
// while a second routine fills the rest at one per frame.
void UIMultiSmartScrollViewContent::DelaySetUpdateRectElement(int line) {
    if (line < 0) return;
    _currentScrollDataIndex = line;
    int s = CalcStartDataIndex(), e = CalcEndDataIndex();
    ElementRemove(s, e);
    int m = std::min(s + _viewCount * PerLine(), e);
    engine::Ref<UIMultiSmartScrollViewContent> self(this);
    if (m < e) ContextEntranceUtils::StaticStartRoutine(DelayCreate(self, m, e, 0));
    ContextEntranceUtils::StaticStartRoutine(DelayCreate(self, s, m, DelayShowTime));
}

// Waits for a first line to be set, since the window limits mean nothing while it is negative,
// then waits for the window as it stands at that moment.
engine::Routine UIMultiSmartScrollViewContent::WaitForLine(engine::Ref<UIMultiSmartScrollViewContent> self) {
    while (self && self->_currentScrollDataIndex < 0) co_await engine::NextFrame{};
    if (!self) co_return;
    engine::Routine wait = WaitForWindow(engine::Ref<UIContent>(self.Get()), self->CalcStartDataIndex(), self->CalcEndDataIndex());
    co_await wait;
}

engine::Routine UIMultiSmartScrollViewContent::WaitForSetUpdateRectElementAsync() {
    return WaitForLine(engine::Ref<UIMultiSmartScrollViewContent>(this));
}

void UIMultiSmartScrollViewContent::OnValueChanged(engine::Vector2 value) {
    UIScrollViewContent::OnValueChanged(value);
    float axis = _arrangement == Arrangement::Vertical ? value.y : value.x;
    // Values outside 0 to 1, as when the content is dragged past its end, leave the window as it
    // is.
    if (axis < 0 || axis > 1) return;
    int line = GetCurrentScrollDataIndex();
    if (line == _currentScrollDataIndex) return;
    // Once the user scrolls, the delay is switched off and stays off for later calls, so elements
    // coming into view are created without a frame's wait for each.
    IsHiddenViewDelay = false;
    SetUpdateRectElement(line);
}

// The table is rebuilt before the size update so that sizes and positions asked for from here on
// include the new lines. The added elements are created whether or not they fall in the window. A
// negative count creates nothing.
void UIMultiSmartScrollViewContent::AddElements(int n) {
    DataCount += n;
    CalcTotalHeightOrWidth(DataCount);
    if (n > 0) SetUpdateContentSize();
    for (int i = DataCount - n; i < DataCount; ++i) CreateElementAsync(i);
}

void UIMultiSmartScrollViewContent::FucusCenter(int lineIndex) {
    if (lineIndex == 0) return;
    int d = lineIndex * PerLine();
    engine::Vector3 p = GetLocalPositionByDataIndex(d);
    float half = GetHeighOrWidthByDataIndex(d) / 2;
    engine::Vector2 content = SizeOf(Content.Get()), view = ViewportSize();
    float value;
    if (_arrangement == Arrangement::Horizontal) value = MathUtils::SafeDivideFloat(p.x + half - view.x / 2, content.x - view.x);
    else value = MathUtils::SafeDivideFloat(-p.y + half - view.y / 2, content.y - view.y);
    SetScrollbarValue(value, 0);
}
