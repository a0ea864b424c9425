/*
 * Drives UI effects through their whole life: opening by name, loading, playing, ending and going
 * back to a prefab pool. Opening finds the effect's config row, a parent and a controller type,
 * and the controller joins the group kept for its name. The object arrives later, so tests step
 * frames until it is loaded before they look at the view. Destroying a controller, reaching the
 * end of its lifetime or clearing the manager takes it out of its group. Most tests change a
 * config row first and then open, because the row is read when the effect opens.
 */
#include "game/ui/effects/UIDynamicEffectManager.h"

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/ui/effects/LifeTimeHelper.h"
#include "game/ui/effects/UIDynamicEffectControllers.h"
#include "game/ui/screens/UIContext.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/text/LinkImageText.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"
#include "tests/support/MathNear.h"

namespace {

// The shipped effect rows and templates on an overlay canvas of the 720 x 1280 screen; the
// UI 3D camera at the origin looking along +z.
class UIDynamicEffectTest : public SceneTest {
protected:
    // The parent canvases and the 3D camera have to be in UIModel before an effect opens. The log
    // is cleared last so that later counts leave out anything written during set-up.
    void SetUp() override {
        SceneTest::SetUp();
        canvas = engine::SceneObject::Create("UIForegroundPlus2")->AddComponent<engine::Canvas>();
        // One canvas serves all three layer names, so effects configured for different layers find
        // a parent and share the same coordinates.
        for (const char* layer : {"UIForegroundPlus2", "UIForeground", "DefaultPlus6"}) UIModel::Instance()->Canvases[layer] = canvas.Get();
        UIModel::Instance()->UI3DCamera = engine::SceneObject::Create("UI3DCamera")->AddComponent<engine::Camera>();
        effects = ManagerMediator::UIDynamicEffectManager();
        ASSERT_TRUE(effects);
        Frames(1);
        log.Clear();
    }
    // Gives the live config row, not a copy, so a change made through it affects the next Open.
    // The name must have a row, as the result of Find is dereferenced unchecked.
    UIDynamicEffectData& Row(UIDynamicEffectName name) {
        return *ManagerMediator::ConfigManager()->UIDynamicEffectConfig->Find(name);
    }
    // Loading takes a varying number of frames, so this waits up to 50. A failed assertion here
    // leaves only this helper, and the calling test carries on.
    void WaitLoaded(const std::shared_ptr<UIDynamicEffectController>& c) {
        for (int i = 0; i < 50 && !c->IsLoadComplete(); ++i) Frames(1);
        ASSERT_TRUE(c->IsLoadComplete());
    }
    // The lookup throws for a name that has no group yet. A group outlives its controllers, so it
    // can still be read after the last one has gone.
    const UIDynamicEffectManager::UIDynamicEffectGroup& Group(UIDynamicEffectName name) {
        return effects->Groups().at(name);
    }
    engine::RectTransform* UIPoint(engine::Vector2 screen) {
        auto* rect = engine::SceneObject::Create("Point")->AddComponent<engine::RectTransform>();
        rect->SetParent(canvas->GetTransform(), false);
        // On this overlay canvas world positions are screen pixels, so the point can be placed
        // directly in screen coordinates.
        rect->SetPosition({screen.x, screen.y, 0});
        return rect;
    }

