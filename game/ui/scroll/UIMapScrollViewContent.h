#pragma once
// Cells of per-kind width and height laid out row by row on a plane that may scroll both ways.
// Every cell position is computed once per Init; the window is a rectangle of rows and columns
// from the first visible cell onwards. Its scroll value is two-axis, y = 1 at the top.
#include <set>
#include <vector>

#include "game/ui/scroll/UIScrollViewContent.h"

class UIMapScrollViewContent : public UIScrollViewContent {
public:
    bool _vertical = true;
    bool _horizontal = true;
    int _maxPerLine = 1;
    std::vector<engine::Vector2> _cellMultiSize;
    float _cellWidthSpace = 0;
    float _cellHeightSpace = 0;
    float _cellSideWidthSpace = 0;
    float _cellSideHeightSpace = 0;
    int _viewRowCount = 5;
    int _viewColumnCount = 5;
    int _cacheViewCount = 1;
    int _firstScrollDataIndex = -1;

    void Init(const std::string& elementPrefabResourcePath, int dataCount, ElementAction onInitializeElementAction,
              ElementAction onDestroyElementAction, std::function<void()> setUpdateContentSizeAction,
              ElementIndexFunc getElementIndexFunc, bool isNeedDestroyWhenDespawn,
              PositionFunc getElementLocalPositionFunc = {}, bool isReinit = false) override;
    void Refresh(int dataIndex) override;
    engine::Vector3 GetLocalPositionByDataIndex(int dataIndex) override;
    int CalcStartDataIndex() override;
    void SetUpdateRectElement(int firstIndex) override;
    engine::Routine WaitForSetUpdateRectElementAsync() override;
    engine::Vector2 GetContentSize() override;
    void OnValueChanged(engine::Vector2 value) override;

    engine::Vector2 GetScrollbarValue();
    void SetScrollbarValue(engine::Vector2 value, float changeTime = 0);
    // The one-float form is a misuse here: logged, nothing moves.
    void SetScrollbarValue(float value, float changeTime = 0) override;
    engine::Vector2 GetElementSizeByIndex(int dataIndex) const;
    std::set<int> CalcActiveDataIndexSet(int start) const;
    void CalcTotalSize(int dataCount);
    engine::Vector2 TotalSize() const { return _totalSize; }

    static void Fields(engine::FieldTable<UIMapScrollViewContent>& t);

protected:
    int PerLine() const { return _maxPerLine > 0 ? _maxPerLine : 1; }
    int KindOf(int dataIndex) const { return _onGetElementIndexFunc ? _onGetElementIndexFunc(dataIndex) : 0; }
    void Place(engine::Vector2 value);
    static engine::Routine WaitForWindowSet(engine::Ref<UIMapScrollViewContent> self);

    ElementIndexFunc _onGetElementIndexFunc;
    std::vector<engine::Vector2> _cellPositions;
    engine::Vector2 _totalSize;
};
ENGINE_COMPONENT(UIMapScrollViewContent);
