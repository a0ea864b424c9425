#include "game/debug/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <any>
#include <map>

#include "engine/Camera.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/log/LogManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/board/MahjongControl.h"
#include "game/level/board/TileRules.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/BuyPropsUIView.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/ui/widgets/EventTriggerListener.h"
#include "game/level/hud/MainGameUIView.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

constexpr int kFinger = 0;

bool IsShown(const engine::Transform* t) { return t && t->GetSceneObject()->ActiveInHierarchy(); }

// The buttons that move a player on from each popup of the road, first found first pressed.
struct RoadButton {
    UIDefine::Name screen;
    const char* path;
};
constexpr RoadButton kRoad[] = {
    {UIDefine::Name::ClaimStar, "Panel/ClaimGreen"},
    {UIDefine::Name::ClaimStar, "Panel/Claim"},
    {UIDefine::Name::UnlockCard, "Panel/Claim"},
    // Home only in reward mode, else the next level.
    {UIDefine::Name::LevelComplete, "Panel/Home"},
    {UIDefine::Name::LevelComplete, "Panel/Next"},
    // Give up: the first tap may only warn that the stars will be lost.
    {UIDefine::Name::OutOfBox, "Panel/Quit2"},
    {UIDefine::Name::LevelFailed, "Panel/Home"},
};

// The offers a player turns down: Home's popup chain and the shop's screens.
constexpr RoadButton kOffers[] = {
    {UIDefine::Name::GetPiggyBank, "Panel/ClaimBtn"},
    {UIDefine::Name::PiggyBank, "Panel/Quit"},
    {UIDefine::Name::SpecialOffer, "Panel/Quit"},
    {UIDefine::Name::BuyPack, "Panel/Bg1/Close"},
    {UIDefine::Name::BuyPack, "Panel/Bg2/Close"},
    {UIDefine::Name::BuyItem, "Panel/closeBtn"},
    {UIDefine::Name::RemoveAD, "Panel/Quit"},
    {UIDefine::Name::Shop, "Top/Quit"},
};

// Home's popups, each left by the button a player would take; a popup whose button is not up
// yet (a reward still popping in) is waited for.
constexpr RoadButton kHomePopups[] = {
    {UIDefine::Name::MatchMessageBox, "Panel/Confirm"},
    {UIDefine::Name::GetReward, "Panel/claimBtn"},
    {UIDefine::Name::GetBox, "Panel/claimBtn"},
    // Opens the box, then closes the popup with the hearts claimed.
    {UIDefine::Name::TodayReward, "Panel/claimBtn"},
    {UIDefine::Name::TodayWinStreakHelp, "Panel/Quit"},
    {UIDefine::Name::TrailerTodayWinStreak, "Panel/Quit"},
    // Claims a waiting box, else starts the next level.
    {UIDefine::Name::TodayWinStreak, "Panel/playBtn"},
    {UIDefine::Name::Setting, "Panel/closeBtn"},
};

}  // namespace

AutoPlayer::AutoPlayer(int levels, std::function<void(const LevelResult&)> report)
    : _levels(levels), _report(std::move(report)) {
    auto& s = Signals();
    s.Start3DGameSignal.AddListener(decltype(s.Start3DGameSignal)::Listener::WithToken(this, [this](int level) { StartLevel(level); }));
    s.PickOneModelSignal.AddListener(
        decltype(s.PickOneModelSignal)::Listener::WithToken(this, [this](MahjongControl*, bool) { ++_picks; }));
    s.Finish3DGameSignal.AddListener(decltype(s.Finish3DGameSignal)::Listener::WithToken(this, [this] { _won = true; }));
    auto& open = UISignalManager::Instance()->OpenUISignal;
    open.AddListener(std::remove_reference_t<decltype(open)>::Listener::WithToken(this, [this](const OpenUICommandParam& p) {
        if (p.UIName != UIDefine::Name::OutOfBox || _phase != Phase::Playing || _lost) return;
        int flag = 0;
        if (!p.ShowParams.empty() && p.ShowParams[0].type() == typeid(int)) flag = std::any_cast<int>(p.ShowParams[0]);
        _lost = flag == 1 ? "time-out" : "full tray";
    }));
    // A level file that cannot be read is reported by the level data; the run says so.
    _logSink = engine::Log::AddSink([this](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Error && e.message.find("GameDataManager: ") != std::string::npos) _badLevelFile = true;
    });
}

