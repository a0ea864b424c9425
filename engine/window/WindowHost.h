#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context. It keeps the game's
// 9 : 16 design aspect inside whatever size the window has (bars fill the rest), tells the
// engine's screen the size of that game area, and turns SDL events into the engine's input
// (the left mouse button is touch 0, fingers are touches from 1 up), key presses, and the
// application's focus, pause and quit notifications. Its size and place are kept in a file
// of the data folder and come back on the next start.
#include <cstdint>
#include <map>
#include <string>

#include "engine/Rect.h"
#include "engine/Vector.h"
#include "engine/window/SubBufferCopy.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// Where the window stands on the desktop and how big it is, in window coordinates.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool known = false;
};

class WindowHost {
public:
    static constexpr float DesignAspect = 9.0f / 16.0f;  // width over height
    static constexpr const char* PlacementFileName = "window.json";

    struct Options {
        std::string title = "tilegame";
        // Size when nothing is remembered.
        int width = 450, height = 800;
        // The folder the placement file lives in; empty: nothing is remembered.
        std::string placementFolder;
        bool hidden = false;
        bool vsync = true;
    };

    WindowHost() = default;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;
    ~WindowHost();

    // False (after a logged line) when there is no display or no OpenGL 3.3.
    bool Open(const Options& options);
    // Saves the placement and closes the window.
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // Handles every waiting SDL event; call once before each frame.
    void PumpEvents();
    // Shows what was drawn.
    void Present();
    // Shows only a rectangle of what was drawn (pixels from the drawable's lower-left corner);
    // the rest of the window keeps what it showed. Shows all of it where CanPresentPart is false.
    void PresentPart(int x, int y, int width, int height);
    // The window system copies a part of the drawing onto the window (GLX's
    // GLX_MESA_copy_sub_buffer on X11): a frame that changed in part is shown in part.
    bool CanPresentPart() const { return static_cast<bool>(_subBufferCopy); }
    // True once after the window's pixels were lost or not shown yet (opened, uncovered, shown
    // again, resized): the next frame must be shown whether it changed or not.
    bool TakeExposed();

    // The drawable's size in pixels (larger than the window's on high-density screens).
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    // The part of the drawable the game draws into, in pixels from its lower-left corner.
    Rect GameArea() const { return _area; }
    WindowPlacement Placement() const { return _placement; }
    SDL_Window* Native() const { return _window; }

    // The largest rectangle of the design aspect centred in a drawable of that size.
    static Rect Letterbox(int width, int height);
    // A point in window coordinates (top-left origin) to the game's screen pixels (lower-left
    // origin of the game area).
    Vector2 WindowToScreen(float x, float y) const;

    static WindowPlacement LoadPlacement(const std::string& folder);
    static void SavePlacement(const std::string& folder, const WindowPlacement& placement);

private:
    void Handle(const SDL_Event& event);
    void Refit();
    void RememberPlacement();
    int FingerId(std::int64_t sdlFinger);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    SubBufferCopy _subBufferCopy;
    std::string _placementFolder;
    WindowPlacement _placement;
    int _drawableWidth = 0, _drawableHeight = 0;
    Rect _area;
    bool _minimized = false;
    bool _exposed = true;
    bool _mouseTouching = false;
    std::map<std::int64_t, int> _fingers;
};

}  // namespace engine
