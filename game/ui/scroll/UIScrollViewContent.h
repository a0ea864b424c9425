#pragma once
// Lists driven by an engine scroll rect: the normalised scroll position (0 the start, 1 the end,
// or the attached scrollbar's own value), direct and gliding placement, and the uniform grid,
// whose window runs from `_cacheViewCount` lines before the current line to `_viewCount` +
// `_cacheViewCount` lines after it.
#include "engine/ComponentFields.h"
#include "engine/ScrollRect.h"
#include "game/ui/scroll/UIContent.h"

class UIScrollViewContent : public UIContent {
public:
    enum class Arrangement { Horizontal = 0, Vertical = 1 };

    Arrangement _arrangement = Arrangement::Vertical;
    engine::Ref<engine::ScrollRect> ScrollRect;

    float GetScrollbarValue();
    virtual void SetScrollbarValue(float value, float changeTime = 0);
    // Horizontal: centres the point focusWidth of the content in the viewport.
    void FucusCenter(float focusWidth);
    using UIContent::FucusCenter;
    void SetVerticalScrollbarValue(float value);
    void SetHorizontalScrollbarValue(float value);
    virtual void OnValueChanged(engine::Vector2 value);

    static void Fields(engine::FieldTable<UIScrollViewContent>& t);

protected:
    void OnDestroy() override;
    engine::Vector2 ViewportSize() const;
    // Replaces every listener of the scroll rect's event with OnValueChanged.
    void ListenToScrollRect();
};
ENGINE_COMPONENT(UIScrollViewContent);

class UISmartScrollViewContent : public UIScrollViewContent {
public:
    int _maxPerLine = 1;
    float _cellWidth = 200;
    float _cellHeight = 200;
    float _cellWidthSpace = 0;
    float _cellHeightSpace = 0;
    float _cellSideWidthSpace = 0;
    float _cellSideHeightSpace = 0;
    int _viewCount = 5;
    int _cacheViewCount = 2;
    int _currentScrollPerLineIndex = -1;

    void Init(const std::string& elementPrefabResourcePath, int dataCount, ElementAction onInitializeElementAction,
              ElementAction onDestroyElementAction, std::function<void()> setUpdateContentSizeAction,
              ElementIndexFunc getElementIndexFunc, bool isNeedDestroyWhenDespawn,
              PositionFunc getElementLocalPositionFunc = {}, bool isReinit = false) override;
    void AlignCenter() override;
    void AddElements(int addDataCount) override;
    void FucusCenter(int lineIndex) override;
    using UIScrollViewContent::FucusCenter;
    int GetCurrentScrollDataIndex() override;
    engine::Vector3 GetLocalPositionByDataIndex(int dataIndex) override;
    int CalcStartDataIndex() override;
    int CalcEndDataIndex() override;
    void DelaySetUpdateRectElement(int line) override;
    void SetUpdateRectElement(int line) override;
    engine::Routine WaitForSetUpdateRectElementAsync() override;
    void ElementRemove(int startIndex, int endIndex) override;
    engine::Vector2 GetContentSize() override;
    void OnValueChanged(engine::Vector2 value) override;

    void Focus(int dataIndex);
    void ScrollLoop() {}
    void ElementCreatAsync(int start, int end);
    engine::Routine DelayElementCreat(int start, int end, float interval);
    int MaxPerLine() const { return std::max(_maxPerLine, 1); }

    static void Fields(engine::FieldTable<UISmartScrollViewContent>& t);

protected:
    static engine::Routine DelayCreate(engine::Ref<UISmartScrollViewContent> self, int start, int end, float interval);
    static engine::Routine WaitForLine(engine::Ref<UISmartScrollViewContent> self);
    // The uniform-grid window update over the current line `line`.
    void UpdateWindow(int line, int lastLine);
    int LastLine() const;
};
ENGINE_COMPONENT(UISmartScrollViewContent);