AutoPlayer::~AutoPlayer() {
    auto& s = Signals();
    s.Start3DGameSignal.RemoveListener(decltype(s.Start3DGameSignal)::Listener::WithToken(this, [](int) {}));
    s.PickOneModelSignal.RemoveListener(decltype(s.PickOneModelSignal)::Listener::WithToken(this, [](MahjongControl*, bool) {}));
    s.Finish3DGameSignal.RemoveListener(decltype(s.Finish3DGameSignal)::Listener::WithToken(this, [] {}));
    auto& open = UISignalManager::Instance()->OpenUISignal;
    open.RemoveListener(std::remove_reference_t<decltype(open)>::Listener::WithToken(this, [](const OpenUICommandParam&) {}));
    if (_logSink >= 0) engine::Log::RemoveSink(_logSink);
}

std::optional<engine::Vector2> AutoPlayer::ScreenCentreOf(const engine::Transform* transform) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform);
    if (!rect) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Camera* camera = UIModel::Instance()->UI2DCamera.Get();
    return engine::RectTransformUtility::WorldToScreenPoint(camera, centre);
}

void AutoPlayer::Tap(engine::Vector2 point) {
    engine::Input::BeginTouch(kFinger, point);
    _touching = true;
    ++_current.Taps;
}

bool AutoPlayer::PressButton(UIDefine::Name screen, const char* path) {
    UIView* view = UIModel::Instance()->GetActiveUI(screen);
    if (!view || !view->GetSceneObject()->ActiveInHierarchy()) return false;
    engine::Transform* button = view->GetTransform()->Find(path);
    if (!IsShown(button)) return false;
    // A button that takes no clicks yet is waited for, as a player would.
    if (auto* listener = button->GetComponent<EventTriggerListener>(); listener && !listener->IsActiveAndEnabled()) return false;
    std::optional<engine::Vector2> at = ScreenCentreOf(button);
    if (!at) return false;
    Tap(*at);
    return true;
}

void AutoPlayer::StartLevel(int level) {
    _phase = Phase::Playing;
    _current = LevelResult{};
    _current.Level = level;
    _startTime = engine::Time::Seconds();
    _won = false;
    _lost.reset();
    _picks = _lastPicks = 0;
    _missedTaps = 0;
}

void AutoPlayer::EndLevel(const std::string& result) {
    _current.Result = result;
    _current.Seconds = engine::Time::Seconds() - _startTime;
    _current.Stars = GameModel::Instance()->StarCount;
    if (result != "won" && result != "time-out" && result != "full tray") _allPlayable = false;
    _results.push_back(_current);
    if (_report) _report(_current);
    _phase = Phase::Ended;
    _endTime = _quietSince = engine::Time::Seconds();
}

