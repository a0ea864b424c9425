// A screen's buttons reach its mediator: the view's click handler joins each injected pointer
// listener, the mediator's table turns the click into its action after the click sound.
#include "game/ui/screens/UIMediator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/assets/audio/AudioManager.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/context/ContextRoot.h"
#include "game/frame/context/SignalMVCSContext.h"
#include "game/ui/widgets/EventTriggerListener.h"
#include "game/services/report/GameReportManager.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"

namespace {

using namespace screentest;

// Opens a small screen through the screen manager and follows a tap from a pointer listener to the
// view's click signal, then to the mediator's action tables. A test context binds the view to its
// mediator, which fills its tables before calling the base registration. The actions write into
// counters that the fixture owns and the mediator reaches through a global pointer. The fixture
// must therefore set that pointer before the screen opens and clear it before the base tear-down.
struct Clicks {
    int play = 0;
    std::vector<int> rows;
    int removals = 0;
};
// The mediator is created by the context and not by the test, so it finds the counters here. Null
// outside a running test.
Clicks* g_clicks = nullptr;

class ClickTestUIView : public UIView {
public:
    engine::Ref<EventTriggerListener> Play;
    engine::Ref<EventTriggerListener> Idle;
    std::vector<engine::Ref<EventTriggerListener>> Rows;

    // Names are matched to objects of the prefab. The range appends 0 and 1 to its path, giving
    // Row/Cell0 and Row/Cell1, so Rows holds two listeners in that order.
    static void InjectFields(AutoUIInjectTable<ClickTestUIView>& t) {
        t.Field("Play", &ClickTestUIView::Play)
            .Field("Idle", &ClickTestUIView::Idle)
            .Field("Rows", &ClickTestUIView::Rows, AutoUIInject::Range("Row/Cell", 0, 2));
    }
};
AUTO_UI_INJECT(ClickTestUIView);

// Follows the screen mediator contract.
class ClickTestUIMediator : public UIMediator {
public:
    void OnRegister() override {
        auto* view = static_cast<ClickTestUIView*>(GetUIView());
        ListenView();
        // Both tables are optionals and must be created before they are filled. Rows without this
        // plain table are reported as an error by the base registration.
        ViewEventTriggerActions.emplace();
        (*ViewEventTriggerActions)[view->Play.Get()] = [] { ++g_clicks->play; };
        (*ViewEventTriggerActions)[view->Idle.Get()] = nullptr;
        ArrayViewEventTriggerActions.emplace();
        (*ArrayViewEventTriggerActions)[{view->Rows[0].Get(), view->Rows[1].Get()}] = [](int i) {
            g_clicks->rows.push_back(i);
        };
        // Called last, once both tables are filled, because the base checks them.
        UIMediator::OnRegister();
    }
    // No guard of its own: the base runs the removal once.
    void OnRemove() override {
        UIMediator::OnRemove();
        // The pointer is already null when a mediator is removed during the tear-down, and such a
        // removal is not counted.
        if (g_clicks) ++g_clicks->removals;
    }
};

struct ClickStartSignal : context::Signal<> {};
struct ClickContext : SignalMVCSContext<ClickStartSignal> {
    using SignalMVCSContext::SignalMVCSContext;
    // This binding is what gives the view its mediator when it joins the context.
    void MapBindings() override { GetMediationBinder().Bind<ClickTestUIView, ClickTestUIMediator>(); }
};
struct ClickRoot : ContextRoot<ClickRoot, ClickContext> {
    void Awake() override { CreateContext<ClickContext>(); }
};

// A mono 16-bit WAV of `seconds` at 1000 Hz.
std::string Wav(float seconds) {
    // For 0.1 seconds this is 100 frames and 200 bytes, at two bytes a sample.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 1000), bytes = frames * 2;
    std::string w = "RIFF";
    // WAV numbers are little-endian, so the lowest byte goes first: 236 is written as EC 00 00 00.
    auto u32 = [&w](std::uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&w](std::uint16_t v) { w += static_cast<char>(v & 0xff); w += static_cast<char>(v >> 8); };
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples. With 200 bytes of data it is 236.
    u32(36 + bytes);
    w += "WAVEfmt ";
    // In order: chunk size 16, PCM, one channel, 1000 samples a second, 2000 bytes a second, 2
    // bytes a frame, 16 bits a sample.
    u32(16); u16(1); u16(1); u32(1000); u32(2000); u16(2); u16(16);
    w += "data";
    u32(bytes);
    w += std::string(bytes, '\x10');
    return w;
}

class UIMediatorTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Set before the screen opens, since the actions and the removal write through it.
        g_clicks = &clicks;
        Write("Audios/Click.wav", Wav(0.1f));
        LoadTables(HubData(), {{"audio", {{"200000", "Button", "Click", "UI", "false", "false", "false", "1"}}}});
        ClientSDKManager::Instance()->Init();
        Write("Prefabs/UIs/Test/Clicks.prefab", R"({"root": {"id": 1, "name": "Clicks", "components": [{"type": "RectTransform"}],
            "children": [{"id": 2, "name": "Play", "components": [{"type": "RectTransform"}]},
                         {"id": 3, "name": "Idle", "components": [{"type": "RectTransform"}]},
                         {"id": 4, "name": "Row", "components": [{"type": "RectTransform"}], "children": [
                             {"id": 5, "name": "Cell0", "components": [{"type": "RectTransform"}]},
                             {"id": 6, "name": "Cell1", "components": [{"type": "RectTransform"}]}]}]}})");
        root = engine::SceneObject::Create("ClickRoot");
        // The context is created in Awake and is read back a few lines below, so the root
        // component has to be added before the screen is defined.
        root->AddComponent<ClickRoot>();
        Row(Name::Home, UIDefine::OpenType::FullScreen, "Cache30", "Prefabs/UIs/Test/Clicks", "ClickTestUIView");
        // Ties Home to the test view and to this root's context, where the mediator binding lives.
        UIDefine::NameDefineDict()[Name::Home] = UIDefine::ViewDefine("ClickTestUIView", root->GetComponent<ClickRoot>()->GetContext());
        Model()->OpenUI(Name::Home, {}, nullptr);
        Frame();
        view = static_cast<ClickTestUIView*>(Model()->GetActiveUI(Name::Home));
    }
    void TearDown() override {
        // Cleared first, so that mediators removed by the base tear-down leave the counters alone.
        g_clicks = nullptr;
        ScreenTest::TearDown();
    }
    static void Tap(EventTriggerListener* listener) {
        engine::PointerEventData data;
        // Invokes the delegate directly, so no camera, raycast or pointer position plays a part.
        listener->OnClickDelegate.Invoke(listener->GetSceneObject(), data);
    }
    // Clicks the activation report counted.
    static int Counted() { return GameReportManager::Instance()->ClickCount; }
    bool ClickSoundPlaying() const { return ManagerMediator::AudioManager()->IsPlayAudio(AudioId::Button); }

    Clicks clicks;
    engine::SceneObject* root = nullptr;
    ClickTestUIView* view = nullptr;
};

