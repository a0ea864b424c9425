#pragma once
// The autoplayer: plays levels from Home as a player would, for people and tests. Before each
// frame it looks at the screen and presses one point through the engine's input: Home's play
// button, a free tile by a plain strategy (the third of a face that stands twice in the tray,
// then a face that stands there once, then the tile that frees the most others), the buttons of
// the popups on the road, each found by its rectangle, the point a tutorial hand shows, and the
// purchase offers (bought when the coins suffice, a heart for a video, else closed). It reports one line per level.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/ui/UIDefine.h"

class MahjongControl;
class Game3DControl;

class AutoPlayer {
public:
    struct LevelResult {
        int Level = 0;
        std::string Result;  // "won", "time-out", "full tray", "stuck", "bad level file"
        float Seconds = 0;   // game time from the level's start to its end
        int Stars = 0;
        int Taps = 0;
    };

    // Plays `levels` levels; each finished level goes to `report`.
    AutoPlayer(int levels, std::function<void(const LevelResult&)> report);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Looks at the screen and touches it for the coming frame; false once every level is done.
    bool BeforeFrame();
    bool Done() const { return _done; }
    // A finger is down: the next frame lifts it.
    bool Touching() const { return _touching; }
    // Whether every level ended as a level can (won or lost), with no stuck level and no bad file.
    bool AllPlayable() const { return _allPlayable; }
    const std::vector<LevelResult>& Results() const { return _results; }

    // The strategy on its own: the tile to pick among the board's, or null.
    static MahjongControl* ChooseTile(const std::vector<MahjongControl*>& tiles, const std::vector<int>& trayFaces);
    // The screen centre of a UI object through the UI camera.
    static std::optional<engine::Vector2> ScreenCentreOf(const engine::Transform* transform);

    // Game seconds a level may take before it counts as stuck.
    static constexpr float StuckSeconds = 900;
    // How long after a level's end the road's screens may take before the run goes Home alone.
    static constexpr float RoadSeconds = 30;
    static constexpr float BoardSettleSeconds = 1;
    // Frames to wait after a tap before the next look: longer than the shortest click interval.
    static constexpr int FramesAfterTap = 15;

private:
    enum class Phase { ToHome, AtHome, Playing, Ended };

    void Tap(engine::Vector2 point);
    bool PressButton(UIDefine::Name screen, const char* path);
    void StartLevel(int level);
    void EndLevel(const std::string& result);
    void Leave();
    bool PlayOneTile();
    // Taps where the tutorial overlay's hand points; false without an overlay.
    bool FollowGuide();
    // Answers a booster or heart offer; false without one.
    bool AnswerPurchase();
    // Turns down an offer of Home's chain or the shop; false without one.
    bool DeclineOffer();
    // Moves on from a popup of Home; false when none is open.
    bool AnswerHomePopup();

    int _levels;
    std::function<void(const LevelResult&)> _report;
    std::vector<LevelResult> _results;
    Phase _phase = Phase::ToHome;
    LevelResult _current;
    float _startTime = 0;
    float _endTime = 0;
    float _quietSince = 0;  // since when neither stars fly nor a screen of the road is up
    float _boardSeenAt = -1;  // when the board scene was first found, -1 before
    bool _touching = false;
    int _wait = 0;
    int _picks = 0;
    int _lastPicks = 0;
    int _missedTaps = 0;
    bool _done = false;
    bool _allPlayable = true;
    bool _badLevelFile = false;
    std::optional<std::string> _lost;
    bool _won = false;
    int _logSink = -1;
    std::vector<const void*> _tokens;
};