MahjongControl* AutoPlayer::ChooseTile(const std::vector<MahjongControl*>& tiles, const std::vector<int>& trayFaces) {
    std::map<int, int> inTray;
    for (int face : trayFaces) ++inTray[face];
    std::vector<board::TileRecord> records;
    records.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const MahjongControl* t = tiles[i];
        records.push_back({static_cast<int>(i), t->TemplateId(), t->Layer, t->IndexX, t->IndexY, t->IsPicked(), t->CanPicked()});
    }
    auto isFree = [&](std::size_t i) { return !records[i].IsPicked && records[i].CanPicked; };
    // The third of a face that stands twice, then a face that stands once.
    for (int wanted : {2, 1}) {
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (isFree(i) && inTray[records[i].Face] == wanted) return tiles[i];
    }
    // The free tile whose going frees the most others.
    const std::vector<std::vector<int>> blockers = board::Blockers(records);
    MahjongControl* best = nullptr;
    int bestFreed = -1;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!isFree(i)) continue;
        int freed = 0;
        for (std::size_t j = 0; j < tiles.size(); ++j) {
            if (records[j].IsPicked || records[j].CanPicked) continue;
            bool onlyThis = true, coveredByThis = false;
            for (int b : blockers[j]) {
                if (records[b].IsPicked) continue;
                if (static_cast<std::size_t>(b) == i) {
                    coveredByThis = true;
                } else {
                    onlyThis = false;
                }
            }
            if (coveredByThis && onlyThis) ++freed;
        }
        if (freed > bestFreed) {
            bestFreed = freed;
            best = tiles[i];
        }
    }
    return best;
}

bool AutoPlayer::PlayOneTile() {
    auto* board = engine::FindObjectOfType<Game3DControl>();
    GameModel* game = GameModel::Instance();
    if (!board || !board->Camera3D || board->IsStarting || board->IsUseingHint || game->IsPaused) return false;
    std::vector<MahjongControl*> tiles = board->BoardTiles();
    // The tray tiles stand apart: the tiles still on the board and not on their way.
    MahjongControl* tile = ChooseTile(tiles, board->TrayFaces());
    if (!tile) return false;
    engine::Vector3 at = board->Camera3D->WorldToScreenPoint(tile->GetTransform()->Position());
    Tap({at.x, at.y});
    return true;
}

bool AutoPlayer::FollowGuide() {
    UIView* guide = UIModel::Instance()->GetActiveUI(UIDefine::Name::Guide);
    if (!guide || !guide->GetSceneObject()->ActiveInHierarchy()) return false;
    engine::Transform* hand = guide->GetTransform()->Find("GuideContainer/Hand");
    if (!IsShown(hand)) return false;
    // The hand's point lies on the target, seen through the hole of the overlay.
    Tap(engine::RectTransformUtility::WorldToScreenPoint(UIModel::Instance()->UI2DCamera.Get(), hand->Position()));
    return true;
}

bool AutoPlayer::AnswerPurchase() {
    auto* offer = dynamic_cast<BuyPropsUIView*>(UIModel::Instance()->GetActiveUI(UIDefine::Name::BuyProps));
    if (!offer || !offer->GetSceneObject()->ActiveInHierarchy()) return false;
    // Buy when the coins are there; a heart, needed to play on, comes for a video; else no.
    if (PlayerModel::Instance()->GetItemCnt(GameItem::Coin) >= offer->CostCount && PressButton(UIDefine::Name::BuyProps, "Panel/BuyButton"))
        return true;
    if (offer->Item == GameItem::Heart) {
        PressButton(UIDefine::Name::BuyProps, "Panel/AdFreeNutton");
        return true;
    }
    PressButton(UIDefine::Name::BuyProps, "Panel/Quit");
    return true;
}

bool AutoPlayer::DeclineOffer() {
    for (const RoadButton& b : kOffers)
        if (PressButton(b.screen, b.path)) return true;
    return false;
}

bool AutoPlayer::AnswerHomePopup() {
    for (const RoadButton& b : kHomePopups) {
        if (!UIModel::Instance()->IsUIActive(b.screen)) continue;
        PressButton(b.screen, b.path);
        return true;
    }
    return false;
}

void AutoPlayer::Leave() {
    // Where a popup of the road is missing, a player would still find the way Home; the run
    // takes it through the screen signals.
    UISignalManager* ui = UISignalManager::Instance();
    ui->CloseUISignal.Dispatch(UIDefine::Name::MainGame);
    OpenUICommandParam home;
    home.UIName = UIDefine::Name::Home;
    ui->OpenUISignal.Dispatch(home);
    LogManager::LogWarning("AutoPlayer: no screen of the road to press; back to Home");
}

