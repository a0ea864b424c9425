/*
 * Tests the shell's views, its UI and sound managers, and the hand-over from the shell to the game
 * root. One fixture puts a loading view together by hand, one hangs canvases under a parent, and
 * one loads the built "Shell" scene over a temporary data folder. Time passes when a test steps
 * the runtime, so a check placed before a step sees what a call did at once, and one placed after
 * it sees what a routine did. The entrance root is shared static state: the loading view's routine
 * is started on it, and the game root takes it over during the hand-over.
 */
#include "game/frame/shell/Shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Memory.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/core/PathUtils.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameContext.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/shell/ShellClientSDKManager.h"
#include "game/frame/shell/ShellUIManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds the smallest loading view that works: one object with the view, and child objects
// carrying the slider and the text that its fields point to. The fields are filled by hand because
// no scene is loaded here.
class ShellViewsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* go = engine::SceneObject::Create("ShellLoadingView");
        loading = go->AddComponent<ShellLoadingUIView>();
        auto* bar = engine::SceneObject::Create("Slider");
        bar->GetTransform()->SetParent(go->GetTransform(), false);
        loading->_slider = bar->AddComponent<engine::Slider>();
        auto* tip = engine::SceneObject::Create("Tip");
        tip->GetTransform()->SetParent(go->GetTransform(), false);
        loading->Tip = tip->AddComponent<engine::Text>();
        // The self-advance runs on the entrance root.
        host = engine::SceneObject::Create("host")->AddComponent<engine::Script>();
        ContextEntranceUtils::SetEntranceRoot(host);
    }
    float Bar() const { return loading->Progress(); }
    ShellLoadingUIView* loading = nullptr;
    engine::Script* host = nullptr;
};

TEST_F(ShellViewsTest, TheBarMovesInWholePercentAndNeverPassesFull) {
    struct Case {
        float percent, shown;
    };
    // The shown value is cut down to whole percent, then held between 0 and 1. 0.255 is 25.5 %,
    // cut to 25 %; 0.999 shows 0.99, where rounding would already claim a full bar.
    for (Case c : {Case{0.255f, 0.25f}, Case{1.7f, 1.0f}, Case{0.999f, 0.99f}, Case{-0.5f, 0.0f}, Case{1.0f, 1.0f}}) {
        loading->UpdateProgress(c.percent);
        EXPECT_FLOAT_EQ(Bar(), c.shown) << c.percent;
    }
}

TEST_F(ShellViewsTest, TheSelfAdvanceStepsInSinglePrecisionAndHidesTheFullBar) {
    loading->Show();
    EXPECT_FALSE(loading->IsProgressShown());
    loading->StartToLoadResource();
    EXPECT_TRUE(loading->IsProgressShown());
    // The first sample is taken before any frame has run and is expected to be 0.02 already, so
    // starting the load makes the first step itself.
    std::vector<float> seen{Bar()};
    // Starts at 1 to count that first sample. The limit of 200 in the loop keeps a bar that fails
    // to hide from hanging the test.
    int steps = 1;
    while (loading->IsProgressShown() && steps < 200) {
        Runtime().Step(1.0f / 60);
        seen.push_back(Bar());
        ++steps;
    }
    // An assertion that stops the test, because the loop below indexes the first six samples.
    ASSERT_GE(seen.size(), 6u);
    // 0.02 steps truncate to 9 % and 11 % on the way.
    const std::vector<float> first{0.02f, 0.04f, 0.06f, 0.08f, 0.09f, 0.11f};
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_FLOAT_EQ(seen[i], first[i]) << i;
    // Exact steps of 0.02 would need 50 to fill the bar. Steps lost to truncation, such as 0.08 to
    // 0.09, add some more, and the bound leaves room for them.
    EXPECT_LT(steps, 64);
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_FALSE(loading->IsProgressShown());
}

TEST_F(ShellViewsTest, TheEndOfLoadingStopsTheAdvanceAndFillsTheBar) {
    loading->StartToLoadResource();
    Runtime().StepFrames(3, 1.0f / 60);
    // The game root has taken the entrance meanwhile; the advance still stops on the shell.
    ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("root")->AddComponent<engine::Script>());
    loading->EndToLoadResource();
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    // Sets the bar by hand after the end of loading. A routine that was still alive would move it
    // on from 0.5 during the next three frames.
    loading->UpdateProgress(0.5f);
    Runtime().StepFrames(3, 1.0f / 60);
    EXPECT_FLOAT_EQ(Bar(), 0.5f);
}

