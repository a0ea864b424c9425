/*
 * Builds the bar's data and shows Current / Total on the slider.
 */
#include "game/ui/widgets/UIBoxProgress.h"

#include <algorithm>

#include "game/core/MathUtils.h"

UIBoxProgress::BoxProgressData::BoxProgressData(const std::vector<BoxOpenData>* boxes, int current, int total) {
    if (!boxes) return;
    BoxesOpenData = *boxes;
    for (const BoxOpenData& b : BoxesOpenData) MaxRequirement = std::max(MaxRequirement, b.Requirement);
    Current = current;
    // Total never falls below the largest requirement: total 20 with boxes at 10 and 30 gives 30,
    // so 15 stars fill half.
    Total = std::max(total, MaxRequirement);
}

void UIBoxProgress::Init(const BoxProgressData& data) {
    _boxProgressData = data;
    if (Progress)
        Progress->SetValue(MathUtils::SafeDivideFloat(static_cast<float>(data.Current), static_cast<float>(data.Total)));
}
