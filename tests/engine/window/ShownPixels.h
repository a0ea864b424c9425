#pragma once
// What the window shows, as the window system holds it (not what the renderer drew): an X11
// window's pixels, rows bottom-up as the renderer reads its own. Apart from the tests' other
// helpers: X11's headers define names that clash with the engine's.
#include <memory>

#include "engine/Texture.h"
#include "engine/window/WindowHost.h"

// Null where the window is not an X11 window.
std::shared_ptr<engine::Texture2D> ShownPixels(const engine::WindowHost& window);
