/*
 * Plays the game's start-up and several of its screens by itself, through a table of steps that
 * RunAsync works through in order. A step opens a screen or queues a tap, and the run then waits
 * until the step's end condition holds, with a time limit, before checking the result. Taps go in
 * as touch input, so the screens react as they would to a finger. Steps share state through
 * fields: what an early step noted decides whether later ones apply and what they are compared
 * with. The first failure ends the run.
 */
#include "game/presentation/demo/StartupDemo.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/context/GameContext.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/LanguageItemControl.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/SelectLanguageUIView.h"
#include "game/presentation/demo/DemoRun.h"
#include "game/services/ads/GameADManager.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/widgets/EventTriggerListener.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/RemoteConfig.h"

namespace {

// One finger id serves every touch, so the EndTouch in RunAsync always releases the touch that a
// tap began.
constexpr int kFinger = 0;

// Two decimals for the log line: 3.14159 becomes "3.14".
std::string Seconds(float at) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(at));
    return text;
}

}  // namespace

// Each row holds the name, the condition to apply, the action, the end condition and a final
// check. A null condition means the step is always played; a null check means that reaching the
// end is enough. Order matters, because rows rely on the screens and fields left by earlier ones.
// When no language list is offered, for example, its tap and confirm rows are passed over.
const std::vector<StartupDemo::Step>& StartupDemo::Timeline() {
    using D = StartupDemo;
    static const std::vector<Step> steps = {
        {"loading screen opened before the start-up's answers", nullptr, &D::OpenPreload, &D::PreloadShown, nullptr},
        {"remote configuration and language ad asked as at a start", nullptr, &D::AskAsAtAStart, &D::PreloadDecided,
         &D::NoteOffer},
        {"language list: tap JAPANESE", &D::LanguageListOffered, &D::ChooseLanguage, &D::ChosenMarked, nullptr},
        {"language list: confirm", &D::LanguageListOffered, &D::ConfirmChoice, &D::BackAtHome, &D::CheckChosenLanguage},
        {"Home: settings", &D::LanguageChanged, &D::OpenSettings, &D::SettingsShown, nullptr},
        {"settings: language", &D::LanguageChanged, &D::OpenLanguageFromSettings, &D::LanguageListShown, nullptr},
        {"language list: tap the first language", &D::LanguageChanged, &D::ChooseFirstLanguage, &D::FirstLanguageMarked,
         nullptr},
        {"language list: confirm", &D::LanguageChanged, &D::ConfirmFirstLanguage, &D::LanguageListClosed,
         &D::CheckFirstLanguage},
        {"settings: close", &D::SettingsShown, &D::CloseSettings, &D::SettingsClosed, nullptr},
        {"rating prompt opened by its name", nullptr, &D::OpenRatingPrompt, &D::RatingPromptShown, nullptr},
        {"rating prompt: later", nullptr, &D::RateLater, &D::RatingPromptClosed, nullptr},
        {"rating prompt opened by its name", nullptr, &D::OpenRatingPrompt, &D::RatingPromptShown, nullptr},
        {"rating prompt: rate now", nullptr, &D::RateNow, &D::RatingPromptClosed, &D::CheckStorePageOpened},
        {"leaderboard popup opened by its name", nullptr, &D::OpenLeaderboardPopup, &D::LeaderboardPopupShown, nullptr},
        {"leaderboard popup: close", nullptr, &D::CloseLeaderboardPopup, &D::LeaderboardPopupClosed, nullptr},
        {"Home: rank entry", nullptr, &D::TapRankEntry, &D::LeaderboardShown, &D::CheckNoScreenOpened},
        {"level start popup opened by its name", nullptr, &D::OpenStartLevel, &D::StartLevelShown, &D::CheckStartLevel},
        {"level start popup: magic wand", nullptr, &D::OpenMagicWand, &D::MagicWandShown, nullptr},
        {"magic wand: close", nullptr, &D::CloseMagicWand, &D::MagicWandClosed, nullptr},
        {"level start popup: play", nullptr, &D::Play, &D::StartLevelClosed, &D::CheckMagicWandUsed},
    };
    return steps;
}

// The holder survives scene loads, so a load during the run does not end the demo. The quit flag
// can be set after the component is added because only Finish reads it.
StartupDemo* StartupDemo::Begin(bool quitWhenDone) {
    engine::SceneObject* holder = engine::SceneObject::Create("StartupDemo");
    engine::Object::DontDestroyOnLoad(holder);
    auto* demo = holder->AddComponent<StartupDemo>();
    demo->_quitWhenDone = quitWhenDone;
    return demo;
}

