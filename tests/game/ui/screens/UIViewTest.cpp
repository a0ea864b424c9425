// The view base on the manual clock: hide tweens delaying the cache, the auto-hide timer, popup
// layering, the notch inset, the loading screen and the cache at a scene change.
#include "game/ui/screens/UIView.h"

#include <gtest/gtest.h>

#include "game/data/Configs.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/ui/screens/UIContext.h"
#include "game/ui/effects/AutoSetSortingLayerComponent.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"

namespace {

using namespace screentest;
using enum UIDefine::OpenType;

class UIViewTest : public ScreenTest {};

// Closing happens in two steps: input is blocked at once, while the canvas, the active flag and
// the cache entry wait for the tween. A default frame is 0.1 s here, so the 0.4 s tween spans four
// of them.
TEST_F(UIViewTest, AHideTweenDelaysTheCanvasAndTheCacheUntilItEnds) {
    // The tween sits on a child of the root, so the view has to look below itself to learn how
    // long hiding takes.
    Write("Prefabs/UIs/Test/Tweened.prefab", R"({"root": {"id": 1, "name": "Tweened", "components": [{"type": "RectTransform"}],
        "children": [{"id": 2, "name": "Panel", "components": [{"type": "RectTransform"},
            {"type": "UIHideTween", "fields": {"TweenData": {"Time": 0.4, "IsOnce": true}}}]}]}})");
    Row(Name::Home, FullScreen);
    // Cache30 sends the closed view to the cache instead of destroying it, which is the entry the
    // test waits for.
    Row(Name::Setting, PopUp, "Cache30", "Prefabs/UIs/Test/Tweened");
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Frame();
    UIView* view = Model()->GetActiveUI(Name::Setting);
    ASSERT_TRUE(view);
    Model()->CloseUI(Name::Setting);
    EXPECT_FALSE(view->IsBlocksRaycasts());
    EXPECT_TRUE(view->IsActive);
    EXPECT_TRUE(view->Canvas()->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 0u);
    // 0.3 s of the 0.4 s have passed, so nothing may have changed yet.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 0u);
    // At 0.5 s the tween is over, and the view, its canvas and the cache entry must have followed
    // together.
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_FALSE(view->IsActive);
    EXPECT_FALSE(view->Canvas()->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 1u);

    // Shown again while its hide runs: the hide's end is cancelled and it never enters the cache.
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Model()->CloseUI(Name::Setting);
    Frame();
    Model()->OpenUI(Name::Setting, {}, nullptr);
    // Six frames are 0.6 s, past the point where the cancelled hide would have ended.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_TRUE(view->IsActive);
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 0u);
}

// A new show restarts the countdown. The first show at 0 s would close at 3 s, but the show at 2 s
// moves the end to 5 s: the screen is still open at 4.9 s and closed at 5.1 s.
TEST_F(UIViewTest, AnAutoHidingScreenClosesItsTimeAfterTheLatestShow) {
    Row(Name::Home, FullScreen);
    // Row hands back the table row itself, so the field is set before the screen is first opened.
    Row(Name::GetBox, PopUp).AutoHideTime = 3;
    // The timer closes through CloseUISignal: the UI context binds it.
    Model()->UICanvasGo = canvasGo;
    ContextUtils::StartContext<UIRoot>(nullptr, nullptr);
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::GetBox, {}, nullptr);
    for (int i = 0; i < 20; ++i) Frame();
    Model()->OpenUI(Name::GetBox, {}, nullptr);  // 2 s later
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_TRUE(Model()->IsUIActive(Name::GetBox));
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_FALSE(Model()->IsUIActive(Name::GetBox));
}

