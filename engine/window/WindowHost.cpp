/*
 * Runs one SDL window from opening to closing and feeds its events to Input, Runtime and
 * Application. Open reads the stored placement, creates window and context, and calls Refit, which
 * measures the drawable and sets the game area. PumpEvents hands each event to Handle, and pointer
 * positions go through WindowToScreen, which relies on the sizes from the last Refit. Moves and
 * resizes call RememberPlacement, whose latest result Close writes to disk. Touch state lives in
 * _mouseTouching and _fingers, so a touch ends only if its beginning was seen.
 */
#include "engine/window/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"

namespace engine {
namespace {

// The engine numbers printable keys and the few control keys by their character, as SDL does.
KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        case SDLK_RGUI: return KeyCode::RightCommand;
        default: break;
    }
    // SDL sets bit 30 in the codes of keys that have no character, so such keys not listed above
    // fail this range test and become None, which Handle drops. The letter a is 97 and passes
    // through unchanged.
    if (key > 0 && key < 128) return static_cast<KeyCode>(key);
    return KeyCode::None;
}

// SDL numbers buttons from 1 (left, middle, right); the engine 0 left, 1 right, 2 middle.
int ToMouseButton(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // Side buttons, for example, end here; Handle leaves its button case on a negative number
        // before any input changes.
        default: return -1;
    }
}

}  // namespace

// Close returns at once when no window is open, so an explicit Close before destruction does no
// harm.
WindowHost::~WindowHost() { Close(); }

Rect WindowHost::Letterbox(int width, int height) {
    // Also keeps the ratio below from dividing by a zero height.
    if (width <= 0 || height <= 0) return {};
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Too wide, so the bars go left and right. For 1920 x 1080 the width is round(607.5) = 608 and
    // the left edge (1920 - 608) / 2 = 656. Rounding keeps the area on whole pixels.
    if (w / h > DesignAspect) {
        float gw = std::round(h * DesignAspect);
        return {std::floor((w - gw) / 2), 0, gw, h};
    }
    // Too tall, or an exact fit. 900 x 1800 gives a height of 1600 with 100 pixels below; 450 x
    // 800 gives the full 800 with no offset.
    float gh = std::round(w / DesignAspect);
    return {0, std::floor((h - gh) / 2), w, gh};
}

WindowPlacement WindowHost::LoadPlacement(const std::string& folder) {
    WindowPlacement p;
    if (folder.empty()) return p;
    std::ifstream in(std::filesystem::path(folder) / PlacementFileName);
    if (!in) return p;
    // The false argument turns parse exceptions off: broken text comes back as a discarded value,
    // tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("window: the remembered placement is damaged; using the default size");
        return p;
    }
    // Leaves the field as it was when the key is absent or not an integer; 450.0 is refused too.
    auto number = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    // The chain stops at the first failure, so with known false some fields may be filled and
    // others still 0. Callers must test known before using them. Negative x and y are accepted.
    p.known = number("x", p.x) && number("y", p.y) && number("width", p.width) && number("height", p.height) &&
              p.width >= 90 && p.height >= 160 && p.width <= 16384 && p.height <= 16384;
    if (!p.known) Log::Warning("window: the remembered placement is damaged; using the default size");
    return p;
}

void WindowHost::SavePlacement(const std::string& folder, const WindowPlacement& p) {
    // An unknown placement is not written, so a file from an earlier run stays as it is.
    if (folder.empty() || !p.known) return;
    nlohmann::json j{{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}};
    std::filesystem::path file = std::filesystem::path(folder) / PlacementFileName;
    // The text goes to a neighbouring .tmp file first, and the rename then puts it in place of the
    // old one.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump() << '\n';
        if (!out) {
            Log::Warning("window: cannot write " + temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) Log::Warning("window: cannot write " + file.string() + ": " + ec.message());
}

bool WindowHost::Open(const Options& options) {
    // A second call keeps the open window and ignores the new options.
    if (_window) return true;
    // SDL counts the users of each subsystem, so each failure path below gives back this one
    // start.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window: no display: ") + SDL_GetError());
        return false;
    }
    // These must be set before the window is created, because SDL picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Clicks that focus the window count as presses, as a tap would.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Touches reach the game as touches only, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    _placementFolder = options.placementFolder;
    WindowPlacement remembered = LoadPlacement(_placementFolder);
    // A remembered placement replaces the size in the options as well as the centred position.
    int x = remembered.known ? remembered.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = remembered.known ? remembered.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int w = remembered.known ? remembered.width : options.width;
    int h = remembered.known ? remembered.height : options.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    _window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!_window) {
        Log::Error(std::string("window: cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // The same lower bounds that LoadPlacement accepts.
    SDL_SetWindowMinimumSize(_window, 90, 160);
    _context = SDL_GL_CreateContext(_window);
    // Undoes the steps in reverse order. Clearing _window makes IsOpen false and a later Close a
    // no-op.
    if (!_context) {
        Log::Error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    _subBufferCopy = SubBufferCopy::Find(_window);
    // Gives Close a placement to save even if the window is never moved; Refit then sets the sizes
    // that pointer events need.
    RememberPlacement();
    Refit();
    _exposed = true;
    return true;
}

void WindowHost::Close() {
    if (!_window) return;
    // Must come while the window still exists. If it is minimized, maximized or full screen, this
    // changes nothing and the last normal placement is saved.
    RememberPlacement();
    SavePlacement(_placementFolder, _placement);
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    _subBufferCopy = {};
    _context = nullptr;
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);    // The last one out lets SDL free what it holds (its bus connection).
    // With an argument of 0, SDL_WasInit returns the mask of all running subsystems; SDL is shut
    // down only if nobody else still uses one.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void WindowHost::RememberPlacement() {
    if (!_window || _minimized) return;
    // Those states report a size the user did not choose for the normal window; keeping the
    // earlier placement lets the next start come back to the normal one.
    if (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    WindowPlacement p;
    SDL_GetWindowPosition(_window, &p.x, &p.y);
    SDL_GetWindowSize(_window, &p.width, &p.height);
    p.known = p.width > 0 && p.height > 0;
    if (p.known) _placement = p;
}

void WindowHost::Refit() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    _area = Letterbox(_drawableWidth, _drawableHeight);
    int w = static_cast<int>(_area.width), h = static_cast<int>(_area.height);
    // Moves also lead here, so an unchanged size is not set again. An empty area leaves the screen
    // at its last size.
    if (w > 0 && h > 0 && (Screen::Width() != w || Screen::Height() != h)) Screen::SetResolution(w, h, false);
}

// Scales window units to drawable pixels, flips y, then subtracts the game area's corner. With an
// 800 x 800 window and a 1600 x 1600 drawable the area starts at x = 350, so (400, 200) becomes
// (800, 1200) and then (450, 1200). Points over the bars are not clamped and fall outside the
// game's screen.
Vector2 WindowHost::WindowToScreen(float x, float y) const {
    int ww = 0, wh = 0;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(_drawableHeight) / static_cast<float>(wh) : 1.0f;
    float px = x * sx, py = static_cast<float>(_drawableHeight) - y * sy;
    return {px - _area.x, py - _area.y};
}

// Returns the finger's number, or records it under the lowest free one from 1; touch 0 belongs to
// the mouse. With 1 and 3 in use, 1 is found taken and 2 is given. Since an unknown finger is
// added to the map, Handle has to check for it beforehand.
int WindowHost::FingerId(std::int64_t sdlFinger) {
    auto it = _fingers.find(sdlFinger);
    if (it != _fingers.end()) return it->second;
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [_, used] : _fingers) taken = taken || used == id;
        if (!taken) break;
    }
    _fingers[sdlFinger] = id;
    return id;
}