// Counts each use of the magic wand for the last step's check. The listener carries this object as
// its token, which OnDestroy needs to take it off again.
void StartupDemo::Start() {
    auto& wand = GameSignalManager::Instance()->CommandSignalManager.UseMagicWand;
    wand.AddListener(context::Signal<>::Listener::WithToken(this, [this] { ++_magicWandUses; }));
    StartRoutine(RunAsync(), "RunAsync");
}

void StartupDemo::OnDestroy() {
    auto& wand = GameSignalManager::Instance()->CommandSignalManager.UseMagicWand;
    // The token identifies the listener, so the empty callback merely fills the argument. Left
    // registered, the signal would later call a lambda that holds a destroyed object.
    wand.RemoveListener(context::Signal<>::Listener::WithToken(this, [] {}));
}

// Waits for the boot, then takes each row through the same stages: condition, action, pending tap,
// release of the touch, end condition, check and a short pause. Finish is called on both ways out,
// after a boot that timed out and after the step loop.
engine::Routine StartupDemo::RunAsync() {
    // One deadline covers both waits below, so the start-up answers get only the time that the
    // boot left over.
    const float bootUntil = engine::Time::Seconds() + BootTimeoutSeconds;
    while (!DemoRun::BootReached() && engine::Time::Seconds() < bootUntil) co_await engine::NextFrame{};
    // The boot's own start-up has answered, so the one the demo plays is the only one deciding.
    GameModel* game = GameModel::Instance();
    while ((!game->IsLoadRemoteConfigFinish || !game->IsLoadLangAdFinish) && engine::Time::Seconds() < bootUntil)
        co_await engine::NextFrame{};
    // The waits also end on the time limit, so the conditions are tested again to tell success
    // from a timeout.
    if (!DemoRun::BootReached() || !game->IsLoadRemoteConfigFinish || !game->IsLoadLangAdFinish) {
        LogManager::LogError(LogPrefix, "the boot did not reach Home with its start-up answered");
        Finish(false);
        co_return;
    }

    const float start = engine::Time::Seconds();
    for (const Step& step : Timeline()) {
        // Asked when the step's turn comes and not up front, since the answer can depend on what
        // earlier steps did.
        if (step.Applies && !(this->*step.Applies)()) continue;
        LogManager::LogInfo(LogPrefix, Seconds(engine::Time::Seconds() - start), " s ", step.Name);
        (this->*step.Run)();
        // The wait for the button and the wait for the end condition share this limit. A button
        // that appears late leaves less time for the screen to react.
        const float until = engine::Time::Seconds() + StepTimeoutSeconds;
        // A button that is not up yet (a popup's close button comes late) is waited for.
        while (_tapPending && !TapWhenShown() && engine::Time::Seconds() < until) co_await engine::NextFrame{};
        // The failure flag makes both waits below fall through, and the loop then ends at its
        // break, so the tap still pending is never carried into another step.
        if (_tapPending) Fail(std::string("no shown button ") + _tapPath + " on " + UINameText(_tapScreen));
        co_await engine::NextFrame{};
        // The touch is released a frame after it began, so press and release fall in different
        // frames and the input code can see both.
        if (_touching) {
            engine::Input::EndTouch(kFinger);
            _touching = false;
        }
        while (!_failed && !(this->*step.Reached)() && engine::Time::Seconds() < until) co_await engine::NextFrame{};
        // The condition is asked once more after the wait, so a step that got there just as the
        // time ran out still counts as reached.
        if (!_failed && !(this->*step.Reached)()) Fail(std::string("the step \"") + step.Name + "\" did not reach its end");
        if (!_failed && step.Check) (this->*step.Check)();
        if (_failed) break;
        // A pause between steps, timed on the game clock, which leaves each result on screen for a
        // moment before the next action.
        const float settled = engine::Time::Seconds() + SettleSeconds;
        while (engine::Time::Seconds() < settled) co_await engine::NextFrame{};
    }
    // A run whose steps all passed still fails if it leaves the player somewhere other than Home.
    if (!_failed && !Active(UIDefine::Name::Home)) Fail("the demo did not end at Home");
    if (!_failed) LogManager::LogInfo(LogPrefix, "done");
    Finish(!_failed);
}

void StartupDemo::Finish(bool succeeded) {
    // Only the first call counts, so the result cannot be overwritten and the quit is requested
    // once at most.
    if (_finished) return;
    _finished = true;
    _succeeded = succeeded;
    LogManager::LogInfo(LogPrefix, succeeded ? "back at Home" : "stopped");
    if (_quitWhenDone) engine::Application::Quit();
}

