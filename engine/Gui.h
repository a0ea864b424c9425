#pragma once
// The immediate-mode GUI of the developer tools. Once a frame, after drawing, the GUI pass
// calls OnGUI on every active script; each call to a widget draws it for this frame and answers
// at once (a button: clicked; a field: the edited text). Nothing is kept between frames but
// what the callers keep, and the rectangles of the last pass, which the pointer is tested
// against (a layout places a widget only when its group ends).
//
// Coordinates are screen pixels from the top-left corner. Every widget of a pass is recorded
// (kind, caption, rectangle, value, colours, font size): the window host draws the record, and
// a test reads it and presses a widget by its caption.
//
// Gui places widgets at given rectangles; GuiLayout flows them through areas and horizontal
// and vertical groups, with spaces and flexible spaces that share out what is left of a group
// of known size.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Input.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

enum class GuiWidgetKind { Label, Button, RepeatButton, TextField, Slider, GridCell, Window, ScrollView };

struct GuiWidget {
    GuiWidgetKind kind = GuiWidgetKind::Label;
    // The caption; a text field's or slider's name; a window's title.
    std::string label;
    // Top-left origin, screen pixels, as drawn.
    Rect rect;
    // A text field's text; a slider's value; "1" for the chosen cell of a grid, else "0".
    std::string value;
    // A slider's range.
    float minValue = 0, maxValue = 0;
    Color color = Color::white();
    Color backgroundColor = Color::white();
    int fontSize = 0;
    // What of the widget can be seen (windows and scroll views clip what they hold).
    Rect clip;
};

// One key press of the frame, with the modifiers held when it came.
struct GuiKeyEvent {
    KeyCode key = KeyCode::None;
    bool control = false, shift = false, alt = false, command = false;
};

// Size requests of a flowed widget; unset: its natural size (its text's).
struct GuiOptions {
    std::optional<float> width, height;
    static GuiOptions Width(float w) { return {w, std::nullopt}; }
};

class Gui {
public:
    // Tints of what is drawn next: `color` both text and background, `contentColor` text and
    // `backgroundColor` the faces of buttons, fields and windows. White leaves the skin as it is.
    static void SetColor(Color color);
    static Color GetColor();
    static void SetBackgroundColor(Color color);
    static Color GetBackgroundColor();
    static void SetContentColor(Color color);
    // The text size, in pixels, of what is drawn next.
    static void SetFontSize(int size);
    static int FontSize();

    static void Label(Rect position, const std::string& text);
    // True in the frame the primary pointer is released on it after going down on it.
    static bool Button(Rect position, const std::string& text);
    // True in every frame the primary pointer is held on it.
    static bool RepeatButton(Rect position, const std::string& text);
    static std::string TextField(Rect position, const std::string& text, const std::string& name = {});
    static float HorizontalSlider(Rect position, float value, float minValue, float maxValue, const std::string& name = {});
    // A window: its face and title, then `body` flowing inside it, clipped to it.
    static void Window(int id, Rect position, const std::function<void(int)>& body, const std::string& title);

    // The frame's key presses, in the order they came.
    static const std::vector<GuiKeyEvent>& KeyPresses();

    // Reading the record (hosts and tests): every widget of the last finished pass, in the order
    // drawn.
    static const std::vector<GuiWidget>& Widgets();
    // The first widget of the last pass with that caption (or name), if any.
    static const GuiWidget* Find(const std::string& label);
    // Test side: the next pass clicks the first button, repeat button or grid cell captioned
    // `label`. False (and nothing queued) when the last pass drew none.
    static bool Press(const std::string& label);
    // The next pass gives the text field or slider of that name this text or value.
    static bool Type(const std::string& name, const std::string& text);
    static bool Slide(const std::string& name, float value);

    // The frame loop's GUI pass: begins the record, runs `drawAll` (the OnGUI calls) and ends it.
    static void RunPass(const std::function<void()>& drawAll);
    // Inside a pass: what follows flows from the screen's corner again (each script's OnGUI
    // starts afresh); a group left open is closed with a logged error.
    static void NewRoot();
    // Bumped at the end of each pass; a host draws a record once.
    static long PassCount();

    static void ResetForTests();
};

class GuiLayout {
public:
    // A region at a fixed rectangle that flows its contents top to bottom.
    static void BeginArea(Rect position);
    static void EndArea();
    static void BeginHorizontal(GuiOptions options = {});
    static void EndHorizontal();
    static void BeginVertical(GuiOptions options = {});
    static void EndVertical();
    static void Space(float pixels);
    // Takes an equal share of what the group's known size leaves over.
    static void FlexibleSpace();

    static void Label(const std::string& text, GuiOptions options = {});
    static bool Button(const std::string& text, GuiOptions options = {});
    static bool RepeatButton(const std::string& text, GuiOptions options = {});
    static std::string TextField(const std::string& text, const std::string& name = {}, GuiOptions options = {});
    static float HorizontalSlider(float value, float minValue, float maxValue, const std::string& name = {},
                                  GuiOptions options = {});
    // A grid of captions, `perRow` a row; answers the chosen index (a click chooses).
    static int SelectionGrid(int selected, const std::vector<std::string>& texts, int perRow, GuiOptions options = {});
    // A clipped view whose contents flow from `scroll` up; answers the scroll position, kept
    // inside the contents (the wheel over it moves it too).
    static Vector2 BeginScrollView(Vector2 scroll, GuiOptions options = {});
    static void EndScrollView();

    // The width a text of this size takes in the skin (layouts and hosts agree on it).
    static float TextWidth(const std::string& text, int fontSize);
};

}  // namespace engine
