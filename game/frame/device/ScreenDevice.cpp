/*
 * Fits the screen to a design resolution and derives the scales the UI layouts use. Load stores
 * the datum and the native screen size, then has SetResolutionToDatumAspectRation pick and apply a
 * render size, read back what the engine reports, and fill the remaining fields from it.
 * GetUIScale and GetUISize only read those results, so they mean nothing before Load has run.
 */
#include "game/frame/device/ScreenDevice.h"

#include <cmath>
#include <cstdint>

#include "game/core/MathUtils.h"
#include "game/frame/log/LogManager.h"

namespace {
// Rounded down and made even.
float EvenFloor(float v) {
    auto n = static_cast<std::int64_t>(std::floor(v));
    // Stepping down keeps the result from exceeding the input, for negatives too: 1081.7 gives
    // 1080, and -3 gives -4.
    if (n % 2 != 0) --n;
    return static_cast<float>(n);
}

int Whole(float v) { return static_cast<int>(v); }
}  // namespace

float ScreenDevice::CurrentScreenRatio() const { return MathUtils::SafeDivideFloat(OriginalResolution.x, OriginalResolution.y); }
float ScreenDevice::DatumScreenRatio() const { return MathUtils::SafeDivideFloat(DatumResolution.x, DatumResolution.y); }

void ScreenDevice::SetIsScreenCanDarken(bool value) {
    engine::Screen::SetSleepTimeout(value ? engine::SleepTimeout::SystemSetting : engine::SleepTimeout::NeverSleep);
}

void ScreenDevice::Load(float datumWidth, float datumHeight) {
    DatumResolution = {datumWidth, datumHeight};
    // Both sizes must be stored before the call below, which reads them as its input; AspectScale
    // has to wait until after it, because that call sets CurrentResolution.
    OriginalResolution = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    ScreenAspectRatio = MathUtils::SafeDivideFloat(OriginalResolution.x, OriginalResolution.y);
    DatumAspectRatio = MathUtils::SafeDivideFloat(datumWidth, datumHeight);
    SetResolutionToDatumAspectRation();
    AspectScale = MathUtils::SafeDivideFloat(CurrentResolution.x, DatumResolution.x);
}

void ScreenDevice::SetResolutionToDatumAspectRation() {
    float Ow = OriginalResolution.x, Oh = OriginalResolution.y;
    float Dw = DatumResolution.x, Dh = DatumResolution.y;
    // Compares the two aspects by cross-multiplying, without a division. Screen 2400x1000 against
    // datum 1000x500 gives 1200000 - 1000000 = 200000, so the screen is the wider one; a negative
    // result means it is taller, and zero means equal aspects.
    float d = Ow * Dh - Oh * Dw;
    IsOverScale = d > 0;
    UIResolution = DatumResolution;

    // A smaller render size is looked for only when the screen exceeds the datum on the matched
    // axis: height on a wider or equal screen, width on a taller one. Otherwise the native size is
    // used.
    engine::Vector2 target = (Oh > Dh && d >= 0) || (Ow > Dw && d < 0) ? GetSmallestResolutionLargerThanDatum()
                                                                        : OriginalResolution;
    engine::Screen::SetResolution(Whole(target.x) - 1, Whole(target.y) - 1, true);
    CurrentResolution = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    float Cw = CurrentResolution.x, Ch = CurrentResolution.y;

    if (d >= 0) {
        // The largest area of the datum's aspect inside the screen: full height here, full width
        // in the other branch. Screen 2400x1000 with aspect 2 gives 2000x1000.
        ShowResolution = {EvenFloor(Oh * DatumAspectRatio), Oh};
        MatchWidthOrHeight = 1;
        // The screen width in datum units, divided by the datum width. A current size of 1200x500
        // against datum 1000x500 gives 1200 / (500 / 500) / 1000 = 1.2, so the UI reaches 20
        // percent beyond the datum sideways.
        UIScale = MathUtils::SafeDivideFloat(MathUtils::SafeDivideFloat(Cw, MathUtils::SafeDivideFloat(Ch, Dh)), Dw);
    } else {
        ShowResolution = {Ow, EvenFloor(MathUtils::SafeDivideFloat(Ow, DatumAspectRatio))};
        MatchWidthOrHeight = 0;
        UIScale = MathUtils::SafeDivideFloat(MathUtils::SafeDivideFloat(Ch, MathUtils::SafeDivideFloat(Cw, Dw)), Dh);
    }
    CameraRect = {0, 0, 1, 1};
    ScreenScale = MathUtils::SafeDivideFloat(Cw, Ow);
    UIScreenScale = MathUtils::SafeDivideFloat(UIResolution.x, ShowResolution.x);

    LogManager::LogInfo("SetResolutionToDatumAspectRation: Origin[", Ow, "*", Oh, "], Current[", Whole(Cw), "*",
                        Whole(Ch), "], Show[", Whole(ShowResolution.x), "*", Whole(ShowResolution.y), "], UI[",
                        Whole(UIResolution.x), "*", Whole(UIResolution.y), "]");
}