    engine::Ref<engine::Canvas> canvas;
    UIDynamicEffectManager* effects = nullptr;
};

TEST_F(UIDynamicEffectTest, APromptShowsItsTextAndGoesBackToItsPoolAfterItsLifetime) {
    ShowPromptCommand command;
    command.Execute("关卡&n<c=#FFC940,&完成>");
    ASSERT_EQ(Group(UIDynamicEffectName::Prompt).Controllers.size(), 1u);
    // Holds a shared pointer, because the group drops its own when the lifetime ends and the
    // controller is still examined after that.
    auto controller = Group(UIDynamicEffectName::Prompt).Controllers.front();
    WaitLoaded(controller);
    Frames(1);
    TweenGroup* view = controller->View();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(view->GetTransform()->Parent(), canvas->GetTransform());
    EXPECT_EQ(view->UIDynamicEffectName, "Prompt");
    auto labels = view->GetSceneObject()->GetComponentsInChildren<LinkImageText>(true);
    ASSERT_EQ(labels.size(), 1u);
    // Its text reads as the language table's texts do: "&n" breaks the line, the colour tag is rich text.
    EXPECT_EQ(labels[0]->text(), "关卡\n<color=#FFC940>完成</color>");
    EXPECT_EQ(ShowPromptCommand::_textMaxWidth, 720 - 400);

    // The template's lifetime (1.5 s) gives it back.
    Frames(80);
    // Frames last 0.02 s, so the 80 just stepped make 1.6 s, a little past the lifetime of 1.5 s.
    EXPECT_TRUE(Group(UIDynamicEffectName::Prompt).Controllers.empty());
    EXPECT_FALSE(controller->Active());
    EXPECT_FALSE(view->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Group(UIDynamicEffectName::Prompt).PrefabPool->QueuedCount(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(UIDynamicEffectTest, TheBubbleSignalShowsItsTextAtItsTransform) {
    auto* at = UIPoint({300, 900});
    QiPaoCommand command;
    // The transform passed in becomes the parent of the view, in place of one of the layer
    // canvases.
    command.Execute("点这里", at);
    auto controller = Group(UIDynamicEffectName::QiPao).Controllers.front();
    WaitLoaded(controller);
    Frames(1);
    engine::SceneObject* view = controller->View()->GetSceneObject();
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(view->GetTransform()->Parent(), at);
    auto texts = view->GetComponentsInChildren<engine::Text>(true);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front()->text(), "点这里");
    // The limit of one: a second bubble replaces the first.
    QiPaoCommand().Execute("再来", at);
    EXPECT_FALSE(controller->Active());
    EXPECT_EQ(Group(UIDynamicEffectName::QiPao).Controllers.size(), 1u);
}

TEST_F(UIDynamicEffectTest, OpensPastThePerNameLimitDestroyTheOldest) {
    struct Case {
        int limit;
        int opens;
        std::size_t kept;
    } cases[] = {{1, 2, 1}, {2, 3, 2}, {0, 2, 0}, {-1, 3, 3}};
    for (const Case& c : cases) {
        Row(UIDynamicEffectName::Prompt).ControllerData.SameTimeShowMaxCount = c.limit;
        int destroyed = 0;
        std::vector<std::shared_ptr<UIDynamicEffectController>> opened;
        for (int i = 0; i < c.opens; ++i)
            opened.push_back(effects->Open(UIDynamicEffectName::Prompt, nullptr, [&](IUIDynamicEffectController*) { ++destroyed; }));
        const auto& group = Group(UIDynamicEffectName::Prompt).Controllers;
        ASSERT_EQ(group.size(), c.kept) << c.limit;
        // Each effect pushed out reports its destruction once, so the count is opens minus kept,
        // for example 3 - 2 = 1.
        EXPECT_EQ(destroyed, c.opens - static_cast<int>(c.kept)) << c.limit;
        if (c.kept > 0) {
            // New controllers join at the back, which makes the front the oldest and the next to
            // go.
            EXPECT_EQ(group.back(), opened.back());
        }
        // This part belongs to the first case, where the pool holds nothing from earlier cases.
        // That is why exactly one queued object can be expected.
        if (c.limit == 1) {
            EXPECT_FALSE(opened[0]->Active());
            EXPECT_TRUE(opened[1]->Active());
            // The first one's object goes back to the pool (at once, or when it arrives), unplayed.
            WaitLoaded(opened[0]);
            WaitLoaded(opened[1]);
            opened[0]->PlayDefault();
            Frames(2);
            EXPECT_EQ(Group(UIDynamicEffectName::Prompt).PrefabPool->QueuedCount(), 1);
            // The view may be null here, depending on whether the object had arrived when its
            // controller was destroyed. If there is one, it must be hidden.
            if (TweenGroup* gone = opened[0]->View()) {
                EXPECT_FALSE(gone->GetSceneObject()->ActiveSelf());
            }
            effects->Destroy(opened[0].get());  // already gone: no second destroy event
            EXPECT_EQ(destroyed, 1);
        }
        // Empties the group for the next case. The destroy callbacks refer to this iteration's
        // counter, so their controllers must be gone before it goes out of scope.
        effects->Destroy(UIDynamicEffectName::Prompt);
        EXPECT_TRUE(Group(UIDynamicEffectName::Prompt).Controllers.empty());
    }
}

TEST_F(UIDynamicEffectTest, AFlyingCoinFromA2DPointToA3DPointArrivesAtItsTime) {
    // The shipped row uses Move2To2D. Changing the type string before Open makes the factory build
    // the controller that ends at a 3D point.
    Row(UIDynamicEffectName::GoldEffect).ControllerData._controllerTypeString = "Move2To3D";
    auto* from = UIPoint({100, 200});
    auto* to = engine::SceneObject::Create("Tile")->GetTransform();
    to->SetPosition({0, 0, 10});  // the screen's centre through the 3D camera
    auto controller = effects->Open(UIDynamicEffectName::GoldEffect);
    // Confirms which class the factory built, since a plain controller would also open without an
    // error.
    ASSERT_TRUE(dynamic_cast<UIDynamicEffectControllerMove2To3D*>(controller.get()));
    int ended = 0;
    bool started = false;
    engine::Vector2 start;
    engine::RectTransform* rect = nullptr;
    // The first callback runs when play really starts and records the starting position, the
    // second runs at the end. The list holds the two ends, from and to.
    controller->Play(
        [&](engine::SceneObject* view) {
            started = true;
            rect = dynamic_cast<engine::RectTransform*>(view->GetTransform());
            start = rect ? rect->AnchoredPosition() : engine::Vector2{};
        },
        [&](engine::SceneObject*) { ++ended; }, {engine::Ref<engine::Object>(from), engine::Ref<engine::Object>(to)});
    // Play was requested before the object had loaded, so the start is awaited instead of assumed.
    for (int i = 0; i < 50 && !started; ++i) Frames(1);
    ASSERT_TRUE(started);
    ASSERT_TRUE(rect);
    // The start: the canvas point of the 2D end (the canvas's centre is the screen's).
    EXPECT_TRUE(Near(start, {100 - 360, 200 - 640}));
    Frames(20);  // 0.4 s of the 0.8 s flight, give or take the frame it started in
    // Halfway between (-260, -440) and (0, 0) is (-130, -220). The flight covers about 511 units
    // in 40 frames, nearly 13 a frame, so a tolerance of 15 absorbs one frame of difference.
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {(100 - 360) / 2.0f, (200 - 640) / 2.0f}, 15));
    EXPECT_EQ(ended, 0);
    // 20 + 22 frames make 0.84 s, just past the flight time of 0.8 s.
    Frames(22);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {0, 0}, 1e-2f));
    EXPECT_EQ(ended, 1);  // LogicTime 0.8 s after the play started
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(UIDynamicEffectTest, ADestroyedControllerPlaysNothingOfItsDelayedPlay) {
    // JinbiEffect waits 0.1 s before it plays.
    auto controller = effects->Open(UIDynamicEffectName::JinbiEffect);
    int started = 0;
    controller->Play([&](engine::SceneObject*) { ++started; }, nullptr, {});
    // Destroyed while the delay is still running, so the pending play must be dropped and the
    // start callback never called.
    effects->Destroy(controller.get());
    Frames(20);
    EXPECT_EQ(started, 0);

    // The counterpart: the same play without the destroy does start, so the zero above does not
    // come from too short a wait. Three frames are 0.06 s, before the delay ends, and eight are
    // 0.16 s, after it.
    auto played = effects->Open(UIDynamicEffectName::JinbiEffect);
    played->Play([&](engine::SceneObject*) { ++started; }, nullptr, {});
    Frames(3);
    EXPECT_EQ(started, 0);
    Frames(5);
    EXPECT_EQ(started, 1);
    // No ends given: the move says so with the effect's name, and the group still plays.
    EXPECT_TRUE(log.Contains("JinbiEffect invalid ui dynamic effect mode param: can't find From Transform"));
}