TEST_F(ShellViewsTest, TheMessageBoxKeepsItsTextForAnEmptyTipAndStaysOpenOnClick) {
    auto* box = engine::SceneObject::Create("ShellMessageBox");
    // The box is inactive while it is put together, so the view does not wake before its button is
    // assigned; binding at that point would find none.
    box->SetActive(false);
    auto* tip = engine::SceneObject::Create("Tip");
    tip->GetTransform()->SetParent(box->GetTransform(), false);
    auto* confirm = engine::SceneObject::Create("Confirm");
    confirm->GetTransform()->SetParent(box->GetTransform(), false);
    auto* view = box->AddComponent<ShellMessageBoxUIView>();
    view->Tip = tip->AddComponent<engine::Text>();
    view->_confirmButton = confirm->AddComponent<engine::Button>();
    box->SetActive(true);  // wakes the view, which binds its buttons

    std::vector<std::string> clicks;
    view->Show("Network lost", [&](bool ok) { clicks.push_back(ok ? "first yes" : "first no"); });
    // The second call replaces the callback even though its empty tip leaves the old text
    // standing, so text and callback can come from different calls.
    view->Show("", [&](bool ok) { clicks.push_back(ok ? "second yes" : "second no"); });
    EXPECT_EQ(view->Tip->text(), "Network lost");
    // The button reports true and Click(false) reports false. Both reach the second callback, so a
    // click does not use the callback up, and closing the box is left to Hide.
    view->_confirmButton->onClick.Invoke();
    view->Click(false);
    EXPECT_EQ(clicks, (std::vector<std::string>{"second yes", "second no"}));
    EXPECT_TRUE(box->ActiveSelf());
    view->Hide();
    EXPECT_FALSE(box->ActiveSelf());
}

class ShellUIManagerTest : public WorldTest {
protected:
    // Makes a child object with a scaler and a canvas. The object's name matters: it is the
    // sorting layer name under which the manager later finds the canvas.
    engine::Canvas* AddCanvas(engine::SceneObject* parent, const std::string& name) {
        auto* go = engine::SceneObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        go->AddComponent<engine::CanvasScaler>();
        return go->AddComponent<engine::Canvas>();
    }
};

TEST_F(ShellUIManagerTest, CanvasesRightUnderTheCanvasObjectAreRegisteredAndFitted) {
    // The hub is initialised before the canvases are fitted, since the scaler's expected match
    // value is read from the hub's ScreenDevice.
    ShellClientSDKManager::Instance()->Init();
    auto* root = engine::SceneObject::Create("ShellCanvas");
    engine::Canvas* def = AddCanvas(root, "Default");
    engine::Canvas* top = AddCanvas(root, "UITop");
    top->GetSceneObject()->SetActive(false);
    AddCanvas(def->GetSceneObject(), "Nested");
    auto* camera = engine::SceneObject::Create("UI2DCamera");
    camera->GetTransform()->SetParent(root->GetTransform(), false);
    camera->AddComponent<engine::Camera>();

    shell::UIManager& ui = *shell::UIManager::Instance();
    ui.Init(root, nullptr, nullptr);
    EXPECT_TRUE(log.Contains("UI Start Command"));
    EXPECT_EQ(ui.Canvases.size(), 2u);  // the inactive one too, not the nested one
    EXPECT_EQ(ui.GetCanvas(SortingLayerType::Default), def);
    EXPECT_EQ(ui.GetCanvas(SortingLayerType::UITop), top);
    EXPECT_EQ(ui.UICamera(), camera->GetComponent<engine::Camera>());
    const ScreenDevice& screen = *ShellClientSDKManager::Instance()->ScreenDevice;
    EXPECT_FLOAT_EQ(def->GetSceneObject()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, screen.MatchWidthOrHeight);

    // A named layer without a canvas gives null and one error. The number 12345 names no layer and
    // gives null without a log entry, which is why the total of errors stays at 1.
    EXPECT_EQ(ui.GetCanvas(SortingLayerType::DefaultPlus1), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Can't find canvas of DefaultPlus1"), 1);
    EXPECT_EQ(ui.GetCanvas(static_cast<SortingLayerType>(12345)), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(ShellUIManagerTest, AMissingCanvasObjectOrARepeatedNameIsLogged) {
    shell::UIManager& ui = *shell::UIManager::Instance();
    ui.InitCanvas(nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "UICanvasGo错误"), 1);

    auto* root = engine::SceneObject::Create("ShellCanvas");
    AddCanvas(root, "Default");
    AddCanvas(root, "Default");
    ui.InitCanvas(root);
    // The repeated name is reported as a logged exception and does not leave InitCanvas; one
    // canvas stays registered under the name.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_EQ(ui.Canvases.size(), 1u);
}

TEST_F(ShellUIManagerTest, TheShellHubRootsItsSoundsAndGivesTheCameraAnEar) {
    auto* camera = engine::SceneObject::Create("Main Camera");
    // Tag and camera are in place before the hub is asked for, because the hub is expected to hold
    // this camera, and to have given it a listener, as soon as Instance() returns.
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    ShellClientSDKManager* hub = ShellClientSDKManager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->SceneCamera.Get(), camera->GetComponent<engine::Camera>());
    ASSERT_NE(hub->AudioManager->RootTransform(), nullptr);
    EXPECT_EQ(hub->AudioManager->RootTransform()->Parent(), hub->GetTransform());
    EXPECT_NE(camera->GetComponent<engine::AudioListener>(), nullptr);
    // A second manager on the same parent takes over the root object that is already there, so
    // building one again does not leave two sound roots under the hub.
    shell::AudioManager again(hub->GetTransform(), nullptr);
    EXPECT_EQ(again.RootTransform(), hub->AudioManager->RootTransform());
}

// The shell as the first scene of the app holds it, over the built content.
class ShellSceneTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        // Set after UseAsDataFolders so that the built content is the data path in force, and
        // before PathUtils is initialised and a scene is loaded.
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        PathUtils::Initialize();
    }
    // EXPECT does not end the function when loading fails, so the result can be null and callers
    // assert on it before using it.
    Shell* LoadShell() {
        EXPECT_NE(engine::SceneManager::LoadScene("Shell"), nullptr);
        return Shell::Instance();
    }
    TempFolder folder;
};

