#pragma once
// Copying a part of a window's back buffer onto the window, where the window system offers it
// (X11 with GLX_MESA_copy_sub_buffer). Apart from the window host: X11's headers define names
// that clash with the engine's.
struct SDL_Window;

namespace engine {

class SubBufferCopy {
public:
    // Empty where the window is not an X11 window or GLX lacks the extension.
    static SubBufferCopy Find(SDL_Window* window);
    explicit operator bool() const { return _function != nullptr; }
    // Copies the rectangle (pixels from the lower-left corner) of the back buffer onto the window.
    void Copy(int x, int y, int width, int height) const;

private:
    void (*_function)() = nullptr;  // glXCopySubBufferMESA
    void* _display = nullptr;
    unsigned long _drawable = 0;
};

}  // namespace engine