TEST_F(UIDynamicEffectTest, ClearGivesEveryLiveEffectBackAndDeletesItsPool) {
    auto a = effects->Open(UIDynamicEffectName::Prompt);
    auto b = effects->Open(UIDynamicEffectName::Prompt);
    WaitLoaded(a);
    WaitLoaded(b);
    // Only the first effect is played. The second is loaded but idle, and Clear has to give back
    // both.
    a->PlayDefault();
    const std::string path = Row(UIDynamicEffectName::Prompt).PrefabPath;
    ASSERT_TRUE(ManagerMediator::PrefabPoolManager()->GetPrefabPool(path));
    log.Clear();
    effects->Clear();
    // One warning for each of the two effects that were still live.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_TRUE(effects->Groups().empty());
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_FALSE(ManagerMediator::PrefabPoolManager()->GetPrefabPool(path));
}

TEST_F(UIDynamicEffectTest, AScreensBeginnerGuideEffectEndsWhenTheScreenHides) {
    auto* screen = engine::SceneObject::Create("Screen")->AddComponent<UIView>();
    auto guide = effects->Open(UIDynamicEffectName::Prompt);
    ASSERT_TRUE(guide);
    WaitLoaded(guide);
    screen->BeginnerGuideView = guide;
    // Hiding the screen destroys the guide effect and empties the screen's reference to it, so
    // hiding it a second time finds nothing to destroy.
    screen->OnHide();
    EXPECT_FALSE(guide->Active());
    EXPECT_FALSE(screen->BeginnerGuideView);
    EXPECT_TRUE(Group(UIDynamicEffectName::Prompt).Controllers.empty());
    EXPECT_EQ(Group(UIDynamicEffectName::Prompt).PrefabPool->QueuedCount(), 1);
    screen->OnHide();  // nothing left to end
}