// Only marks and logs the failure. The caller carries on to its own return, and RunAsync leaves
// the loop when it next tests the flag.
void StartupDemo::Fail(const std::string& what) {
    _failed = true;
    LogManager::LogError(LogPrefix, what);
}

bool StartupDemo::Active(UIDefine::Name screen) { return UIModel::Instance()->IsUIActive(screen); }

// Only notes the button; RunAsync then calls TapWhenShown each frame until the touch is made or
// the step's time is up. The path is kept as a plain pointer, so it must outlive the step, as the
// string literals passed here do.
void StartupDemo::Tap(UIDefine::Name screen, const char* path) {
    _tapScreen = screen;
    _tapPath = path;
    _tapPending = true;
}

// Returning false means "not yet": the screen is not open, the button is missing or hidden, its
// listener is off, or it has no point on the screen. Nothing is changed in those cases, so the
// caller can simply ask again next frame.
bool StartupDemo::TapWhenShown() {
    UIView* view = UIModel::Instance()->GetActiveUI(_tapScreen);
    engine::Transform* button = view ? view->GetTransform()->Find(_tapPath) : nullptr;
    if (!button || !button->GetSceneObject()->ActiveInHierarchy()) return false;
    // A button with a disabled listener would let the touch go by unanswered, so the tap waits for
    // it. A button without this kind of listener passes.
    if (auto* listener = button->GetComponent<EventTriggerListener>(); listener && !listener->IsActiveAndEnabled()) return false;
    const std::optional<engine::Vector2> at = AutoPlayer::ScreenCentreOf(button);
    if (!at) return false;
    engine::Input::BeginTouch(kFinger, *at);
    _touching = true;
    _tapPending = false;
    return true;
}

// Finds the row whose English name equals the given text, with case counting. Null covers both a
// list that is not open and a language the list does not have.
LanguageItemControl* StartupDemo::Entry(const std::string& language) {
    auto* list = dynamic_cast<SelectLanguageUIView*>(UIModel::Instance()->GetActiveUI(UIDefine::Name::SelectLanguage));
    if (!list) return nullptr;
    for (const auto& item : list->_itemList)
        if (item && item->Data() && item->Data()->English == language) return item.Get();
    return nullptr;
}

// Touches at once instead of queueing a tap, so a missing row fails the step without a wait. The
// steps before it therefore have to make sure that the list is up.
void StartupDemo::TapEntry(const std::string& language) {
    LanguageItemControl* entry = Entry(language);
    const std::optional<engine::Vector2> at = entry ? AutoPlayer::ScreenCentreOf(entry->GetTransform()) : std::nullopt;
    if (!at) {
        Fail("the language list has no entry " + language);
        return;
    }
    engine::Input::BeginTouch(kFinger, *at);
    _touching = true;
}

// --- the start-up ---

bool StartupDemo::LanguageListOffered() const { return _offered; }

bool StartupDemo::LanguageChanged() const { return _changed; }

void StartupDemo::OpenPreload() {
    // The service's answer for this start: the list is offered whenever its ad is there.
    sdk::RemoteConfig::AnswerWith({{"AutoShowLang", "100"}, {"IsLoadSuccess", "true"}});
    // Both flags are put back to unanswered, because the real boot has already set them and the
    // replayed start has to wait for answers of its own.
    GameModel* game = GameModel::Instance();
    game->IsLoadRemoteConfigFinish = false;
    game->IsLoadLangAdFinish = false;
    // Noted before the list can change it; the settings steps later choose this language again and
    // compare against it.
    _firstLanguage = PlayerModel::Instance()->GameRecordRole()->Language;
    // The loading screen is the start's first screen, with nothing under it: Preload opens Home
    // when it goes.
    MetaScreens::Close(UIDefine::Name::Home);
    MetaScreens::Open(UIDefine::Name::Preload);
}

// Home has to be gone as well, or the loading screen would be standing over it, unlike at a real
// start.
bool StartupDemo::PreloadShown() const { return Active(UIDefine::Name::Preload) && !Active(UIDefine::Name::Home); }

void StartupDemo::AskAsAtAStart() {
    GameRemoteConfigManager::Instance()->Init(&GameStartCommand::GotoMain);
    com::quenn::game::GameADManager::Instance()->LoadMRECAds("mrec_lang", ZqSDK::ZqAdType::MREC_Lang, false);
}

