#pragma once
// Says when a run has reached a screen worth a picture: the topmost open screen (a popup over
// its full screen counts as a screen of its own) once it has stood for SettleFrames frames, so
// that its opening motion and the board's fall are over. Each arrival counts once.
#include <memory>
#include <string>

class UILoadState;

class ScreenWatch {
public:
    static constexpr int SettleFrames = 90;

    // Call after each frame: the name of the screen reached with this frame, else empty.
    std::string AfterFrame();
    // A screen is up and has not stood long enough for its picture yet.
    bool Settling() const { return !_top.expired() && _frames < SettleFrames; }

private:
    std::weak_ptr<UILoadState> _top;
    int _frames = 0;
};
