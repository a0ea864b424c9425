#include "engine/Screen.h"

#include "engine/World.h"

namespace engine {
namespace {
World::ScreenState& S() { return World::Get().screen; }
}

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
bool Screen::FullScreen() { return S().fullScreen; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width > 0) S().width = width;
    if (height > 0) S().height = height;
    S().fullScreen = fullScreen;
}
int Screen::GetSleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { S().sleepTimeout = value; }
float Screen::Dpi() { return S().dpi; }

}  // namespace engine
