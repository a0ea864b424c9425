/*
 * Copies an X11 window's pixels from the X server into a texture, turning the rows over and
 * picking each channel out by the image's own masks.
 */
#include "tests/engine/window/ShownPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>

std::shared_ptr<engine::Texture2D> ShownPixels(const engine::WindowHost& window) {
    SDL_SysWMinfo info;
    // SDL wants the caller's version filled in before the query, which fails without it.
    SDL_VERSION(&info.version);
    if (!window.Native() || !SDL_GetWindowWMInfo(window.Native(), &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    // Waits until the server has handled the requests sent so far on this connection.
    XSync(display, False);
    const int w = window.DrawableWidth(), h = window.DrawableHeight();
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return nullptr;
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // The mask's trailing zeros are the shift: with mask 0xff0000, pixel 0x336699 gives 0x33.
        // A zero mask has no such shift, so it yields 0.
        return mask ? static_cast<std::uint8_t>((pixel & mask) >> std::countr_zero(mask)) : std::uint8_t{0};
    };
    auto shown = std::make_shared<engine::Texture2D>("Shown", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // X counts rows from the top and the texture from the bottom: at height 600, y = 0
            // reads row 599.
            const unsigned long p = XGetPixel(image, x, h - 1 - y);
            shown->SetPixel(x, y, {channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask), 255});
        }
    XDestroyImage(image);
    return shown;
}
