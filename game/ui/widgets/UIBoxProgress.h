/*
 * Holds the state of a reward-box bar: a caller builds a BoxProgressData and passes it to Init,
 * which keeps a copy and sets the slider.
 */
#pragma once
// The reward-box bar: stars gathered against the boxes' requirements, the boxes in a list.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ComponentFields.h"
#include "engine/Slider.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/scroll/UIScrollViewContent.h"

class UIBoxProgress : public AutoInjectUI {
public:
    struct BoxOpenData {
        int Requirement = 0;
        bool IsOpened = false;
        bool IsOnlyShow = false;
        std::string ShowText;
        // Reaching the requirement exactly is enough: with Requirement 10, 9 stars give false and
        // 10 give true, until IsOpened is set.
        bool CanOpen(int currentStarCount) const { return !IsOpened && currentStarCount >= Requirement; }
    };
    struct BoxProgressData {
        int Total = 0;
        int Current = 0;
        std::vector<BoxOpenData> BoxesOpenData;
        int MaxRequirement = 0;
        BoxProgressData() = default;
        // A null boxes pointer leaves Current and Total at 0, whatever was passed.
        BoxProgressData(const std::vector<BoxOpenData>* boxes, int current, int total);
        // For a bar without boxes: a negative total becomes 0, while current is kept as given.
        BoxProgressData(int current, int total) : Total(std::max(total, 0)), Current(current) {}
    };

    engine::Ref<engine::Slider> Progress;
    engine::Ref<UIScrollViewContent> BoxPanel;

    void Init(const BoxProgressData& data);
    static int GetBoxSpriteId(const BoxProgressData&, int) { return -1; }

    static void InjectFields(AutoUIInjectTable<UIBoxProgress>& t) { t.Field("Progress", &UIBoxProgress::Progress); }
    static void Fields(engine::FieldTable<UIBoxProgress>& t) {
        t.Field("Progress", &UIBoxProgress::Progress).Field("BoxPanel", &UIBoxProgress::BoxPanel);
    }

protected:
    BoxProgressData _boxProgressData;
};
AUTO_UI_INJECT(UIBoxProgress);
ENGINE_COMPONENT(UIBoxProgress);