TEST_F(ShellSceneTest, TheShellHandsOverToTheGameRootAndEndsWhenReleased) {
    // Tables and configs are no part of this test: the hub's start is one empty frame.
    CommonManager::SetResourceStartUp([]() -> engine::Routine { co_await engine::NextFrame{}; });
    Shell* shell = LoadShell();
    ASSERT_NE(shell, nullptr);
    // Tells whether the shell still lives. The raw pointer stays non-null after destruction, so
    // the test looks at ref before it reads through shell late in the hand-over.
    engine::Ref<Shell> ref(shell);
    // Its first step created the canvas and the game root, which took the entrance.
    ASSERT_NE(GameRoot::Instance(), nullptr);
    EXPECT_TRUE(shell->IsLoaded());
    EXPECT_EQ(ContextEntranceUtils::EntranceRoot(), GameRoot::Instance());
    engine::SceneObject* canvas = engine::SceneObject::FindWithTag("UIRoot");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetTransform()->Parent(), GameRoot::Instance()->GetTransform());
    EXPECT_EQ(shell->UpdateEvent.Count(), 2u);
    EXPECT_FALSE(shell->_eventSystem->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(shell->_shellLoadingView->IsProgressShown());
    // A second start finds the canvas already created; the count of one UIRoot object shows that
    // it adds no other.
    shell->StartGameAsync();
    EXPECT_EQ(engine::SceneObject::FindObjectsWithTag("UIRoot").size(), 1u);

    // Until the game lets it go the shell waits, however long the bar has been full.
    for (int i = 0; i < 100 && !GameRoot::CrossContext(); ++i) Runtime().Step(1.0f / 60);
    ASSERT_NE(GameRoot::CrossContext(), nullptr);
    EXPECT_TRUE(ref);
    // Read before the release, so that the difference at the end is the one collection made while
    // the shell goes away.
    const int collections = engine::Memory::CollectionCount();
    // The release takes effect over several frames: after the first the bar is full and the shell
    // still exists, and two frames later it is gone.
    ContextEntranceUtils::SetCanShellDestory(true);
    Runtime().Step(1.0f / 60);
    ASSERT_TRUE(ref);
    EXPECT_FLOAT_EQ(shell->_shellLoadingView->Progress(), 1.0f);
    Runtime().StepFrames(2, 1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine::Memory::CollectionCount(), collections + 1);
    // Being destroyed at the hand-over is not taken for the application quitting; that flag is
    // expected after Quit, as the next test shows.
    EXPECT_FALSE(Shell::IsApplicationQuited());
    EXPECT_NE(GameRoot::Instance(), nullptr);
}

TEST_F(ShellSceneTest, PauseAndFocusPairAsOnTheGameRootAndQuitLogsOnce) {
    CommonManager::SetResourceStartUp([]() -> engine::Routine { co_await engine::NextFrame{}; });
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Shell* shell = LoadShell();
    ASSERT_NE(shell, nullptr);
    int active = 0, inactive = 0;
    shell->WhenAppActive += [&] { ++active; };
    shell->WhenAppInactive += [&] { ++inactive; };
    Runtime().SendPause(true);
    // Pause and lost focus arrive as a pair. Both flags are set, yet WhenAppInactive is raised
    // once for the two.
    Runtime().SendFocus(false);
    EXPECT_TRUE(shell->IsPauseFlag() && shell->IsFocusFlag());
    // Regained focus alone clears both flags and raises WhenAppActive once; no SendPause(false) is
    // needed.
    Runtime().SendFocus(true);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(inactive, 1);
    EXPECT_FALSE(shell->IsPauseFlag() || shell->IsFocusFlag());
    Runtime().Quit();
    EXPECT_TRUE(Shell::IsApplicationQuited());
}

}  // namespace
