/*
 * Checks how a screen device fits a fixed 720x1280 portrait design onto screens of other shapes.
 * The tests put a size, and where needed a list of offered sizes, into the static Screen state,
 * and the device reads that state when it loads. Loading also writes back to Screen, so the size
 * must be set again before another device is loaded. The later tests set the device's fields by
 * hand or use its sleep switch without loading.
 */
#include "game/frame/device/ScreenDevice.h"

#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "tests/support/TestWorld.h"

using engine::Resolution;
using engine::Screen;

namespace {

class ScreenDeviceTest : public WorldTest {};

TEST_F(ScreenDeviceTest, LoadAgainstThePortraitDesignForSeveralScreens) {
    struct Case {
        int width, height;
        std::vector<Resolution> offered;
        bool overScale;
        float match;
        int currentWidth, currentHeight;  // one pixel below the chosen size
        float showWidth, showHeight;
    };
    const Case cases[] = {
        {1080, 2340, {}, false, 0, 1079, 2339, 1080, 1920},
        {720, 1280, {}, false, 1, 719, 1279, 720, 1280},
        {2048, 1536, {{1024, 768, 60}, {2048, 1536, 60}}, true, 1, 2047, 1535, 864, 1536},
        // 100 / 0.5625 = 177.8: the show side is made even.
        {100, 200, {}, false, 0, 99, 199, 100, 176},
        // Taller than the datum and wider than it: the smallest offered size at least as wide.
        {1440, 2960, {{540, 1110, 60}, {1080, 2220, 60}, {1440, 2960, 60}}, false, 0, 1079, 2219, 1440, 2560},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Screen outlives the device of each round, and the previous Load left it one pixel
        // smaller, so both the size and the offered list are set anew for every case.
        Screen::SetResolution(c.width, c.height, true);
        Screen::SetResolutions(c.offered);
        ScreenDevice device;
        device.Load(720, 1280);
        float Cw = static_cast<float>(c.currentWidth), Ch = static_cast<float>(c.currentHeight);
        EXPECT_EQ(device.IsOverScale, c.overScale);
        EXPECT_FLOAT_EQ(device.MatchWidthOrHeight, c.match);
        EXPECT_EQ(device.CurrentResolution, engine::Vector2(Cw, Ch));
        EXPECT_EQ(Screen::Width(), c.currentWidth);
        EXPECT_EQ(device.ShowResolution, engine::Vector2(c.showWidth, c.showHeight));
        EXPECT_EQ(device.UIResolution, engine::Vector2(720, 1280));
        // The design side that is matched keeps its length and the other one stretches. For
        // 2048x1536 the height is matched: 2047 / (1535 / 1280) is about 1707, and over 720 that
        // gives about 2.37. For 1080x2340 the width is matched: 2339 / (1079 / 720) is about 1561,
        // and over 1280 about 1.22.
        float uiScale = c.match == 1 ? (Cw / (Ch / 1280)) / 720 : (Ch / (Cw / 720)) / 1280;
        EXPECT_FLOAT_EQ(device.UIScale, uiScale);
        EXPECT_FLOAT_EQ(device.ScreenScale, Cw / static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(device.UIScreenScale, 720 / c.showWidth);
        EXPECT_FLOAT_EQ(device.AspectScale, Cw / 720);
        EXPECT_EQ(device.CameraRect, engine::Rect(0, 0, 1, 1));
        EXPECT_FLOAT_EQ(device.ScreenRatioDiff(), 0.5625f - static_cast<float>(c.width) / static_cast<float>(c.height));
    }
}

TEST_F(ScreenDeviceTest, UIScaleAndSizeAlongTheFreeAxis) {
    Screen::SetResolution(2048, 1536, true);
    ScreenDevice wide;
    wide.Load(720, 1280);
    // With true the factor goes only to the axis that is not matched, x on a wide screen and y on
    // a tall one; with false it goes to both.
    EXPECT_EQ(wide.GetUIScale(true), engine::Vector2(wide.UIScale, 1));
    EXPECT_EQ(wide.GetUIScale(false), engine::Vector2(wide.UIScale, wide.UIScale));
    EXPECT_EQ(wide.GetUISize(true), engine::Vector2(720 * wide.UIScale, 1280));

    Screen::SetResolution(1080, 2340, true);
    ScreenDevice tall;
    tall.Load(720, 1280);
    EXPECT_EQ(tall.GetUIScale(true), engine::Vector2(1, tall.UIScale));
    EXPECT_EQ(tall.GetUISize(true), engine::Vector2(720, 1280 * tall.UIScale));
    EXPECT_FALSE(tall.IsLandscape());
    EXPECT_EQ(log.Count(engine::LogType::Log,
                        "SetResolutionToDatumAspectRation: Origin[1080*2340], Current[1079*2339], Show[1080*1920], "
                        "UI[720*1280]"),
              1);
}

TEST_F(ScreenDeviceTest, SmallestOfferedResolutionAtLeastAsWideAsTheDatum) {
    Screen::SetResolution(1440, 1080, true);
    ScreenDevice device;
    // The two fields are filled by hand instead of through Load, since the lookups below need just
    // the design width and the 4:3 shape of the original size.
    device.DatumResolution = {720, 1280};
    device.OriginalResolution = {1440, 1080};

    Screen::SetResolutions({{640, 480, 60}, {1080, 810, 60}, {1080, 810, 30}, {1440, 1080, 60}, {1280, 720, 60}});
    auto same = device.GetSameAspectRationResolutions();
    ASSERT_EQ(same.size(), 3u);  // the 16:9 one is dropped, the 30 Hz twin collapses
    EXPECT_EQ(same[1].refreshRate, 60);
    EXPECT_EQ(device.GetSmallestResolutionLargerThanDatum(), engine::Vector2(1080, 810));

    // No 4:3 entry here is narrower than 720, and the original 1440x1080 is expected rather than
    // 720x540. An empty list gives the original size too.
    Screen::SetResolutions({{720, 540, 60}, {1080, 810, 60}});
    EXPECT_EQ(device.GetSmallestResolutionLargerThanDatum(), engine::Vector2(1440, 1080));
    Screen::SetResolutions({});
    EXPECT_EQ(device.GetSmallestResolutionLargerThanDatum(), engine::Vector2(1440, 1080));
}

TEST_F(ScreenDeviceTest, ScreenCanDarkenSwitchesTheSleepTimeOut) {
    ScreenDevice device;
    // Off comes before on, so the system setting is seen to replace NeverSleep.
    device.SetIsScreenCanDarken(false);
    EXPECT_EQ(Screen::GetSleepTimeout(), engine::SleepTimeout::NeverSleep);
    device.SetIsScreenCanDarken(true);
    EXPECT_EQ(Screen::GetSleepTimeout(), engine::SleepTimeout::SystemSetting);
}

}  // namespace
