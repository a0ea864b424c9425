#pragma once
// The virtualised lists: a list spawns pooled copies of one element template under its content
// rectangle, keeps only the elements of a window around the scroll position alive, places each
// at the position of its data index and tells its owner through two signals when an element
// must show the data of an index or was given up (index -1). Elements are spawned by routines
// stepped once per frame, since the pool may first load the template. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "game/ui/AutoUIInject.h"
#include "platform/context/Signal.h"

class PrefabPool;
class UIContent;

// One live element of a list.
class UIContentElement : public AutoInjectUI {
public:
    int DataIndex() const { return _dataIndex; }
    // Places, names, shows the element and raises the owner's init signal (destroy signal for a
    // negative index).
    void SetDataIndex(int value);
    void SetWrapContent(UIContent* content);
    UIContent* WrapContent() const;

    static void InjectFields(AutoUIInjectTable<UIContentElement>&) {}

protected:
    void OnDestroy() override;

    int _dataIndex = -1;
    engine::Ref<UIContent> _wrapContent;
};
AUTO_UI_INJECT(UIContentElement);

class UIContent : public engine::Script {
public:
    using ElementAction = std::function<void(engine::SceneObject* go, int dataIndex)>;
    using PositionFunc = std::function<engine::Vector3(int dataIndex)>;
    using ElementIndexFunc = std::function<int(int dataIndex)>;

    context::Signal<engine::SceneObject*, int> OnInitializeElementSignal;
    context::Signal<engine::SceneObject*, int> OnDestroyElementSignal;
    std::function<void()> SetUpdateContentSizeAction;
    engine::Ref<engine::RectTransform> Content;
    int DataCount = 0;
    bool IsFixCut = false;
    bool IsDynamicCut = false;
    int FocusLineIndex = 0;
    // Live elements; see InsertActive for the order.
    std::vector<engine::Ref<UIContentElement>> ActiveElements;
    PositionFunc GetElementLocalPositionFunc;
    bool IsDelayShowOneByOne = false;
    bool IsHiddenViewDelay = true;
    float DelayShowTime = 0;
    bool _isAlignCenter = false;

    virtual void Init(const std::string& elementPrefabResourcePath, int dataCount, ElementAction onInitializeElementAction,
                      ElementAction onDestroyElementAction, std::function<void()> setUpdateContentSizeAction,
                      ElementIndexFunc getElementIndexFunc, bool isNeedDestroyWhenDespawn,
                      PositionFunc getElementLocalPositionFunc = {}, bool isReinit = false);
    virtual void AlignCenter() {}
    virtual void AddElements(int addDataCount);
    virtual void FucusCenter(int /*lineIndex*/) {}
    virtual int GetCurrentScrollDataIndex() { return 0; }
    virtual void Reset();
    virtual void Refresh(int dataIndex);
    virtual UIContentElement* GetByDataIndex(int dataIndex) const;
    virtual engine::Vector3 GetLocalPositionByDataIndex(int dataIndex);
    virtual int CalcStartDataIndex() { return 0; }
    virtual int CalcEndDataIndex() { return 0; }
    virtual void DelaySetUpdateRectElement(int line);
    virtual void SetUpdateRectElement(int line);
    virtual engine::Routine WaitForSetUpdateRectElementAsync();
    virtual void CreateElementAsync(int dataIndex, std::function<void(UIContentElement*)> completeAction = {});
    virtual void ElementRemove(int startIndex, int endIndex);
    virtual void DeleteElement(int elementIndex);
    virtual void SetUpdateContentSize();
    virtual engine::Vector2 GetContentSize();

    void SetDataCount(int count);
    void RefreshAll();
    engine::Routine RefreshUIContent();
    void OnDestroyAllElements();
    bool IsExistDataByDataIndex(int dataIndex) const { return GetByDataIndex(dataIndex) != nullptr; }
    void DeleteElementByIndex(int elementIndex);
    // Spawns a copy under parent; completeAction gets it.
    engine::Routine AddChildAsync(engine::Transform* parent, std::function<void(engine::SceneObject*)> completeAction);

    const std::shared_ptr<PrefabPool>& ElementPrefabPool() const { return _elementPrefabPool; }
    const std::set<int>& InFlight() const { return _dataIndexs; }

protected:
    void OnDestroy() override;
    // The routine of CreateElementAsync, holding the list by handle across frames.
    static engine::Routine CreateElement(engine::Ref<UIContent> self, int dataIndex,
                                         std::function<void(UIContentElement*)> completeAction);
    static engine::Routine Spawn(engine::Ref<UIContent> self, engine::Ref<engine::Transform> parent,
                                 std::function<void(engine::SceneObject*)> completeAction);
    static engine::Routine WaitForWindow(engine::Ref<UIContent> self, int start, int end);
    // Runs the element through the owner's signals once it is placed; the toggle list adds its own.
    virtual UIContentElement* TouchElement(engine::SceneObject* go);
    void InsertActive(UIContentElement* element);
    void GiveUp(UIContentElement* element);
    void BindSignals(ElementAction onInit, ElementAction onDestroy);

    std::shared_ptr<PrefabPool> _elementPrefabPool;
    std::set<int> _dataIndexs;
};