// The layer depends on what lies below when the popup opens: Home stays on Default, the first
// popup gets one step more, and a popup over that popup two.
TEST_F(UIViewTest, APopupDrawsOneLayerAboveTheScreenBelowIt) {
    Row(Name::Home, FullScreen);
    Row(Name::Setting, PopUp);
    Row(Name::GetBox, PopUp);
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Model()->OpenUI(Name::GetBox, {}, nullptr);
    Frame();
    EXPECT_EQ(Model()->GetActiveUI(Name::Home)->Canvas()->sortingLayerName, "Default");
    EXPECT_EQ(Model()->GetActiveUI(Name::Setting)->Canvas()->sortingLayerName, "DefaultPlus1");
    EXPECT_EQ(Model()->GetActiveUI(Name::GetBox)->Canvas()->sortingLayerName, "DefaultPlus2");
    // The view moved with its canvas copy; the old copy is gone.
    EXPECT_EQ(Model()->GetActiveUI(Name::GetBox)->GetTransform()->Parent(),
              Model()->GetActiveUI(Name::GetBox)->Canvas()->GetTransform());
    // Three of the six belong to the open views; a copy left behind when a popup moved would raise
    // the count.
    EXPECT_EQ(engine::FindObjectsOfType<engine::Canvas>().size(), 6u);
    EXPECT_TRUE(Model()->GetActiveUI(Name::GetBox)->GetComponent<AutoSetSortingLayerComponent>());
}

// With a notch the view is moved in by 40 at both ends of the long side: y in portrait, x in
// landscape. Views with centred anchors keep their offsets, and so do views with a Quit child that
// has no button.
TEST_F(UIViewTest, TheNotchInsetSparesCentredDialogsAndQuitChildrenWithoutAButton) {
    ClientSDKManager::Instance()->Init();
    ScreenDevice* screen = ManagerMediator::ScreenDevice();
    auto client = std::make_shared<ClientConfig>();
    client->LiuHaiScreenEdgeDistance = 40;
    ManagerMediator::ConfigManager()->ClientConfig = client;
    // Fragments of JSON that are pasted into the root RectTransform's fields below.
    const std::string stretched = R"("anchorMin": [0, 0], "anchorMax": [1, 1])";
    const std::string centred = R"("anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5])";
    // One row for each rule. A positive offsetMin and a negative offsetMax both move the edge
    // inwards, so {0, 40} and {0, -40} shorten the view at bottom and top.
    struct Case {
        const char* what;
        bool notch;
        bool landscape;
        std::string anchors;
        std::string quit;  // the "Quit" child's components, or none
        engine::Vector2 offsetMin, offsetMax;
    };
    const std::vector<Case> cases = {
        {"portrait", true, false, stretched, "", {0, 40}, {0, -40}},
        {"landscape", true, true, stretched, "", {40, 0}, {-40, 0}},
        {"no notch", false, false, stretched, "", {0, 0}, {0, 0}},
        {"centred", true, false, centred, "", {0, 0}, {0, 0}},
        {"quit with a button", true, false, stretched, R"([{"type": "RectTransform"}, {"type": "Button"}])", {0, 40}, {0, -40}},
        {"quit without a button", true, false, stretched, R"([{"type": "RectTransform"}])", {0, 0}, {0, 0}},
    };
    // Indexed in step with the cases, so a new case needs another name here. Using a different
    // screen for each one keeps a view from an earlier case from being shown again.
    const Name names[] = {Name::Home, Name::GetBox, Name::Setting, Name::AppRaise, Name::Shop, Name::SpecialOffer};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Notch and resolution must be set before the screen opens: the offsets are read straight
        // after OpenUI, without a frame in between.
        screen->IsNotchInScreen = c.notch;
        screen->DatumResolution = c.landscape ? engine::Vector2(1280, 720) : engine::Vector2(720, 1280);
        // An empty quit leaves out the children entry altogether, which differs from a Quit child
        // without a button.
        std::string children = c.quit.empty() ? "" : R"(, "children": [{"id": 2, "name": "Quit", "components": )" + c.quit + "}]";
        std::string path = "Prefabs/UIs/Test/Notch" + std::to_string(i);
        // With a zero sizeDelta the offsets start at zero, so what is read later is the inset
        // alone.
        Write(path + ".prefab", R"({"root": {"id": 1, "name": "N", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 0], )" +
                                    c.anchors + "}}]" + children + "}}");
        Row(names[i], FullScreen, "Cache30", path);
        Model()->OpenUI(names[i], {}, nullptr);
        UIView* view = Model()->GetActiveUI(names[i]);
        ASSERT_TRUE(view) << c.what;
        EXPECT_EQ(view->RectTransform()->OffsetMin(), c.offsetMin) << c.what;
        EXPECT_EQ(view->RectTransform()->OffsetMax(), c.offsetMax) << c.what;
    }
}

