/*
 * Looks up GLX's partial buffer copy at run time and calls it through a stored pointer. Find fills
 * in function, display and window together or leaves the object empty, and Copy does nothing on an
 * empty one. In builds without SDL's X11 driver both compile to stubs.
 */
#include "engine/window/SubBufferCopy.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <sstream>
#include <string>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
using CopySubBuffer = void (*)(Display*, XID, int, int, int, int);
using QueryExtensions = const char* (*)(Display*, int);
}  // namespace
#endif

SubBufferCopy SubBufferCopy::Find(SDL_Window* window) {
    SubBufferCopy copy;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to check the structure's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return copy;
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    Display* display = info.info.x11.display;
    const char* names = query ? query(display, DefaultScreen(display)) : nullptr;
    std::istringstream list(names ? names : "");
    for (std::string name; list >> name;) {
        // Whole names are compared, since a substring search could match a longer name. The list
        // decides because GLX may return a pointer even for a function it does not support.
        if (name != "GLX_MESA_copy_sub_buffer") continue;
        copy._function = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        copy._display = display;
        copy._drawable = info.info.x11.window;
        break;
    }
#else
    (void)window;
#endif
    return copy;
}

void SubBufferCopy::Copy(int x, int y, int width, int height) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (_function && width > 0 && height > 0)
        reinterpret_cast<CopySubBuffer>(_function)(static_cast<Display*>(_display), _drawable, x, y, width, height);
#else
    (void)x, (void)y, (void)width, (void)height;
#endif
}

}  // namespace engine