TEST_F(UIMediatorTest, AClickOnAButtonRunsItsActionAfterTheSoundAndTheCount) {
    ASSERT_TRUE(view && view->Play);
    // The screen lives under its context's object and got its mediator.
    EXPECT_TRUE(view->GetComponent<ClickTestUIMediator>());
    EXPECT_FALSE(ClickSoundPlaying());
    Tap(view->Play.Get());
    Frame();
    EXPECT_EQ(clicks.play, 1);
    EXPECT_EQ(Counted(), 1);
    EXPECT_TRUE(ClickSoundPlaying());
}

TEST_F(UIMediatorTest, RowButtonsRunTheRowActionWithTheirIndexAndEmptyActionsDoNothing) {
    Tap(view->Rows[1].Get());
    // The action receives the listener's position in the table's key, here 1 for the second cell.
    // No frame is needed before the check.
    EXPECT_EQ(clicks.rows, std::vector<int>{1});
    EXPECT_EQ(Counted(), 1);
    // A listener with an empty action: no sound, no count.
    Tap(view->Idle.Get());
    Frame();
    EXPECT_EQ(Counted(), 1);
    EXPECT_EQ(clicks.play, 0);
}

TEST_F(UIMediatorTest, AListenerOutsideTheTableDoesNothing) {
    auto* stray = engine::SceneObject::Create("Stray")->AddComponent<EventTriggerListener>();
    // This listener belongs to no view, so the signal is dispatched by hand to bring it to the
    // mediator. It has no entry in either table.
    view->OnClickSignal.Dispatch(stray);
    Frame();
    EXPECT_EQ(Counted(), 0);
    EXPECT_FALSE(ClickSoundPlaying());
    EXPECT_EQ(clicks.play, 0);
}

TEST_F(UIMediatorTest, ARemovedMediatorNoLongerHearsItsView) {
    auto* mediator = view->GetComponent<ClickTestUIMediator>();
    mediator->CloseUI();
    // Closing drops the table itself, and the tap that follows comes before another frame runs.
    EXPECT_FALSE(mediator->ViewEventTriggerActions.has_value());
    Tap(view->Play.Get());
    EXPECT_EQ(clicks.play, 0);
    EXPECT_EQ(Counted(), 0);
}

TEST_F(UIMediatorTest, AMediatorIsRemovedOnceWhetherItsScreenClosesOrItsObjectGoes) {
    // Closed, then its object (and the view, which tells the context) destroyed.
    view->GetComponent<ClickTestUIMediator>()->CloseUI();
    Frame();
    Frame();
    EXPECT_EQ(clicks.removals, 1);

    // Destroyed with no close: the view's removal from the context removes it, once.
    Model()->OpenUI(Name::Home, {}, nullptr);
    Frame();
    auto* again = static_cast<ClickTestUIView*>(Model()->GetActiveUI(Name::Home));
    ASSERT_TRUE(again);
    // The object goes without a close, so only the view's own departure can remove the mediator.
    // The counter runs on from the first half, hence 2.
    engine::Object::Destroy(again->GetSceneObject());
    Frame();
    Frame();
    EXPECT_EQ(clicks.removals, 2);
}

TEST_F(UIMediatorTest, RowsWithoutThePlainTableAreAnError) {
    auto* mediator = engine::SceneObject::Create("Bare")->AddComponent<UIMediator>();
    // Only the row table is created and registration is called by hand, which gives exactly the
    // state the base must report.
    mediator->ArrayViewEventTriggerActions.emplace();
    mediator->OnRegister();
    EXPECT_TRUE(log.Contains("ViewEventTriggerActions is null\n1、base.OnRegister() 调用在"));
}

}  // namespace
