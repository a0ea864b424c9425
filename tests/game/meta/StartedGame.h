#pragma once
// The game as the app starts it, on the manual clock: the shipped content, the start-up shell up
// to Home, and a player who owns ad removal (the stand-in's interstitials load on the wall
// clock). Screens are reached by taps on their buttons; a level is played from Home's play button
// with the board laid out behind it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/core/PathUtils.h"
#include "game/data/save/GameRecord.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/CommonManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/board/MahjongControl.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

class StartedGameTest : public ClockTest {
protected:
    using Name = UIDefine::Name;
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        ClockTest::SetUp();
        if (startsInSetUp) StartTheGame();
    }

    // The boot up to Home; `role` edits the saved player (who owns ad removal) before it is read,
    // and `beforeBoot` runs last before the shell loads, with the stand-ins and the player in place.
    void StartTheGame(const std::function<void(RoleSetting&)>& role = {}, const std::function<void()>& beforeBoot = {}) {
        folder.UseAsDataFolders();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        PathUtils::Initialize();
        sdk::NativeStandIns::RegisterAll();
        SortingLayers::Define();
        // The tables and configs load as in the app.
        CommonManager::SetTableStartUp([] { return CommonManager::Instance()->DataManager()->RegisterAsync(); });
        {
            GameRecord owned;
            owned.Role()->shop->isBuyRemoveAD = true;
            if (role) role(*owned.Role());
            owned.SaveRole();
        }
        if (beforeBoot) beforeBoot();
        UISignalManager::Instance()->OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
            this, [this](const OpenUICommandParam& p) { opened.push_back(p.UIName); }));
        ASSERT_NE(engine::SceneManager::LoadScene("Shell"), nullptr);
        ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 900));
    }

    static bool Active(Name name) { return UIModel::Instance()->IsUIActive(name); }
    static UIView* ViewOf(Name name) { return UIModel::Instance()->GetActiveUI(name); }

    // One frame; a fixture whose stand-ins answer on a worker hands their answers over first.
    virtual void Step() { Runtime().Step(kFrame); }
    // Steps frames until done; on failure the log is printed.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        if (done()) return true;
        for (const std::string& m : log.Messages()) std::printf("%s\n", m.c_str());
        return false;
    }
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) Step();
    }
    void TapAt(engine::Vector2 at) {
        engine::Input::BeginTouch(0, at);
        Step();
        engine::Input::EndTouch(0);
        Step();
    }
    bool Shown(Name screen, const char* path) {
        UIView* view = ViewOf(screen);
        engine::Transform* t = view ? view->GetTransform()->Find(path) : nullptr;
        return t && t->GetSceneObject()->ActiveInHierarchy();
    }
    // A tap on a shown button, then a moment for the screens to follow.
    void Press(engine::Transform* button, float settleSeconds = 0.5f) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetSceneObject()->ActiveInHierarchy()) << button->Name();
        auto at = AutoPlayer::ScreenCentreOf(button);
        ASSERT_TRUE(at) << button->Name();
        TapAt(*at);
        Wait(settleSeconds);
    }
    // The same by the button's path on a screen.
    void Press(Name screen, const char* path, float settleSeconds = 0.5f) {
        ASSERT_TRUE(Shown(screen, path)) << UINameText(screen) << " " << path;
        Press(ViewOf(screen)->GetTransform()->Find(path), settleSeconds);
    }
    std::string TextOf(Name screen, const char* path) {
        UIView* view = ViewOf(screen);
        engine::Transform* t = view ? view->GetTransform()->Find(path) : nullptr;
        engine::Text* text = t ? t->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<none>");
    }
    // Home's play button at that level, until the board takes taps (or a guide holds it).
    void PlayFromHome(int level, bool heldByGuide = false) {
        // The board scene loads behind Home first.
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 900));
        Wait(AutoPlayer::BoardSettleSeconds);
        PlayerModel::Instance()->SetLevel(level);
        Press(Name::Home, "Bottom/playBtn");
        ASSERT_TRUE(RunUntil([] { return Active(Name::MainGame); }, 300));
        WaitPlayable(heldByGuide);
    }
    void WaitPlayable(bool heldByGuide = false) {
        ASSERT_TRUE(RunUntil([this, heldByGuide] {
            board = engine::FindObjectOfType<Game3DControl>();
            const bool ready = board && !board->IsStarting && !board->BoardTiles().empty();
            return ready && (heldByGuide ? Active(Name::Guide) : !GameModel::Instance()->IsPaused);
        }, 900));
        Wait(0.5f);
    }
    engine::Vector2 ScreenOf(MahjongControl* tile) const {
        engine::Vector3 p = board->Camera3D->WorldToScreenPoint(tile->GetTransform()->Position());
        return {p.x, p.y};
    }

    // A fixture that sets the clock or the player first starts the game itself.
    bool startsInSetUp = true;
    TempFolder folder;
    Game3DControl* board = nullptr;
    // Every screen asked to open, in order.
    std::vector<Name> opened;
};