TEST_F(UIDynamicEffectTest, FailuresAreLoggedAndGiveNone) {
    // With no canvases registered and no parent passed, Open has nowhere to put the effect.
    UIModel::Instance()->Canvases.clear();
    EXPECT_EQ(effects->Open(UIDynamicEffectName::Prompt), nullptr);
    EXPECT_TRUE(log.Contains("Invalid parent"));
    EXPECT_TRUE(log.Contains("Can't create ui dynamcontroller"));

    log.Clear();
    // A type string the factory does not know. A parent is passed this time, so the failure comes
    // from the factory and not from the parent check.
    Row(UIDynamicEffectName::ScorePop).ControllerData._controllerTypeString = "-1";
    EXPECT_EQ(effects->Open(UIDynamicEffectName::ScorePop, canvas->GetTransform()), nullptr);
    EXPECT_TRUE(log.Contains("Doesn't register in UIDynamicEffectControllerFactory: -1"));
    EXPECT_TRUE(log.Contains("Can not get widget of ui ScorePop of Prefabs/UIEffects/ScorePop.prefab"));

    log.Clear();
    // No config row exists for 99, so Open gives null, and the lifetime query below falls back to
    // 0 instead of failing.
    EXPECT_EQ(effects->Open(static_cast<UIDynamicEffectName>(99), canvas->GetTransform()), nullptr);
    EXPECT_TRUE(log.Contains("找不到配置"));
    EXPECT_EQ(effects->GetLogicTime(static_cast<UIDynamicEffectName>(99)), 0);
    EXPECT_EQ(effects->GetLogicTime(UIDynamicEffectName::Prompt), 1.5f);
    EXPECT_EQ(effects->GetUIDynamicEffectControllerType(UIDynamicEffectName::GoldEffect), UIDynamicEffectControllerType::Move2To2D);
}

}  // namespace