std::vector<engine::Resolution> ScreenDevice::GetSameAspectRationResolutions() const {
    std::vector<engine::Resolution> kept;
    const std::int64_t w = engine::Screen::Width(), h = engine::Screen::Height();
    for (const engine::Resolution& r : engine::Screen::Resolutions()) {
        // Cross-multiplied in 64 bits, so the aspect match is exact and the products cannot
        // overflow.
        if (static_cast<std::int64_t>(r.width) * h != static_cast<std::int64_t>(r.height) * w) continue;
        // With the aspect already equal, the same width means the same height, so this drops
        // repeats that stand next to each other.
        if (!kept.empty() && kept.back().width == r.width) continue;
        kept.push_back(r);
    }
    return kept;
}

engine::Vector2 ScreenDevice::GetSmallestResolutionLargerThanDatum() const {
    std::vector<engine::Resolution> list = GetSameAspectRationResolutions();
    // Relies on the widths rising through the list: the wanted entry is the one whose left
    // neighbour is still narrower than the datum. Widths 960, 1280 and 1920 with datum 1200 give
    // 1280. The loop stops at index 1, which keeps i - 1 in range.
    for (std::size_t i = list.size(); i-- > 1;) {
        if (static_cast<float>(list[i].width) >= DatumResolution.x &&
            static_cast<float>(list[i - 1].width) < DatumResolution.x)
            return {static_cast<float>(list[i].width), static_cast<float>(list[i].height)};
    }
    return OriginalResolution;
}

void ScreenDevice::ResetResolution() {
    engine::Screen::SetResolution(Whole(OriginalResolution.x) - 10, Whole(OriginalResolution.y) - 10, true);
    engine::Resolution current = engine::Screen::CurrentResolution();
    LogManager::LogError("ResetResolution:", current.width, "*", current.height, " ", Whole(OriginalResolution.x), "*",
                         Whole(OriginalResolution.y), " ", engine::Screen::Width(), "*", engine::Screen::Height());
}

engine::Vector2 ScreenDevice::GetUIScale(bool isSingleDirection) const {
    if (!isSingleDirection) return {UIScale, UIScale};
    // Only the axis on which the screen exceeds the datum's shape is stretched; the matched axis
    // stays at 1.
    return IsOverScale ? engine::Vector2(UIScale, 1) : engine::Vector2(1, UIScale);
}

engine::Vector2 ScreenDevice::GetUISize(bool isSingleDirection) const {
    // With datum 1000x500 and UIScale 1.2 on a wider screen, the single-direction size is 1200x500
    // and the uniform one 1200x600.
    engine::Vector2 scale = GetUIScale(isSingleDirection);
    return {DatumResolution.x * scale.x, DatumResolution.y * scale.y};
}
