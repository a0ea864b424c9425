#pragma once
// A grid whose lines have per-kind extents along the scroll axis: the owner gives each data
// index a kind, the first element of a line sets the line's extent. A cumulative table of line
// ends is kept, and the current line is searched from the last one, not from the start.
#include <vector>

#include "game/ui/scroll/UIScrollViewContent.h"

class UIMultiSmartScrollViewContent : public UIScrollViewContent {
public:
    int _maxPerLine = 1;
    std::vector<float> _cellMultiHeightOrWidth;
    float _cellFixedHeightOrWidth = 200;
    float _cellWidthSpace = 0;
    float _cellHeightSpace = 0;
    float _cellSideWidthSpace = 0;
    float _cellSideHeightSpace = 0;
    int _viewCount = 5;
    int _cacheViewCount = 2;
    int _currentScrollDataIndex = -1;

    int MaxPerLine() const { return _maxPerLine; }

    void Init(const std::string& elementPrefabResourcePath, int dataCount, ElementAction onInitializeElementAction,
              ElementAction onDestroyElementAction, std::function<void()> setUpdateContentSizeAction,
              ElementIndexFunc getElementIndexFunc, bool isNeedDestroyWhenDespawn,
              PositionFunc getElementLocalPositionFunc = {}, bool isReinit = false) override;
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

    float GetHeighOrWidthByDataIndex(int dataIndex) const;
    float GetTotalHeighOrWidthByDataIndex(int dataIndex) const;
    float GetWholeTotalHeighOrWidth() const;
    void CalcTotalHeightOrWidth(int dataCount);
    const std::vector<float>& TotalHeightOrWidth() const { return _totalHeightOrWidth; }

    static void Fields(engine::FieldTable<UIMultiSmartScrollViewContent>& t);

protected:
    // Lines run one per element when the template's count is not positive.
    int PerLine() const { return _maxPerLine > 0 ? _maxPerLine : 1; }
    int LastLine() const;
    void ElementCreatAsync(int start, int end);
    static engine::Routine DelayCreate(engine::Ref<UIMultiSmartScrollViewContent> self, int start, int end, float interval);
    static engine::Routine WaitForLine(engine::Ref<UIMultiSmartScrollViewContent> self);

    ElementIndexFunc _onGetElementIndexFunc;
    std::vector<float> _totalHeightOrWidth;
};
ENGINE_COMPONENT(UIMultiSmartScrollViewContent);