// The model keeps this screen in its own load state. It is missing from the active, stack and
// cached lists but still receives ticks, and closing it only deactivates the view, so the next
// open shows the same object.
TEST_F(UIViewTest, TheLoadingScreenStaysOutsideTheListsAndTicks) {
    Row(Name::Home, FullScreen);
    Row(Name::SceneLoading, FullScreen, "Cache0");
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::SceneLoading, {std::any(1)}, nullptr);
    Frame();
    ASSERT_TRUE(Model()->SceneLoadingUILoadState);
    auto* loading = dynamic_cast<UIView*>(Model()->SceneLoadingUILoadState->UIView.Get());
    ASSERT_TRUE(loading);
    EXPECT_EQ(Describe(), "active: Home | stack: Home[ ] | cached:");
    EXPECT_GE(g_counts[Name::SceneLoading].ticks, 1);
    Model()->CloseUI(Name::SceneLoading);
    Frame();
    EXPECT_FALSE(loading->IsActive);
    EXPECT_TRUE(Model()->CachedUIViewDict.empty());
    Model()->OpenUI(Name::SceneLoading, {}, nullptr);
    // The same pointer as before proves that reopening did not build a second view.
    EXPECT_EQ(Model()->SceneLoadingUILoadState->UIView.Get(), loading);
    EXPECT_TRUE(loading->IsActive);
}

// Time in the cache grows with the number of shows. Setting was shown twice and gets 30 + 60 = 90
// s, so it is still there after 85 one-second frames and gone after 100.
TEST_F(UIViewTest, TheCacheKeepsEachShowThirtySecondsLongerAndASceneChangeDropsItsMarkedScreens) {
    Row(Name::Home, FullScreen);
    Row(Name::Setting, PopUp);
    // This flag alone decides what DestroyAllCachedUIViews removes below: GetBox goes, the
    // unmarked Setting stays.
    Row(Name::GetBox, PopUp).IsRecyleImmediatelyOnChangeScene = true;
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Model()->OpenUI(Name::Setting, {}, nullptr);  // two shows: 30 + 60 s
    Model()->OpenUI(Name::GetBox, {}, nullptr);
    Frame();
    Model()->CloseUI(Name::GetBox);
    Model()->CloseUI(Name::Setting);
    // A second recycle of a cached screen keeps the older entry.
    float destroyAt = Model()->CachedUIViewDict.at(Name::Setting).DestroyTimeInSeconds;
    // Calls the recycling directly on a view that is already cached. That must log an error and
    // leave the destroy time alone, or a repeated call would prolong the entry.
    dynamic_cast<UIView*>(Model()->CachedUIViewDict.at(Name::Setting).UILoadState->UIView.Get())->RecycleUIView();
    EXPECT_TRUE(log.Contains("不能回收已经缓存的UISetting"));
    EXPECT_EQ(Model()->CachedUIViewDict.at(Name::Setting).DestroyTimeInSeconds, destroyAt);

    Model()->DestroyAllCachedUIViews();
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::GetBox), 0u);
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 1u);
    for (int i = 0; i < 85; ++i) Frame(1.0f);
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 1u);
    for (int i = 0; i < 15; ++i) Frame(1.0f);
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 0u);
}

}  // namespace