// Two outcomes end the wait: the language list is up, or the loading screen has gone and Home is
// there. While Preload shows without the list, nothing is decided yet.
bool StartupDemo::PreloadDecided() const {
    return Active(UIDefine::Name::SelectLanguage) || (!Active(UIDefine::Name::Preload) && Active(UIDefine::Name::Home));
}

void StartupDemo::NoteOffer() {
    // Kept in a field because the list closes later, while the rows that depend on the offer still
    // have to know about it.
    _offered = Active(UIDefine::Name::SelectLanguage);
    // Without the language ad loaded the loading screen goes on to Home: nothing to choose.
    LogManager::LogInfo(LogPrefix, _offered ? "language list offered" : "no language ad: on to Home");
}

void StartupDemo::ChooseLanguage() { TapEntry(ChosenLanguage); }

bool StartupDemo::ChosenMarked() const {
    // The row is looked up afresh on each poll and not stored, so a list that is rebuilt or closed
    // in between gives null instead of a stale pointer.
    LanguageItemControl* entry = Entry(ChosenLanguage);
    return entry && entry->Selected();
}

void StartupDemo::ConfirmChoice() { Tap(UIDefine::Name::SelectLanguage, "Panel/Confirm"); }

// Home alone is not enough: the list and the loading screen must both be gone, or the next tap
// could land on a screen above it.
bool StartupDemo::BackAtHome() const {
    return !Active(UIDefine::Name::SelectLanguage) && !Active(UIDefine::Name::Preload) && Active(UIDefine::Name::Home);
}

void StartupDemo::CheckChosenLanguage() {
    const std::string& kept = PlayerModel::Instance()->GameRecordRole()->Language;
    LogManager::LogInfo(LogPrefix, "language ", kept);
    // Tests two separate results: the name stored in the player's record and the language type in
    // force. Either one alone could be right while the other was missed.
    if (kept != ChosenLanguage || LanguageManager::LanguageType != ::LanguageType::Japanese) {
        Fail("the chosen language was not kept and applied");
        return;
    }
    // The player's own language comes back through the settings, when the list has it.
    const auto& rows = TableTemplateLanguageCountry::DataList;
    // Decides whether the settings steps are played. A player whose language already was the
    // chosen one gives false, and so does one whose language has no row in the table, since there
    // would be nothing to tap.
    _changed = _firstLanguage != ChosenLanguage &&
               std::any_of(rows.begin(), rows.end(), [this](const auto& row) { return row->English == _firstLanguage; });
}

// --- back to the first language through the settings ---

void StartupDemo::OpenSettings() { Tap(UIDefine::Name::Home, "Side/settingBtn"); }

bool StartupDemo::SettingsShown() const { return Active(UIDefine::Name::Setting); }

void StartupDemo::OpenLanguageFromSettings() { Tap(UIDefine::Name::Setting, "Panel/Rows/Language"); }

// Waits for the row as well as the screen, because TapEntry fails the run at once when the row is
// missing.
bool StartupDemo::LanguageListShown() const { return Active(UIDefine::Name::SelectLanguage) && Entry(_firstLanguage) != nullptr; }

void StartupDemo::ChooseFirstLanguage() { TapEntry(_firstLanguage); }

bool StartupDemo::FirstLanguageMarked() const {
    LanguageItemControl* entry = Entry(_firstLanguage);
    return entry && entry->Selected();
}

void StartupDemo::ConfirmFirstLanguage() { Tap(UIDefine::Name::SelectLanguage, "Panel/Confirm"); }

// Settings was opened before the list and is expected to be showing again; the row that closes it
// applies only if it is.
bool StartupDemo::LanguageListClosed() const { return !Active(UIDefine::Name::SelectLanguage); }

void StartupDemo::CheckFirstLanguage() {
    const std::string& kept = PlayerModel::Instance()->GameRecordRole()->Language;
    LogManager::LogInfo(LogPrefix, "language ", kept);
    if (kept != _firstLanguage) Fail("the first language did not come back");
}

void StartupDemo::CloseSettings() { Tap(UIDefine::Name::Setting, "Panel/closeBtn"); }

bool StartupDemo::SettingsClosed() const { return !Active(UIDefine::Name::Setting); }

// --- the rating prompt and the leaderboard ---

void StartupDemo::OpenRatingPrompt() { MetaScreens::Open(UIDefine::Name::AppRaise); }

bool StartupDemo::RatingPromptShown() const { return Active(UIDefine::Name::AppRaise); }

void StartupDemo::RateLater() { Tap(UIDefine::Name::AppRaise, "Panel/laterBtn"); }

