/*
 * Static accessors over the ScreenState held by World, so screen settings live and change with the
 * world that World::Get returns. Reads go straight to that state, with fallbacks worked out on the
 * call where the host supplied no resolutions or safe area.
 */
#include "engine/Screen.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {
namespace {
World::ScreenState& S() { return World::Get().screen; }
}

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
bool Screen::FullScreen() { return S().fullScreen; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
    // A zero or negative size keeps the old value for that side alone; the full-screen flag is
    // still applied.
    if (width > 0) S().width = width;
    if (height > 0) S().height = height;
    S().fullScreen = fullScreen;
}
int Screen::GetSleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { S().sleepTimeout = value; }
float Screen::Dpi() { return S().dpi; }

Resolution Screen::CurrentResolution() { return {S().width, S().height, S().refreshRate}; }

std::vector<Resolution> Screen::Resolutions() {
    if (S().resolutions.empty()) return {CurrentResolution()};
    return S().resolutions;
}

Rect Screen::SafeArea() {
    if (S().safeArea) return *S().safeArea;
    return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}

void Screen::SetResolutions(std::vector<Resolution> resolutions) {
    // Refresh rate isn't compared, so entries of equal size keep the host's order.
    std::stable_sort(resolutions.begin(), resolutions.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    S().resolutions = std::move(resolutions);
}

void Screen::SetSafeArea(Rect area) { S().safeArea = area; }

}  // namespace engine
