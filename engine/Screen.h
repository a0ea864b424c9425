#pragma once
// The screen: size in pixels, full-screen flag, sleep time-out, the supported resolutions and
// the safe area. Headless it is a virtual 720 x 1280 portrait screen; the host (or a test)
// tells it what the device offers, and a resolution request applies at once.
#include <vector>

#include "engine/Rect.h"

namespace engine {

struct Resolution {
    int width = 0, height = 0;
    int refreshRate = 60;
    constexpr bool operator==(const Resolution&) const = default;
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int Width();
    static int Height();
    static bool FullScreen();
    static void SetResolution(int width, int height, bool fullScreen);
    static int GetSleepTimeout();
    static void SetSleepTimeout(int value);
    static float Dpi();

    // The size the screen runs at now.
    static Resolution CurrentResolution();
    // The full-screen resolutions the device supports, ascending; the current one when the
    // host gave none.
    static std::vector<Resolution> Resolutions();
    // The part of the screen not covered by notches and rounded corners, in pixels from the
    // lower-left corner; the whole screen unless the host set one.
    static Rect SafeArea();

    // Host side: what the device offers.
    static void SetResolutions(std::vector<Resolution> resolutions);
    static void SetSafeArea(Rect area);
};

}  // namespace engine
