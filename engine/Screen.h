#pragma once
// The screen: size in pixels, full-screen flag, sleep time-out. Headless it is a virtual
// 720 x 1280 portrait screen.
namespace engine {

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
};

}  // namespace engine