bool AutoPlayer::BeforeFrame() {
    if (_touching) {
        engine::Input::EndTouch(kFinger);
        _touching = false;
        _wait = FramesAfterTap;
        return true;
    }
    if (_done) return false;
    if (_wait > 0) {
        --_wait;
        return true;
    }
    UIModel* ui = UIModel::Instance();
    switch (_phase) {
        case Phase::ToHome:
        case Phase::AtHome:
            if (static_cast<int>(_results.size()) >= _levels) {
                _done = true;
                return false;
            }
            if (AnswerPurchase() || DeclineOffer()) return true;
            // The board scene loads behind Home; a player reaches for play once it stands.
            if (_boardSeenAt < 0 && engine::FindObjectOfType<Game3DControl>()) _boardSeenAt = engine::Time::Seconds();
            if (_boardSeenAt >= 0 && engine::Time::Seconds() - _boardSeenAt > BoardSettleSeconds &&
                ui->IsUIActive(UIDefine::Name::Home) && !AnswerHomePopup()) {
                // A chest guide's hand points at the chest to open.
                if (!FollowGuide()) PressButton(UIDefine::Name::Home, "Bottom/playBtn");
            }
            // A level that never starts from Home ends the run instead of holding it.
            if (engine::Time::Seconds() - _endTime > StuckSeconds) {
                _current = LevelResult{};
                _current.Level = PlayerModel::Instance()->Level();
                EndLevel("stuck");
                _done = true;
                return false;
            }
            return true;
        case Phase::Playing: {
            if (_badLevelFile) {
                EndLevel("bad level file");
                _done = true;
                return false;
            }
            if (_lost) {
                EndLevel(*_lost);
                return true;
            }
            if (_won) {
                // The win raises and saves the level as it is declared.
                if (PlayerModel::Instance()->Level() > _current.Level) EndLevel("won");
                return true;
            }
            if (engine::Time::Seconds() - _startTime > StuckSeconds) {
                EndLevel("stuck");
                _done = true;
                return false;
            }
            if (AnswerPurchase() || DeclineOffer()) return true;
            // A guide holds the level until the player taps where its hand points.
            if (FollowGuide()) return true;
            if (_picks == _lastPicks && _current.Taps > 0) ++_missedTaps;
            _lastPicks = _picks;
            PlayOneTile();
            return true;
        }
        case Phase::Ended:
            // The next level may start from a popup without passing Home: the run ends here.
            if (static_cast<int>(_results.size()) >= _levels) {
                _done = true;
                return false;
            }
            if (AnswerPurchase() || DeclineOffer()) return true;
            for (const RoadButton& b : kRoad)
                if (PressButton(b.screen, b.path)) return true;
            // The piggy bank's fill moves on to the star claim by itself.
            if (ui->IsUIActive(UIDefine::Name::AddPiggyBank)) return true;
            if (ui->IsUIActive(UIDefine::Name::Home)) {
                _phase = Phase::AtHome;
                return true;
            }
            // The win is declared before its stars fly; the road's screens follow the last star, and
            // a screen of the road that is up is waited for until its button takes taps.
            {
                const auto* level = dynamic_cast<MainGameUIView*>(ui->GetActiveUI(UIDefine::Name::MainGame));
                const bool roadUp = std::any_of(std::begin(kRoad), std::end(kRoad),
                                                [ui](const RoadButton& b) { return ui->IsUIActive(b.screen); });
                if (((level && level->PlayStarCount > 0) || roadUp) && engine::Time::Seconds() - _endTime < RoadSeconds) {
                    _quietSince = engine::Time::Seconds();
                    return true;
                }
            }
            // Give the screens of the road a second to come up before going Home alone.
            if (engine::Time::Seconds() - _quietSince > 1.0f) {
                Leave();
                _phase = Phase::ToHome;
            }
            return true;
    }
    return true;
}
