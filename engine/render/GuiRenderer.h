#pragma once
// Draws the immediate-mode GUI's record of the last pass over the game area with Dear ImGui's
// draw lists, in its default dark skin at each widget's font size. Nothing is set up or drawn
// while the record is empty, so a run without the developer tools pays nothing.
#include "engine/Rect.h"

struct ImGuiContext;
struct ImFont;

namespace engine {

class GuiRenderer {
public:
    GuiRenderer() = default;
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;
    // Needs the OpenGL context it drew with to be current.
    ~GuiRenderer();

    // False when there was nothing to draw.
    bool Draw(int drawableWidth, int drawableHeight, Rect gameArea);

private:
    bool Initialize();

    ImGuiContext* _context = nullptr;
    ImFont* _font = nullptr;
    bool _failed = false;
};

}  // namespace engine
