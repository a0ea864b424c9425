/*
 * Runs an immediate-mode GUI: the drawing code calls every widget on each pass, and the call both
 * records the widget and answers its input. RunPass reads the pointer and keys, lets the callback
 * draw, then closes open groups, cuts the clips and publishes the result. A widget with a given
 * rectangle is tested against it at once. A flowed one may still be moved when its group closes,
 * so it is tested against its final rectangle of the pass before, found by a key. All of this
 * shares one state, and Press, Type and Slide leave input in it for the next pass.
 */
#include "engine/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/Log.h"
#include "engine/Screen.h"

namespace engine {
namespace {

constexpr float kSpacing = 4;
constexpr float kPadding = 6;
constexpr int kDefaultFontSize = 14;
// Stands for no index: the clip then belongs to no scroll view.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// One level of the layout stack. Widgets and nested groups are laid one after another along its
// direction, starting from x and y.
struct Group {
    bool horizontal = false;
    float x = 0, y = 0;
    // Empty when the size isn't known, in which case flexible spaces along that direction get no
    // share.
    std::optional<float> availWidth, availHeight;
    // The cursor is the length used so far, with the gap after the last item; cross is the largest
    // extent the other way.
    float cursor = 0, cross = 0;
    std::size_t firstWidget = 0;
    // The first widget after each flexible space, with the cursor there.
    std::vector<std::pair<std::size_t, float>> flexible;
    enum class Kind { Root, Area, Group, Scroll, Window } kind = Kind::Group;
    Rect clip;
    // Index of the scroll view widget that set the clip. Shift compares it with the start of the
    // moved run to decide whether the clip moves as well.
    std::size_t clipOwner = kNone;
    // A scroll view's slot and record.
    Rect slot;
    std::size_t scrollWidget = kNone;
    // Carries the view's key from BeginScrollView to EndScrollView, which files the content size
    // under it.
    std::string scrollKey;
};

struct Pointer {
    bool down = false, up = false, held = false;
    Vector2 position;
};

struct State {
    // The first list is being built by the running pass; the second is the finished one that
    // Widgets, Find, Press, Type and Slide look at.
    std::vector<GuiWidget> widgets, lastWidgets;
    // Runs parallel to widgets, one entry for each, so both must grow and be cleared together.
    std::vector<std::size_t> clipOwners;
    std::map<std::string, Rect> lastRects, rects;
    std::map<std::string, Vector2> lastContent, content;
    // How often each kind and caption has come up in this pass; KeyOf numbers equal widgets with
    // it.
    std::map<std::string, int> occurrences;
    std::vector<Group> groups;
    std::vector<GuiKeyEvent> keys;
    // Flowed widgets by their key, to remember where they ended up.
    std::vector<std::pair<std::size_t, std::string>> pendingKeys;
    Pointer pointer;
    // Where the current press began, kept across passes until the one that sees the release has
    // ended.
    Vector2 downPoint{-1, -1};
    // Key of the text field that takes typing, or empty for none. It outlives the pass, as the
    // field must be found again in the next one.
    std::string focused;
    std::string pressLabel;
    std::map<std::string, std::string> typed;
    std::map<std::string, float> slid;
    Color color = Color::white(), background = Color::white(), content_ = Color::white();
    int fontSize = kDefaultFontSize;
    bool inPass = false;
    long passes = 0;
};

State& S() {
    static State state;
    return state;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The right and bottom edges are outside, so two widgets that touch never both take a point on
// their shared edge.
bool Contains(Rect r, Vector2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give a size of zero, and such a rectangle contains no point, so a
    // widget clipped away can't be clicked.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect ScreenRect() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

// Rounded to whole pixels: the default size 14 gives 17.5 and so 18.
float LineHeight(int fontSize) { return std::round(static_cast<float>(fontSize) * 1.25f); }

const char* KindName(GuiWidgetKind kind) {
    switch (kind) {
        case GuiWidgetKind::Label: return "label";
        case GuiWidgetKind::Button: return "button";
        case GuiWidgetKind::RepeatButton: return "repeat";
        case GuiWidgetKind::TextField: return "field";
        case GuiWidgetKind::Slider: return "slider";
        case GuiWidgetKind::GridCell: return "cell";
        case GuiWidgetKind::Window: return "window";
        case GuiWidgetKind::ScrollView: return "scroll";
    }
    return "";
}

// The widget's identity across passes: its kind, caption and how many alike came before.
std::string KeyOf(GuiWidgetKind kind, const std::string& label) {
    std::string key = std::string(KindName(kind)) + '\x1f' + label;
    // Counts on every call, so a widget must ask for its key once per pass. Two buttons "OK" get
    // the numbers 0 and 1 in the order they are drawn, and that order has to hold between passes
    // for each to find its own rectangle.
    int n = S().occurrences[key]++;
    return key + '\x1f' + std::to_string(n);
}

Rect CurrentClip() {
    State& s = S();
    return s.groups.empty() ? ScreenRect() : s.groups.back().clip;
}

std::size_t CurrentClipOwner() {
    State& s = S();
    return s.groups.empty() ? kNone : s.groups.back().clipOwner;
}

std::size_t Record(GuiWidgetKind kind, const std::string& label, Rect rect, std::string value = {}) {
    State& s = S();
    GuiWidget w;
    w.kind = kind;
    w.label = label;
    w.rect = rect;
    w.value = std::move(value);
    // The general tint multiplies into both the content and the background colour. The values are
    // fixed here, so a later SetColor leaves widgets already recorded alone.
    w.color = Times(s.color, s.content_);
    w.backgroundColor = Times(s.color, s.background);
    w.fontSize = s.fontSize;
    // The clipping region for now; cut to the widget once the layout has placed it.
    w.clip = CurrentClip();
    s.widgets.push_back(std::move(w));
    s.clipOwners.push_back(CurrentClipOwner());
    // An index and not a reference, because the list may reallocate when further widgets are
    // added.
    return s.widgets.size() - 1;
}

// Where the pointer may act on a widget: its rectangle of the last pass, inside its clip.
std::optional<Rect> LastRect(const std::string& key) {
    State& s = S();
    auto it = s.lastRects.find(key);
    // Nothing is known in the first pass that draws a flowed widget, so it can take a click from
    // its second pass on.
    if (it == s.lastRects.end()) return std::nullopt;
    return it->second;
}

bool ClickedAt(Rect r) {
    const State& s = S();
    // A click needs the press and the release inside the same rectangle. Dragging in from
    // elsewhere, or out before letting go, doesn't count.
    return s.pointer.up && Contains(r, s.downPoint) && Contains(r, s.pointer.position);
}

bool TakePress(const std::string& label) {
    State& s = S();
    if (s.pressLabel.empty() || s.pressLabel != label) return false;
    // Used up by the first widget that matches, so one Press triggers one widget even when several
    // share the caption.
    s.pressLabel.clear();
    return true;
}

// ---- layout

Group& Top() {
    State& s = S();
    // The reference this returns holds only until a group is pushed or popped, so callers finish
    // with it before they call Open.
    if (s.groups.empty()) {
        // A flowed widget outside every area flows from the screen's corner.
        Group root;
        root.kind = Group::Kind::Root;
        root.availWidth = static_cast<float>(Screen::Width());
        root.availHeight = static_cast<float>(Screen::Height());
        root.clip = ScreenRect();
        root.firstWidget = s.widgets.size();
        s.groups.push_back(root);
    }
    return s.groups.back();
}

Rect Place(float width, float height) {
    Group& g = Top();
    Rect r = g.horizontal ? Rect{g.x + g.cursor, g.y, width, height} : Rect{g.x, g.y + g.cursor, width, height};
    // The gap is added after every item; Close takes the last one off again.
    g.cursor += (g.horizontal ? width : height) + kSpacing;
    g.cross = std::max(g.cross, g.horizontal ? height : width);
    return r;
}

// Moves everything from the given widget to the end of the list. That includes widgets of nested
// groups, because those were recorded after the start of the run.
void Shift(std::size_t from, float dx, float dy) {
    State& s = S();
    for (std::size_t i = from; i < s.widgets.size(); ++i) {
        s.widgets[i].rect.x += dx;
        s.widgets[i].rect.y += dy;
        // A clip set by a window or view outside the moved run stays where it is.
        if (s.clipOwners[i] != kNone && s.clipOwners[i] >= from) {
            s.widgets[i].clip.x += dx;
            s.widgets[i].clip.y += dy;
        }
    }
}

// Closes the top group: shares out what its known size leaves over and answers its size.
Vector2 Close(Group& g) {
    // Two items 20 and 30 high leave the cursor at 20 + 4 + 30 + 4 = 58, and without the last gap
    // 54 is used.
    float used = std::max(0.0f, g.cursor - (g.cursor > 0 ? kSpacing : 0));
    std::optional<float> avail = g.horizontal ? g.availWidth : g.availHeight;
    if (avail && !g.flexible.empty() && *avail > used) {
        // With 100 available and 54 used, a single flexible space gets 46. If it lies between the
        // two items, the second moves from 24 to 70 and ends exactly at 100.
        float share = (*avail - used) / static_cast<float>(g.flexible.size());
        // What follows each flexible space moves by one share more.
        for (std::size_t k = g.flexible.size(); k-- > 0;) {
            // Each run reaches to the end of the list, so a widget behind two flexible spaces is
            // moved twice and gets both shares.
            Shift(g.flexible[k].first, g.horizontal ? share : 0, g.horizontal ? 0 : share);
        }
        used = *avail;
    }
    return g.horizontal ? Vector2{used, g.cross} : Vector2{g.cross, used};
}

void Open(Group g) {
    State& s = S();
    g.firstWidget = s.widgets.size();
    s.groups.push_back(std::move(g));
}

// A nested group takes its parent's size across the parent's flow, and its own along it only
// when asked.
Group Child(bool horizontal, const GuiOptions& options) {
    // Neither the parent's cursor nor its extent changes here, since the child's size is unknown
    // until EndNested.
    Group& parent = Top();
    Group g;
    g.horizontal = horizontal;
    g.clip = parent.clip;
    g.clipOwner = parent.clipOwner;
    if (parent.horizontal) {
        // A row can't tell how much width is left for one child while others may follow, so
        // without an option the width stays open and horizontal flexible spaces in the child get
        // nothing.
        g.availWidth = options.width;
        g.availHeight = options.height ? options.height : parent.availHeight;
    } else {
        g.availWidth = options.width ? options.width : parent.availWidth;
        g.availHeight = options.height;
    }
    g.x = parent.horizontal ? parent.x + parent.cursor : parent.x;
    g.y = parent.horizontal ? parent.y : parent.y + parent.cursor;
    return g;
}

// Only checks that the innermost group is of the wanted kind; the caller pops it. On a mismatch
// the stack stays as it was and the end call has no effect.
bool PopGroup(Group::Kind kind, const char* what) {
    State& s = S();
    if (s.groups.empty() || s.groups.back().kind != kind) {
        Log::Error(std::string("Gui: ") + what + " without its begin");
        return false;
    }
    return true;
}

void EndNested(const char* what) {
    State& s = S();
    if (!PopGroup(Group::Kind::Group, what)) return;
    Group g = std::move(s.groups.back());
    // Popped before Top is asked, which then answers the parent, or a new root if the stack is
    // empty.
    s.groups.pop_back();
    Vector2 size = Close(g);
    Group& parent = Top();
    parent.cursor += (parent.horizontal ? size.x : size.y) + kSpacing;
    parent.cross = std::max(parent.cross, parent.horizontal ? size.y : size.x);
}

// "OK" at size 14 measures 16, and the padding on both sides makes 28.
float NaturalWidth(const std::string& text) { return GuiLayout::TextWidth(text, S().fontSize) + 2 * kPadding; }
float ControlHeight() { return LineHeight(S().fontSize) + kPadding; }

std::string EditText(const std::string& key, const std::string& name, std::string text, Rect hit) {
    State& s = S();
    // Text left by Type replaces the field's own, once, and needs no focus. An unnamed field takes
    // none.
    if (auto it = s.typed.find(name); !name.empty() && it != s.typed.end()) {
        text = it->second;
        s.typed.erase(it);
    }
    // A click gives this field the focus; a release anywhere else takes it away, and the text
    // typed so far stays.
    if (ClickedAt(hit)) s.focused = key;
    else if (s.pointer.up && s.focused == key) s.focused.clear();
    if (s.focused != key) return text;
    // The characters come first, so a Backspace in the same pass works on the text that already
    // includes them.
    text += Input::InputString();
    for (int k : Input::KeysDownInOrder()) {
        if (k == static_cast<int>(KeyCode::Backspace) && !text.empty()) {
            // One whole character, however many bytes it takes.
            std::size_t cut = text.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            text.erase(cut);
        } else if (k == static_cast<int>(KeyCode::Return) || k == static_cast<int>(KeyCode::Escape)) {
            s.focused.clear();
        }
    }
    return text;
}

float SlideValue(const std::string& name, float value, float minValue, float maxValue, Rect hit) {
    State& s = S();
    // A value left by Slide wins over the pointer and is used once.
    if (auto it = s.slid.find(name); !name.empty() && it != s.slid.end()) {
        value = it->second;
        // Erased so that later passes return to the caller's value or the pointer.
        s.slid.erase(it);
    } else if (s.pointer.held && Contains(hit, s.downPoint) && hit.width > 0) {
        // Only the press has to begin inside; the drag may leave the slider and then sticks to an
        // end. With the slider at 100 and 200 wide, a pointer at 150 gives 0.25, which is 2.5 in a
        // range of 0 to 10.
        float t = std::clamp((s.pointer.position.x - hit.x) / hit.width, 0.0f, 1.0f);
        value = minValue + t * (maxValue - minValue);
    }
    // The bounds are sorted first because std::clamp needs the lower one first, while a slider may
    // run from a high value to a low one.
    return std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

std::string ValueText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The primary pointer: mouse button 0, else the touch of the lowest finger.
Pointer ReadPointer() {
    Pointer p;
    const float height = static_cast<float>(Screen::Height());
    // The release counts as well, since the button is no longer held in that frame but the click
    // still needs its position.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) {
        Vector3 m = Input::MousePosition();
        // Input measures from the bottom of the screen and the GUI from the top: on a screen 600
        // high, 580 becomes 20.
        p.position = {m.x, height - m.y};
        p.down = Input::GetMouseButtonDown(0);
        p.up = Input::GetMouseButtonUp(0);
        p.held = Input::GetMouseButton(0);
        return p;
    }
    const Touch* first = nullptr;
    for (const Touch& t : Input::Touches())
        if (!first || t.fingerId < first->fingerId) first = &t;
    if (!first) return p;
    p.position = {first->position.x, height - first->position.y};
    p.down = first->phase == TouchPhase::Began;
    p.up = first->phase == TouchPhase::Ended || first->phase == TouchPhase::Canceled;
    p.held = !p.up;
    return p;
}

void BeginPass() {
    State& s = S();
    s.inPass = true;
    s.widgets.clear();
    s.clipOwners.clear();
    s.rects.clear();
    s.content.clear();
    // The numbering must start afresh, or no key would match the one from the pass before.
    s.occurrences.clear();
    s.groups.clear();
    s.color = s.background = s.content_ = Color::white();
    s.fontSize = kDefaultFontSize;
    // Read once for the pass, so every widget judges the same pointer. The press point is set just
    // below, before any widget asks for it.
    s.pointer = ReadPointer();
    if (s.pointer.down) s.downPoint = s.pointer.position;
    s.keys.clear();
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
    for (int k : Input::KeysDownInOrder()) {
        GuiKeyEvent e;
        e.key = static_cast<KeyCode>(k);
        e.control = held(KeyCode::LeftControl, KeyCode::RightControl);
        e.shift = held(KeyCode::LeftShift, KeyCode::RightShift);
        e.alt = held(KeyCode::LeftAlt, KeyCode::RightAlt);
        e.command = held(KeyCode::LeftCommand, KeyCode::RightCommand);
        s.keys.push_back(e);
    }
}

// Every script's OnGUI flows from its own root.
void CloseRoots() {
    State& s = S();
    // The first group is the root that Top creates, so anything above it is a group whose end was
    // never called.
    if (s.groups.size() > 1) Log::Error("Gui: a group or area was left open; closed at the end of its pass");
    while (s.groups.size() > 1) {
        Group g = std::move(s.groups.back());
        s.groups.pop_back();
        // Closed from the inside out, so flexible spaces in a group left open still get their
        // share.
        Close(g);
    }
    if (!s.groups.empty()) {
        Close(s.groups.back());
        s.groups.clear();
    }
}

// Keeps the index, not the rectangle, because closing a group may still move the widget.
void Remember(std::size_t index, const std::string& key) { S().pendingKeys.emplace_back(index, key); }

// Cuts every widget to its clip and keeps the flowed ones' final rectangles for the next pass.
void Finish() {
    State& s = S();
    // Must come before the loop below, which stores the cut clip as the area the pointer may hit
    // in the next pass.
    for (GuiWidget& w : s.widgets) w.clip = Intersect(w.clip, w.rect);
    for (const auto& [index, key] : s.pendingKeys)
        if (index < s.widgets.size()) s.rects[key] = s.widgets[index].clip;
    s.pendingKeys.clear();
}

void EndPass() {
    State& s = S();
    // Closing the groups sets the final positions, so it has to precede Finish, which cuts and
    // stores them.
    CloseRoots();
    Finish();
    s.inPass = false;
    s.lastWidgets = s.widgets;
    s.lastRects = s.rects;
    s.lastContent = s.content;
    // A press, text or value no widget took this pass is dropped, not kept for a later one.
    s.pressLabel.clear();
    s.typed.clear();
    s.slid.clear();
    // Forgotten only after all widgets have seen the release, as ClickedAt needs the point where
    // the press began.
    if (s.pointer.up) s.downPoint = {-1, -1};
    ++s.passes;
}

}  // namespace

// ---- Gui

void Gui::SetColor(Color color) { S().color = color; }
Color Gui::GetColor() { return S().color; }
void Gui::SetBackgroundColor(Color color) { S().background = color; }
Color Gui::GetBackgroundColor() { return S().background; }
void Gui::SetContentColor(Color color) { S().content_ = color; }
// A size of zero or less brings back the default. The setting lasts until it is changed or the
// next pass begins.
void Gui::SetFontSize(int size) { S().fontSize = size > 0 ? size : kDefaultFontSize; }
int Gui::FontSize() { return S().fontSize; }

void Gui::Label(Rect position, const std::string& text) { Record(GuiWidgetKind::Label, text, position); }

bool Gui::Button(Rect position, const std::string& text) {
    std::size_t i = Record(GuiWidgetKind::Button, text, position);
    // The rectangle is given and not flowed, so the click can be judged in the same pass, within
    // the clip of the surrounding group.
    return TakePress(text) || ClickedAt(Intersect(S().widgets[i].clip, position));
}

bool Gui::RepeatButton(Rect position, const std::string& text) {
    State& s = S();
    std::size_t i = Record(GuiWidgetKind::RepeatButton, text, position);
    Rect hit = Intersect(s.widgets[i].clip, position);
    // True on every pass while the button is held, provided the press began inside and the pointer
    // is still there.
    return TakePress(text) || (s.pointer.held && Contains(hit, s.downPoint) && Contains(hit, s.pointer.position));
}

std::string Gui::TextField(Rect position, const std::string& text, const std::string& name) {
    std::string key = KeyOf(GuiWidgetKind::TextField, name);
    std::size_t i = Record(GuiWidgetKind::TextField, name, position);
    std::string edited = EditText(key, name, text, Intersect(S().widgets[i].clip, position));
    // Written back through the index so the published widget shows the text after editing.
    S().widgets[i].value = edited;
    return edited;
}

float Gui::HorizontalSlider(Rect position, float value, float minValue, float maxValue, const std::string& name) {
    std::size_t i = Record(GuiWidgetKind::Slider, name, position);
    float v = SlideValue(name, value, minValue, maxValue, Intersect(S().widgets[i].clip, position));
    GuiWidget& w = S().widgets[i];
    w.value = ValueText(v);
    w.minValue = minValue;
    w.maxValue = maxValue;
    return v;
}

void Gui::Window(int id, Rect position, const std::function<void(int)>& body, const std::string& title) {
    State& s = S();
    std::size_t index = Record(GuiWidgetKind::Window, title, position);
    // The window's body flows on its own, whatever layout surrounds the call.
    std::vector<Group> outer = std::move(s.groups);
    s.groups.clear();
    Group g;
    g.kind = Group::Kind::Window;
    const float titleHeight = LineHeight(s.fontSize) + kPadding;
    g.x = position.x + kPadding;
    g.y = position.y + titleHeight;
    // A window 200 by 100 at the default font has a title of 18 + 6 = 24, which leaves 188 by 70
    // for the body.
    g.availWidth = std::max(0.0f, position.width - 2 * kPadding);
    g.availHeight = std::max(0.0f, position.height - titleHeight - kPadding);
    g.clip = Intersect(s.widgets[index].clip, {g.x, g.y, *g.availWidth, *g.availHeight});
    g.clipOwner = kNone;
    Open(g);
    if (body) body(id);
    if (s.groups.size() > 1) Log::Error("Gui: a group was left open in a window; closed with it");
    // Takes the window's own group too, so flexible spaces directly in the body share the window's
    // height.
    while (!s.groups.empty()) {
        Group inner = std::move(s.groups.back());
        s.groups.pop_back();
        Close(inner);
    }
    s.groups = std::move(outer);
}

const std::vector<GuiKeyEvent>& Gui::KeyPresses() { return S().keys; }
// The last finished pass, also when called during a pass; the list is replaced when the next one
// ends.
const std::vector<GuiWidget>& Gui::Widgets() { return S().lastWidgets; }

const GuiWidget* Gui::Find(const std::string& label) {
    // The first match of whatever kind. The pointer refers to the published list, so it shouldn't
    // be kept beyond the end of the next pass.
    for (const GuiWidget& w : S().lastWidgets)
        if (w.label == label) return &w;
    return nullptr;
}

// Answers whether the last pass showed such a widget. The press itself happens in the next pass,
// and a second call before then replaces the first.
bool Gui::Press(const std::string& label) {
    for (const GuiWidget& w : S().lastWidgets) {
        bool pressable = w.kind == GuiWidgetKind::Button || w.kind == GuiWidgetKind::RepeatButton ||
                         w.kind == GuiWidgetKind::GridCell;
        if (pressable && w.label == label) {
            S().pressLabel = label;
            return true;
        }
    }
    return false;
}

bool Gui::Type(const std::string& name, const std::string& text) {
    for (const GuiWidget& w : S().lastWidgets)
        if (w.kind == GuiWidgetKind::TextField && w.label == name) {
            S().typed[name] = text;
            return true;
        }
    return false;
}

bool Gui::Slide(const std::string& name, float value) {
    for (const GuiWidget& w : S().lastWidgets)
        if (w.kind == GuiWidgetKind::Slider && w.label == name) {
            S().slid[name] = value;
            return true;
        }
    return false;
}

void Gui::RunPass(const std::function<void()>& drawAll) {
    BeginPass();
    // Without a callback the pass still runs and publishes an empty list of widgets.
    if (drawAll) drawAll();
    EndPass();
}

// Ends the current flow, so the next flowed widget makes a new root at the screen's corner.
void Gui::NewRoot() { CloseRoots(); }

long Gui::PassCount() { return S().passes; }

void Gui::ResetForTests() { S() = State{}; }

// ---- GuiLayout

float GuiLayout::TextWidth(const std::string& text, int fontSize) {
    // Latin text is about half as wide as high; CJK and other wide scripts are square.
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length, and three bytes or more count as a
        // wide script. At size 14 "OK" gives 2 * 0.56 * 14 = 15.68 and so 16, while two CJK
        // characters give 28.
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += len >= 3 ? 1.0f : 0.56f;
        i += len;
    }
    return std::ceil(width * static_cast<float>(fontSize));
}

void GuiLayout::BeginArea(Rect position) {
    Group& parent = Top();
    Group g;
    g.kind = Group::Kind::Area;
    // The position counts from the screen's corner, whatever group is open; only the clip is taken
    // from the parent.
    g.x = position.x;
    g.y = position.y;
    g.availWidth = position.width;
    g.availHeight = position.height;
    g.clip = Intersect(parent.clip, position);
    g.clipOwner = parent.clipOwner;
    Open(g);
}

void GuiLayout::EndArea() {
    State& s = S();
    if (!PopGroup(Group::Kind::Area, "EndArea")) return;
    Group g = std::move(s.groups.back());
    s.groups.pop_back();
    // The size is dropped: an area lies outside its parent's flow, so the parent's cursor stays.
    Close(g);
}

void GuiLayout::BeginHorizontal(GuiOptions options) { Open(Child(true, options)); }
void GuiLayout::EndHorizontal() { EndNested("EndHorizontal"); }
void GuiLayout::BeginVertical(GuiOptions options) { Open(Child(false, options)); }
void GuiLayout::EndVertical() { EndNested("EndVertical"); }

void GuiLayout::Space(float pixels) {
    Group& g = Top();
    // Comes on top of the usual gap: after an item 20 high, a space of 10 puts the next one at 34.
    g.cursor += pixels;
}

void GuiLayout::FlexibleSpace() {
    Group& g = Top();
    // Takes no room yet; it marks the next widget to be recorded as the start of the run that
    // Close moves.
    g.flexible.emplace_back(S().widgets.size(), g.cursor);
}

void GuiLayout::Label(const std::string& text, GuiOptions options) {
    Rect r = Place(options.width.value_or(NaturalWidth(text)), options.height.value_or(LineHeight(S().fontSize) + 4));
    Record(GuiWidgetKind::Label, text, r);
}

bool GuiLayout::Button(const std::string& text, GuiOptions options) {
    std::string key = KeyOf(GuiWidgetKind::Button, text);
    Rect r = Place(options.width.value_or(NaturalWidth(text)), options.height.value_or(ControlHeight()));
    // Recorded and remembered before any early return, so the button keeps its rectangle for the
    // next pass even when pressed.
    Remember(Record(GuiWidgetKind::Button, text, r), key);
    if (TakePress(text)) return true;
    auto hit = LastRect(key);
    return hit && ClickedAt(*hit);
}

bool GuiLayout::RepeatButton(const std::string& text, GuiOptions options) {
    State& s = S();
    std::string key = KeyOf(GuiWidgetKind::RepeatButton, text);
    Rect r = Place(options.width.value_or(NaturalWidth(text)), options.height.value_or(ControlHeight()));
    Remember(Record(GuiWidgetKind::RepeatButton, text, r), key);
    if (TakePress(text)) return true;
    auto hit = LastRect(key);
    return hit && s.pointer.held && Contains(*hit, s.downPoint) && Contains(*hit, s.pointer.position);
}

std::string GuiLayout::TextField(const std::string& text, const std::string& name, GuiOptions options) {
    State& s = S();
    std::string key = KeyOf(GuiWidgetKind::TextField, name);
    float natural = std::max(NaturalWidth(text), static_cast<float>(s.fontSize) * 6);
    Rect r = Place(options.width.value_or(natural), options.height.value_or(ControlHeight()));
    std::size_t i = Record(GuiWidgetKind::TextField, name, r);
    Remember(i, key);
    // A field not seen in the last pass gets an empty rectangle, so a click can't focus it yet.
    std::string edited = EditText(key, name, text, LastRect(key).value_or(Rect{}));
    s.widgets[i].value = edited;
    return edited;
}

float GuiLayout::HorizontalSlider(float value, float minValue, float maxValue, const std::string& name,
                                  GuiOptions options) {
    State& s = S();
    std::string key = KeyOf(GuiWidgetKind::Slider, name);
    const Group& g = Top();
    // Fills the width of a column when that is known; in a row it takes eight times the font size,
    // 112 at the default.
    float natural = !g.horizontal && g.availWidth ? *g.availWidth : static_cast<float>(s.fontSize) * 8;
    Rect r = Place(options.width.value_or(natural), options.height.value_or(LineHeight(s.fontSize)));
    std::size_t i = Record(GuiWidgetKind::Slider, name, r);
    Remember(i, key);
    float v = SlideValue(name, value, minValue, maxValue, LastRect(key).value_or(Rect{}));
    s.widgets[i].value = ValueText(v);
    s.widgets[i].minValue = minValue;
    s.widgets[i].maxValue = maxValue;
    return v;
}

int GuiLayout::SelectionGrid(int selected, const std::vector<std::string>& texts, int perRow, GuiOptions options) {
    State& s = S();
    // No texts, no layout: the choice comes back unchanged and no room is taken, which also avoids
    // dividing by zero rows.
    if (texts.empty()) return selected;
    perRow = std::max(1, perRow);
    // Rounds up: 7 texts with 3 in a row give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(texts.size()) + perRow - 1) / perRow;
    float cellWidth = 0;
    for (const std::string& t : texts) cellWidth = std::max(cellWidth, NaturalWidth(t));
    const Group& g = Top();
    float natural = !g.horizontal && g.availWidth ? *g.availWidth : cellWidth * static_cast<float>(perRow);
    // The whole grid is placed as one item and then split evenly, so there are no gaps between its
    // cells.
    Rect r = Place(options.width.value_or(natural), options.height.value_or(ControlHeight() * static_cast<float>(rows)));
    const float w = r.width / static_cast<float>(perRow), h = r.height / static_cast<float>(rows);
    int chosen = selected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
        std::string key = KeyOf(GuiWidgetKind::GridCell, texts[i]);
        Rect cell{r.x + w * static_cast<float>(col), r.y + h * static_cast<float>(row), w, h};
        std::size_t index = Record(GuiWidgetKind::GridCell, texts[i], cell, static_cast<int>(i) == selected ? "1" : "0");
        Remember(index, key);
        auto hit = LastRect(key);
        if (TakePress(texts[i]) || (hit && ClickedAt(*hit))) chosen = static_cast<int>(i);
    }
    if (chosen != selected) {
        // The cells were marked with the old choice while it was still open. They are the last
        // widgets in the list, so counting back from the end finds them again.
        for (std::size_t i = s.widgets.size() - texts.size(), k = 0; i < s.widgets.size(); ++i, ++k)
            s.widgets[i].value = static_cast<int>(k) == chosen ? "1" : "0";
    }
    return chosen;
}

Vector2 GuiLayout::BeginScrollView(Vector2 scroll, GuiOptions options) {
    State& s = S();
    // Views have no caption, so only their order in the pass tells them apart.
    std::string key = KeyOf(GuiWidgetKind::ScrollView, {});
    const Group& parent = Top();
    float width = options.width.value_or(parent.horizontal ? 200.0f : parent.availWidth.value_or(200.0f));
    // What the parent has left below the cursor, when it knows its height.
    float left = parent.availHeight ? std::max(0.0f, *parent.availHeight - (parent.horizontal ? 0 : parent.cursor)) : 200.0f;
    float height = options.height.value_or(left);
    Rect slot = Place(width, height);
    // Kept inside what the view held last time; the wheel scrolls a view the pointer is over.
    auto last = LastRect(key);
    if (last && Input::MouseScrollDelta().y != 0) {
        Vector3 m = Input::MousePosition();
        if (Contains(*last, {m.x, static_cast<float>(Screen::Height()) - m.y}))
            scroll.y -= Input::MouseScrollDelta().y * LineHeight(s.fontSize) * 3;
    }
    if (auto it = s.lastContent.find(key); it != s.lastContent.end()) {
        scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, it->second.x - width));
        // Content 500 high in a view of 200 scrolls from 0 to 300; content that fits stays at 0.
        // The size is that of the last pass, since this pass has not laid the content out yet.
        scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, it->second.y - height));
    } else {
        scroll.x = std::max(0.0f, scroll.x);
        scroll.y = std::max(0.0f, scroll.y);
    }
    std::size_t index = Record(GuiWidgetKind::ScrollView, {}, slot, ValueText(scroll.x) + "," + ValueText(scroll.y));
    Remember(index, key);
    Group g;
    g.kind = Group::Kind::Scroll;
    // The content starts off by the scroll distance while the clip below stays on the slot, so
    // only the part in view shows.
    g.x = slot.x - scroll.x;
    g.y = slot.y - scroll.y;
    // No height is set, as the content may be longer than the view; vertical flexible spaces
    // directly in it therefore get no share.
    g.availWidth = width;
    g.clip = Intersect(s.widgets[index].clip, slot);
    g.clipOwner = index;
    g.scrollWidget = index;
    g.scrollKey = key;
    g.slot = slot;
    Open(g);
    // The caller has to keep this and pass it in next time, because the position isn't stored
    // here.
    return scroll;
}

void GuiLayout::EndScrollView() {
    State& s = S();
    if (!PopGroup(Group::Kind::Scroll, "EndScrollView")) return;
    Group g = std::move(s.groups.back());
    s.groups.pop_back();
    Vector2 size = Close(g);
    // Kept for the limits of the next pass. The parent needs no update, as BeginScrollView already
    // placed the slot.
    s.content[g.scrollKey] = size;
}

}  // namespace engine
