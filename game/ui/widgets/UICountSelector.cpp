/*
 * Wires the step buttons of both choosers and applies their limits. Start adds a handler per
 * button, a click feeds the current count plus its step to SetCurrentCount, and that clamps,
 * writes the text and notifies the owner. Init sets the count directly, without clamping.
 */
#include "game/ui/widgets/UICountSelector.h"

#include <algorithm>
#include <string>

#include "game/core/StringUtils.h"

namespace {
// Adds a step to the button's click delegates, keeping what they hold.
template <class S>
void AddStep(EventTriggerListener* button, S* selector, int step) {
    if (!button) return;
    // The handler holds a Ref and not the raw pointer, so a click after the selector is destroyed
    // does nothing.
    engine::Ref<S> ref(selector);
    button->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::WithToken(
        selector, [ref, step](engine::SceneObject*, engine::PointerEventData&) {
            if (S* s = ref.Get()) s->SetCurrentCount(s->CurrentCount() + step);
        }));
}
}  // namespace

// ---- UICountSelector ----

void UICountSelector::Start() {
    AddStep(IncreaseSmall.Get(), this, SmallCount);
    AddStep(IncreaseBig.Get(), this, BigCount);
    AddStep(DecreaseSmall.Get(), this, -SmallCount);
    AddStep(DecreaseBig.Get(), this, -BigCount);
}

void UICountSelector::SetCurrentCount(int value) {
    _currentCount = value;
    // Example with default 1 and maximum 5: from 3, a step of -10 gives -7 and falls back to 1,
    // while +10 gives 13 and is cut to 5. A maximum of 0 still leaves 1.
    if (_currentCount <= 0) _currentCount = _defaultCount;
    if (_currentCount > _maxCount) _currentCount = std::max(1, _maxCount);
    UpdateValue();
    if (_myonClickDelegate) _myonClickDelegate();
}

void UICountSelector::UpdateValue() {
    if (!Value) return;
    if (_isShowMaxCoune) {
        Value->SetText(StringUtils::LinkText(_currentCount, "/", _maxCount));
        return;
    }
    // The threshold itself is already red: with 10, a count of 9 is white and 10 is red.
    Value->SetText(StringUtils::FormatColor(std::to_string(_currentCount),
                                            _currentCount < _textChangeColorValue ? "#FFFFFF" : "#FF0000"));
}

void UICountSelector::Init(int maxCount, int defaultCount, MyonClickDelegate myonClickDelegate, bool isShowMaxValue,
                           int textChangeColorValue) {
    _currentCount = _defaultCount = defaultCount;
    _textChangeColorValue = textChangeColorValue;
    _isShowMaxCoune = isShowMaxValue;
    _maxCount = maxCount;
    UpdateValue();
    // Called before the move, which may leave the parameter empty.
    if (myonClickDelegate) myonClickDelegate();
    _myonClickDelegate = std::move(myonClickDelegate);
}

void UICountSelector::SetMaxCount(int value) {
    _maxCount = value;
    UpdateValue();
}

// ---- UICountSelectorBig ----

void UICountSelectorBig::Start() {
    AddStep(IncreaseOne.Get(), this, 1);
    AddStep(IncreaseTen.Get(), this, 10);
    AddStep(IncreaseFifty.Get(), this, 50);
    AddStep(DecreaseOne.Get(), this, -1);
    AddStep(DecreaseTen.Get(), this, -10);
    AddStep(DecreaseFifty.Get(), this, -50);
}

void UICountSelectorBig::SetCurrentCount(int value) {
    _currentCount = value < 2 ? 1 : value;
    // A _maxCount of 0 switches the upper limit off. Otherwise _maxChangeCount is the limit: with
    // 50, a step of 50 from 1 gives 51 and is cut to 50.
    if (_maxCount != 0 && _currentCount > _maxChangeCount) _currentCount = std::max(1, _maxChangeCount);
    if (Value) Value->SetText(std::to_string(_currentCount));
    if (_myonClickDelegate) _myonClickDelegate();
}

void UICountSelectorBig::Init(int maxCount, int maxChangeCount, int defaultCount, std::function<void()> myonClickDelegate) {
    _currentCount = defaultCount;
    _maxCount = maxCount;
    _maxChangeCount = std::min(maxChangeCount, GlobalMaxCount);
    if (Value) Value->SetText(std::to_string(_currentCount));
    if (myonClickDelegate) myonClickDelegate();
    _myonClickDelegate = std::move(myonClickDelegate);
}