void WindowHost::PumpEvents() {
    if (!_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void WindowHost::Handle(const SDL_Event& e) {
    Runtime& runtime = Runtime::Get();
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.SendFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: runtime.SendFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag makes each pause go out once and lets the matching resume below be
                    // sent only after a pause.
                    if (!_minimized) runtime.SendPause(true);
                    _minimized = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: _exposed = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    _exposed = true;
                    if (_minimized) runtime.SendPause(false);
                    // Cleared before RememberPlacement, which does nothing while the flag is set.
                    _minimized = false;
                    RememberPlacement();
                    Refit();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    _exposed = true;
                    [[fallthrough]];
                // A move can take the window to a screen of another pixel density, so the drawable
                // is measured again here too.
                case SDL_WINDOWEVENT_MOVED:
                    RememberPlacement();
                    Refit();
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vector2 p = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Input::MoveMouse(p);
            // Touch 0 follows the mouse only while the left button is held.
            if (_mouseTouching) Input::MoveTouch(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = ToMouseButton(e.button.button);
            if (button < 0) break;
            Vector2 p = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // The position is updated first, so that the press or release happens where the click
            // was.
            Input::MoveMouse(p);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) Input::PressMouseButton(button);
            else Input::ReleaseMouseButton(button);
            if (button != 0) break;
            // Pairs each beginning with one end: a release whose press was not seen ends nothing.
            if (down && !_mouseTouching) {
                Input::BeginTouch(0, p);
                _mouseTouching = true;
            } else if (!down && _mouseTouching) {
                Input::MoveTouch(0, p);
                Input::EndTouch(0);
                _mouseTouching = false;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dy = static_cast<float>(e.wheel.y), dx = static_cast<float>(e.wheel.x);
            // SDL reports a reversed scroll direction with its signs swapped; negating both axes
            // gives the usual ones.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            Input::ScrollMouse({dx, dy});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            // SDL gives finger positions as fractions of the window, while WindowToScreen expects
            // window units: 0.5 across a width of 450 is 225.
            SDL_GetWindowSize(_window, &ww, &wh);
            Vector2 p = WindowToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            // Read before FingerId, which adds the finger and would make it look known.
            bool known = _fingers.count(e.tfinger.fingerId) != 0;
            int id = FingerId(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (!known) Input::BeginTouch(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                // A motion without a seen press moves nothing. The entry FingerId has just made is
                // removed, so that a later press still counts as new and begins a touch.
                if (known) Input::MoveTouch(id, p);
                else _fingers.erase(e.tfinger.fingerId);
            } else {
                if (known) {
                    Input::MoveTouch(id, p);
                    Input::EndTouch(id);
                }
                // Frees the number for the next finger.
                _fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key counts as one press; the system's repeats are dropped.
            if (e.key.repeat) break;
            KeyCode key = ToKeyCode(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (e.type == SDL_KEYDOWN) Input::PressKey(key);
            else Input::ReleaseKey(key);
            break;
        }
        // Text comes as UTF-8 in its own event, after keyboard layout and input method, so it is
        // not derived from the key codes above.
        case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
        default: break;
    }
}

void WindowHost::Present() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void WindowHost::PresentPart(int x, int y, int width, int height) {
    if (!_window) return;
    // Without the partial copy the whole drawing is swapped in, so the caller must have drawn all
    // of it.
    if (!_subBufferCopy) return Present();
    _subBufferCopy.Copy(x, y, width, height);
}

bool WindowHost::TakeExposed() {
    // Reads and clears the flag in one step, so a second call returns false until another event
    // sets it.
    return std::exchange(_exposed, false);
}

}  // namespace engine
