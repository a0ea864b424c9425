/*
 * Turns the recorded list of GUI widgets into ImGui draw-list shapes and has the OpenGL backend
 * paint them. No ImGui widgets are created: each record is drawn by hand into the foreground list,
 * with ImGui supplying fonts, style colours, clipping and batching. The context is built by the
 * first draw that finds widgets, and a failed attempt is remembered so that later draws return at
 * once. Rectangles arrive in GUI pixels and are mapped to drawable pixels before anything is
 * emitted.
 */
#include "engine/render/GuiRenderer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Gui.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace engine {
namespace {

// Atlas glyphs are drawn this big and scaled to each widget's size.
constexpr float kAtlasSize = 32;
// The panels carry Chinese captions; the system's fallback font has their glyphs.
constexpr const char* kWideFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Multiplies the skin's colour by the tint channel by channel, so white leaves the skin as it is.
// A tint alpha of 0.5 with a scale of 0.25 leaves an eighth of the slot's own alpha.
ImU32 Tinted(ImGuiCol slot, Color tint, float alphaScale = 1) {
    ImVec4 c = ImGui::GetStyle().Colors[slot];
    return ImGui::GetColorU32(ImVec4(c.x * tint.r, c.y * tint.g, c.z * tint.b, c.w * tint.a * alphaScale));
}

ImU32 Plain(Color c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

GuiRenderer::~GuiRenderer() {
    if (!_context) return;
    // The backend keeps its state in the current context, so that must be ours, and the backend
    // must shut down before the context is destroyed.
    ImGui::SetCurrentContext(_context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(_context);
}

bool GuiRenderer::Initialize() {
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGui::StyleColorsDark();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const std::string latin = Application::DataPath() + "/Resources/Fonts/DejaVuSans.ttf";
    std::error_code ec;
    // The error-code overload reports an unreadable path as absent instead of throwing.
    if (std::filesystem::exists(latin, ec)) _font = io.Fonts->AddFontFromFileTTF(latin.c_str(), kAtlasSize);
    if (!_font) {
        Log::Warning("gui: no " + latin + "; the developer GUI uses the built-in font");
        ImFontConfig config;
        config.SizePixels = kAtlasSize;
        _font = io.Fonts->AddFontDefault(&config);
    }
    if (std::filesystem::exists(kWideFont, ec)) {
        ImFontConfig merge;
        // Merging adds these glyphs to the font loaded just before, so _font covers both scripts
        // and drawing needs no font switch. A base font must therefore already be in the atlas.
        merge.MergeMode = true;
        io.Fonts->AddFontFromFileTTF(kWideFont, kAtlasSize, &merge, io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    } else {
        Log::Warning(std::string("gui: no ") + kWideFont + "; Chinese captions show as boxes");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("gui: the OpenGL 3 drawing of the developer GUI cannot start");
        ImGui::DestroyContext(_context);
        // A null context tells the destructor that there is nothing left to shut down.
        _context = nullptr;
        return false;
    }
    return true;
}

bool GuiRenderer::Draw(int drawableWidth, int drawableHeight, Rect area) {
    const std::vector<GuiWidget>& widgets = Gui::Widgets();
    if (widgets.empty() || _failed || drawableWidth <= 0 || drawableHeight <= 0) return false;
    if (!_context && !Initialize()) {
        _failed = true;
        return false;
    }
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    // Coordinates are already drawable pixels, hence the framebuffer scale of 1 below.
    io.DisplaySize = ImVec2(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui wants a positive time step; nothing drawn here depends on its length.
    io.DeltaTime = 1.0f / 60;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();

    // GUI pixels (top-left of the game's screen) to drawable pixels (top-left of the drawable).
    const float sx = Screen::Width() > 0 ? area.width / static_cast<float>(Screen::Width()) : 1;
    const float sy = Screen::Height() > 0 ? area.height / static_cast<float>(Screen::Height()) : 1;
    // The area is measured from the bottom, ImGui from the top. With a drawable 1000 high and an
    // area at y 100 of height 700, the game's top edge lies at 1000 - 800 = 200.
    const float ox = area.x, oy = static_cast<float>(drawableHeight) - (area.y + area.height);
    auto at = [&](float x, float y) { return ImVec2(ox + x * sx, oy + y * sy); };

    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImGuiStyle& style = ImGui::GetStyle();
    for (const GuiWidget& w : widgets) {
        if (w.clip.width <= 0 || w.clip.height <= 0) continue;
        const ImVec2 c0 = at(w.clip.x, w.clip.y), c1 = at(w.clip.xMax(), w.clip.yMax());
        const ImVec2 r0 = at(w.rect.x, w.rect.y), r1 = at(w.rect.xMax(), w.rect.yMax());
        const float size = static_cast<float>(w.fontSize) * sy;
        const ImU32 text = Plain(w.color);
        // The clip is intersected with the one already in force and must be popped once per
        // widget, so the cases below leave by break, not by continue or return.
        list->PushClipRect(c0, c1, true);
        auto centred = [&](const std::string& caption) {
            // The huge width limit and the zero wrap width keep the caption on one line. A 40 wide
            // text in a box from 100 to 200 starts at (300 - 40) / 2 = 130; one wider than its box
            // sticks out equally on both sides until the clip cuts it.
            ImVec2 t = _font->CalcTextSizeA(size, 1e9f, 0, caption.c_str());
            list->AddText(_font, size, ImVec2((r0.x + r1.x - t.x) * 0.5f, (r0.y + r1.y - t.y) * 0.5f), text, caption.c_str());
        };
        switch (w.kind) {
            case GuiWidgetKind::Window: {
                list->AddRectFilled(r0, r1, Tinted(ImGuiCol_WindowBg, w.backgroundColor), style.WindowRounding);
                // The bar's height follows the font: size 16 gives 16 * 1.25 + 6 = 26 GUI pixels,
                // rounded before scaling to the drawable.
                const float title = std::round(static_cast<float>(w.fontSize) * 1.25f + 6) * sy;
                list->AddRectFilled(r0, ImVec2(r1.x, r0.y + title), Tinted(ImGuiCol_TitleBgActive, Color::white()));
                list->AddText(_font, size, ImVec2(r0.x + 6 * sx, r0.y + (title - size) * 0.5f), text, w.label.c_str());
                list->AddRect(r0, r1, Tinted(ImGuiCol_Border, Color::white()));
                break;
            }
            case GuiWidgetKind::Button:
            case GuiWidgetKind::RepeatButton:
            case GuiWidgetKind::GridCell: {
                // A grid cell carries its selected state as the text "1" in its value; the other
                // two kinds ignore the value here.
                const bool chosen = w.kind == GuiWidgetKind::GridCell && w.value == "1";
                // A repeat button without caption is a drag area: a faint face only.
                const float alpha = w.label.empty() ? 0.25f : 1.0f;
                list->AddRectFilled(r0, r1, Tinted(chosen ? ImGuiCol_ButtonActive : ImGuiCol_Button, w.backgroundColor, alpha),
                                    style.FrameRounding);
                if (!w.label.empty()) centred(w.label);
                break;
            }
            case GuiWidgetKind::TextField:
                list->AddRectFilled(r0, r1, Tinted(ImGuiCol_FrameBg, w.backgroundColor), style.FrameRounding);
                list->AddText(_font, size, ImVec2(r0.x + 4 * sx, (r0.y + r1.y - size) * 0.5f), text, w.value.c_str());
                break;
            case GuiWidgetKind::Slider: {
                list->AddRectFilled(r0, r1, Tinted(ImGuiCol_FrameBg, w.backgroundColor), style.FrameRounding);
                const float range = w.maxValue - w.minValue;
                // The value's share of the range, held within 0 to 1; an empty value counts as 0,
                // and a range of zero puts the handle at the left instead of dividing by it. From
                // 0 to 10, a value of 2.5 gives 0.25.
                const float t = range != 0 ? std::clamp((std::stof(w.value.empty() ? "0" : w.value) - w.minValue) / range, 0.0f, 1.0f) : 0;
                const float grab = std::max(8.0f * sx, (r1.y - r0.y) * 0.6f);
                // The handle's own width is taken off the travel so that it stays inside the track
                // at 1. For a track 200 wide and a handle of 12, a share of 0.25 puts its left
                // edge at 47.
                const float gx = r0.x + t * (r1.x - r0.x - grab);
                list->AddRectFilled(ImVec2(gx, r0.y + 2), ImVec2(gx + grab, r1.y - 2), Tinted(ImGuiCol_SliderGrab, w.color),
                                    style.GrabRounding);
                break;
            }
            case GuiWidgetKind::Label:
                list->AddText(_font, size, r0, text, w.label.c_str());
                break;
            case GuiWidgetKind::ScrollView:
                list->AddRectFilled(r0, r1, Tinted(ImGuiCol_ChildBg, w.backgroundColor));
                break;
        }
        list->PopClipRect();
    }
    // Render closes the frame begun above and builds the draw data, so it must come before the
    // backend reads that data.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return true;
}

}  // namespace engine