void StartupDemo::RateNow() {
    // Noted before the tap, so that the check can tell a page opened by this button from those
    // opened earlier.
    _urlsBefore = engine::Application::OpenedURLs().size();
    Tap(UIDefine::Name::AppRaise, "Panel/rateBtn");
}

bool StartupDemo::RatingPromptClosed() const { return !Active(UIDefine::Name::AppRaise); }

void StartupDemo::CheckStorePageOpened() {
    const auto& urls = engine::Application::OpenedURLs();
    // Exactly one more is expected: with 3 pages opened before, only 4 passes. No page and two
    // pages both fail.
    if (urls.size() != _urlsBefore + 1) {
        Fail("the store page was not opened");
        return;
    }
    LogManager::LogInfo(LogPrefix, "store page ", urls.back());
}

void StartupDemo::OpenLeaderboardPopup() { MetaScreens::Open(UIDefine::Name::RankList); }

bool StartupDemo::LeaderboardPopupShown() const { return Active(UIDefine::Name::RankList); }

void StartupDemo::CloseLeaderboardPopup() { Tap(UIDefine::Name::RankList, "Panel/Quit"); }

bool StartupDemo::LeaderboardPopupClosed() const { return !Active(UIDefine::Name::RankList); }

void StartupDemo::TapRankEntry() {
    // The counter runs on across the whole session, so only a rise above this value shows that the
    // tap had an effect.
    _leaderboardShowsBefore = sdk::GamesService::LeaderboardShows();
    Tap(UIDefine::Name::Home, "Side/rankBtn");
}

bool StartupDemo::LeaderboardShown() const { return sdk::GamesService::LeaderboardShows() > _leaderboardShowsBefore; }

// Home's rank entry is meant to lead to the games service's own leaderboard, not to the popup that
// the steps before opened by name.
void StartupDemo::CheckNoScreenOpened() {
    LogManager::LogInfo(LogPrefix, "games service leaderboard shown");
    if (Active(UIDefine::Name::RankList)) Fail("the rank entry opened the leaderboard popup");
}

// --- the level start popup ---

void StartupDemo::OpenStartLevel() {
    // The popup changes the pause state while it is open; the value from before is put back by the
    // last check.
    _pausedBefore = GameModel::Instance()->IsPaused;
    MetaScreens::Open(UIDefine::Name::StartLevel);
}

bool StartupDemo::StartLevelShown() const { return Active(UIDefine::Name::StartLevel); }

// Looks for the level number anywhere in the label, so the words around it do not matter: level 12
// is found in "Level 12". A missing popup, label or text component is logged as "nothing" and
// fails too.
void StartupDemo::CheckStartLevel() {
    UIView* view = UIModel::Instance()->GetActiveUI(UIDefine::Name::StartLevel);
    engine::Transform* label = view ? view->GetTransform()->Find("Panel/Ribbon/levelTxt") : nullptr;
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    LogManager::LogInfo(LogPrefix, "level start popup reads ", text ? text->text() : std::string("nothing"));
    if (!text || text->text().find(std::to_string(PlayerModel::Instance()->Level())) == std::string::npos)
        Fail("the level start popup does not show the player's level");
}

void StartupDemo::OpenMagicWand() { Tap(UIDefine::Name::StartLevel, "Panel/magicAlertBtn"); }

bool StartupDemo::MagicWandShown() const { return Active(UIDefine::Name::MagicWand); }

void StartupDemo::CloseMagicWand() { Tap(UIDefine::Name::MagicWand, "Panel/Quit"); }

// The level start popup must still be open underneath, because the next step taps its play button.
bool StartupDemo::MagicWandClosed() const { return !Active(UIDefine::Name::MagicWand) && Active(UIDefine::Name::StartLevel); }

void StartupDemo::Play() {
    // Reset just before the tap, so uses of the wand earlier in the run do not count towards the
    // check.
    _magicWandUses = 0;
    Tap(UIDefine::Name::StartLevel, "Panel/playBtn");
}

bool StartupDemo::StartLevelClosed() const { return !Active(UIDefine::Name::StartLevel); }

// One use is expected for the single tap on play. Fail returns normally, so the pause state is put
// back even when the count is wrong.
void StartupDemo::CheckMagicWandUsed() {
    LogManager::LogInfo(LogPrefix, "magic wand asked for ", std::to_string(_magicWandUses), " time(s)");
    if (_magicWandUses != 1) Fail("the play button did not ask for the magic wand once");
    // The popup holds the level it stands over; at Home there is none to hold.
    GameModel::Instance()->IsPaused = _pausedBefore;
}
