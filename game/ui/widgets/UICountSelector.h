/*
 * Declares two separate choosers that follow the same path: a button click computes a new count,
 * SetCurrentCount limits it, refreshes the text and calls the stored callback. Init supplies the
 * limits and the callback; before it runs the maximum is 0, which holds UICountSelector at 1 or
 * less and leaves UICountSelectorBig without an upper limit.
 */
#pragma once
// Quantity choosers: step buttons change a count kept between a default and a maximum, the
// count is shown in a text and the owner hears every change.
#include <functional>

#include "engine/ComponentFields.h"
#include "engine/Text.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class UICountSelector : public AutoInjectUI {
public:
    using MyonClickDelegate = std::function<void()>;

    engine::Ref<engine::Text> Value;
    engine::Ref<EventTriggerListener> IncreaseSmall, IncreaseBig, DecreaseSmall, DecreaseBig;
    engine::Ref<engine::Text> IncreaseSmallText, IncreaseBigText, DecreaseSmallText, DecreaseBigText;
    // The two step sizes are read once in Start, so they must be set before it; later changes do
    // not reach the buttons.
    int SmallCount = 1;
    int BigCount = 10;

    int CurrentCount() const { return _currentCount; }
    void SetCurrentCount(int value);
    // Refreshes the text only: the current count is not cut until the next SetCurrentCount, and
    // the callback is not called.
    void SetMaxCount(int value);
    void UpdateValue();
    void Init(int maxCount, int defaultCount, MyonClickDelegate myonClickDelegate, bool isShowMaxValue,
              int textChangeColorValue);

    // The step labels need explicit paths because each is a child named Text under its own button.
    static void InjectFields(AutoUIInjectTable<UICountSelector>& t) {
        t.Field("Value", &UICountSelector::Value)
            .Field("IncreaseSmall", &UICountSelector::IncreaseSmall)
            .Field("IncreaseBig", &UICountSelector::IncreaseBig)
            .Field("DecreaseSmall", &UICountSelector::DecreaseSmall)
            .Field("DecreaseBig", &UICountSelector::DecreaseBig)
            .Field("IncreaseSmallText", &UICountSelector::IncreaseSmallText, AutoUIInject::Path("IncreaseSmall/Text"))
            .Field("IncreaseBigText", &UICountSelector::IncreaseBigText, AutoUIInject::Path("IncreaseBig/Text"))
            .Field("DecreaseSmallText", &UICountSelector::DecreaseSmallText, AutoUIInject::Path("DecreaseSmall/Text"))
            .Field("DecreaseBigText", &UICountSelector::DecreaseBigText, AutoUIInject::Path("DecreaseBig/Text"));
    }
    static void Fields(engine::FieldTable<UICountSelector>& t) {
        t.Field("SmallCount", &UICountSelector::SmallCount).Field("BigCount", &UICountSelector::BigCount);
    }

protected:
    void Start() override;

    MyonClickDelegate _myonClickDelegate;
    int _maxCount = 0;
    bool _isShowMaxCoune = false;
    // Used only when the maximum is not shown; counts from this value upward are red.
    int _textChangeColorValue = 0;
    int _currentCount = 0;
    // Replaces any count of 0 or less in SetCurrentCount.
    int _defaultCount = 0;
};
AUTO_UI_INJECT(UICountSelector);
ENGINE_COMPONENT(UICountSelector);

class UICountSelectorBig : public AutoInjectUI {
public:
    // Upper bound for _maxChangeCount: Init given 80 stores 50, given 20 stores 20.
    static constexpr int GlobalMaxCount = 50;

    engine::Ref<engine::Text> Value;
    engine::Ref<EventTriggerListener> IncreaseOne, IncreaseTen, IncreaseFifty, DecreaseOne, DecreaseTen, DecreaseFifty;

    int CurrentCount() const { return _currentCount; }
    void SetCurrentCount(int value);
    void Init(int maxCount, int maxChangeCount, int defaultCount, std::function<void()> myonClickDelegate);

    static void InjectFields(AutoUIInjectTable<UICountSelectorBig>& t) {
        t.Field("Value", &UICountSelectorBig::Value)
            .Field("IncreaseOne", &UICountSelectorBig::IncreaseOne)
            .Field("IncreaseTen", &UICountSelectorBig::IncreaseTen)
            .Field("IncreaseFifty", &UICountSelectorBig::IncreaseFifty)
            .Field("DecreaseOne", &UICountSelectorBig::DecreaseOne)
            .Field("DecreaseTen", &UICountSelectorBig::DecreaseTen)
            .Field("DecreaseFifty", &UICountSelectorBig::DecreaseFifty);
    }

protected:
    void Start() override;

    std::function<void()> _myonClickDelegate;
    // Only compared with 0: zero turns the upper limit off, any other value lets _maxChangeCount
    // apply.
    int _maxCount = 0;
    int _maxChangeCount = 0;
    int _currentCount = 0;
};
AUTO_UI_INJECT(UICountSelectorBig);
