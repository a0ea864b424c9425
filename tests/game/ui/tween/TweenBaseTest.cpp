/*
 * Checks the tween component and the static one-shot tweens, driven by hand-stepped frames. A
 * component is set up through TweenData, PerformActing or PerformReverseActing finds the target
 * for its acting type and starts a tween, and each step then writes a new value until OnStop is
 * raised. IsActing guards the whole play: it blocks a second start and has to be cleared by
 * completion, by a kill and by a failed start. The one-shot functions take an object or a setter
 * with callbacks instead and need no component.
 */
#include "game/ui/tween/TweenBase.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Vector3;
using engine::Vector4;

namespace {

class TweenBaseTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The tests step up to a whole second at once. A lower limit on the frame time would cut
        // such a step short, and the expected positions would no longer match.
        engine::Time::SetMaximumDeltaTime(10);
    }

    // A component on a new object, set to play once from `from` to `to` linearly.
    template <class T = Tween>
    T* Make(ActingType type, Vector4 from, Vector4 to, float time, const char* name = "actor") {
        auto* go = engine::SceneObject::Create(name);
        T* t = go->AddComponent<T>();
        t->SetActingType(type);
        t->TweenData.IsActive = true;
        t->TweenData.IsOnce = true;
        t->TweenData.Time = time;
        t->TweenData.EaseType = static_cast<int>(tween::Ease::Linear);
        t->TweenData.From = from;
        t->TweenData.To = to;
        // The handlers capture the fixture, so the two counters add up over all tweens made in one
        // test. A test that needs a fresh count resets them itself.
        t->OnStart.Add([this] { ++starts; });
        t->OnStop.Add([this] { ++stops; });
        return t;
    }
    int starts = 0, stops = 0;
};

Vector3 Pos(TweenBase* t) { return t->GetTransform()->LocalPosition(); }

TEST_F(TweenBaseTest, ForwardPlayMovesThenStopsOnce) {
    Tween* t = Make(ActingType::Position, {0, 0, 0, 0}, {4, 0, 0, 0}, 1);
    t->PerformActing();
    EXPECT_TRUE(t->TweenData.IsActing);
    EXPECT_EQ(starts, 1);
    Runtime().Step(0.5f);
    EXPECT_TRUE(Near(Pos(t), {2, 0, 0}));
    t->PerformActing();  // ignored while acting: no restart
    // After 0.75 s of a one-second move to 4 the position is 3. A restart by the second
    // PerformActing would have put it at 1.
    Runtime().Step(0.25f);
    EXPECT_TRUE(Near(Pos(t), {3, 0, 0}));
    // The step goes past the end, to 1.25 s; the value must stop at 4 and not run on to 5.
    Runtime().Step(0.5f);
    EXPECT_TRUE(Near(Pos(t), {4, 0, 0}));
    EXPECT_FALSE(t->TweenData.IsActing);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(TweenBaseTest, BackwardPlayAndKill) {
    Tween* t = Make(ActingType::Position, {0, 0, 0, 0}, {4, 0, 0, 0}, 1);
    // A backward play puts the object on the To vector at once and runs to From. It raises OnStop
    // at the end but not OnStart.
    t->PerformReverseActing();
    EXPECT_TRUE(Near(Pos(t), {4, 0, 0}));
    Runtime().Step(1);
    EXPECT_TRUE(Near(Pos(t), {0, 0, 0}));
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(stops, 1);

    t->PerformActing();
    Runtime().Step(0.5f);
    // Killed half way, the object stays at 2 and OnStop is not raised, so the stop count remains
    // that of the backward play.
    t->KillActing();
    EXPECT_FALSE(t->TweenData.IsActing);
    Runtime().Step(1);
    EXPECT_TRUE(Near(Pos(t), {2, 0, 0}));  // killed: no completion
    EXPECT_EQ(stops, 1);
    t->PerformActing();  // a new play starts from the start vector
    EXPECT_TRUE(Near(Pos(t), {0, 0, 0}));
}

TEST_F(TweenBaseTest, AKillFromOutsideEndsThePlayAndOnStopMayPlayAgain) {
    Tween* t = Make(ActingType::Position, {0, 0, 0, 0}, {4, 0, 0, 0}, 1);
    t->PerformActing();
    // The kill goes through the tween library and not through the component, which still has to
    // learn of it. If IsActing stayed set, the PerformActing below would be ignored.
    tween::Tweens::KillTarget(t);
    EXPECT_FALSE(t->TweenData.IsActing);

    int replays = 0;
    // The first completion starts a backward play, the second a forward one, and the third starts
    // nothing, which ends the chain. This works only if IsActing is cleared before OnStop is
    // raised, because a play that still counts as acting ignores a new start.
    t->OnStop.Add([&] {
        if (++replays == 1) t->PerformReverseActing();
        else if (replays == 2) t->PerformActing();
    });
    t->PerformActing();
    Runtime().Step(1);
    EXPECT_TRUE(t->TweenData.IsActing);  // the backward play began inside OnStop
    Runtime().StepFrames(2, 1);
    EXPECT_EQ(replays, 3);
    // Three stops for three completed plays: the killed one at the top added none.
    EXPECT_EQ(stops, 3);
    EXPECT_TRUE(Near(Pos(t), {4, 0, 0}));  // forward, back, forward
    EXPECT_FALSE(t->TweenData.IsActing);
}

TEST_F(TweenBaseTest, DelayValueDecidesWhenTheStartIsWritten) {
    for (bool delayValue : {false, true}) {
        Tween* t = Make(ActingType::Position, {1, 0, 0, 0}, {3, 0, 0, 0}, 1);
        // A position that belongs to neither end shows whether the start has been written yet.
        t->GetTransform()->SetLocalPosition({9, 9, 9});
        t->TweenData.DelayTime = 1;
        t->TweenData.IsDelayValue = delayValue;
        t->PerformActing();
        // With IsDelayValue the object keeps its old place until the delay is over. Without it the
        // From vector is written as soon as the play is requested, and the object waits there.
        Vector3 held = delayValue ? Vector3{9, 9, 9} : Vector3{1, 0, 0};
        EXPECT_TRUE(Near(Pos(t), held)) << delayValue;
        Runtime().Step(0.9f);
        EXPECT_TRUE(Near(Pos(t), held)) << delayValue;
        // This brings the clock to 1 s, exactly the end of the delay, so in both cases the object
        // is at From and has not moved on.
        Runtime().Step(0.1f);
        EXPECT_TRUE(Near(Pos(t), {1, 0, 0})) << delayValue;
    }
}

TEST_F(TweenBaseTest, LoopsTimeRateAndTotalTime) {
    Tween* once = Make(ActingType::Scale, {1, 1, 1, 0}, {2, 2, 2, 0}, 1);
    once->TweenData.IsLoop = true;  // IsOnce wins
    Tween* endless = Make(ActingType::Scale, {1, 1, 1, 0}, {2, 2, 2, 0}, 1);
    endless->TweenData.IsOnce = false;
    endless->TweenData.IsLoop = true;
    endless->TweenData.TweenCount = 3;
    endless->TweenData.DelayTime = 0.5f;
    Tween* fast = Make(ActingType::Scale, {1, 1, 1, 0}, {3, 3, 3, 0}, 1);
    fast->TweenData.DelayTime = 1;
    fast->TweenData.TimeRate = 2;
    Tween* zero = Make(ActingType::Scale, {1, 1, 1, 0}, {3, 3, 3, 0}, 1);
    zero->TweenData.IsOnce = false;  // a count of 0 plays one loop

    // IsOnce beats IsLoop and gives one loop; IsLoop without it gives -1, which stands for
    // endless, even with a TweenCount of 3. TotalTime still uses that count: (0.5 + 1) * 3 = 4.5.
    EXPECT_EQ(once->LoopCount(), 1);
    EXPECT_EQ(endless->LoopCount(), -1);
    EXPECT_EQ(endless->TotalTime(), 4.5f);  // (delay + time) x count, loops ignored
    EXPECT_EQ(fast->TotalTime(), 2.0f);     // the rate is ignored
    for (Tween* t : {once, endless, fast, zero}) t->PerformActing();
    // The rate divides both times when the play starts, so a delay and a duration of 1 at rate 2
    // become 0.5 each. At 0.75 s the play is 0.25 s into its 0.5 s, half way from 1 to 3, which
    // gives a scale of 2.
    EXPECT_EQ(fast->TweenDataTime, 0.5f);
    EXPECT_EQ(fast->TweenDataDelayTime, 0.5f);
    Runtime().Step(0.75f);
    EXPECT_TRUE(Near(fast->GetTransform()->LocalScale(), {2, 2, 2}));
    Runtime().StepFrames(10, 0.5f);
    EXPECT_FALSE(once->TweenData.IsActing);
    EXPECT_FALSE(fast->TweenData.IsActing);
    EXPECT_FALSE(zero->TweenData.IsActing);
    EXPECT_TRUE(endless->TweenData.IsActing);
    // By 5.75 s the three finite plays have stopped once each. The endless one adds nothing, as
    // passing from loop to loop does not raise OnStop.
    EXPECT_EQ(stops, 3);
}

TEST_F(TweenBaseTest, TimeRateNearZeroGivesAnInstantPlay) {
    Tween* t = Make(ActingType::Position, {0, 0, 0, 0}, {5, 0, 0, 0}, 2);
    t->TweenData.DelayTime = 3;
    t->TweenData.TimeRate = 0;
    t->PerformActing();
    // A rate of zero cannot divide the times, so both become 0. The delay of 3 s and the duration
    // of 2 s vanish, and the first short step finishes the play.
    EXPECT_EQ(t->TweenDataTime, 0);
    EXPECT_EQ(t->TweenDataDelayTime, 0);
    Runtime().Step(0.01f);
    EXPECT_TRUE(Near(Pos(t), {5, 0, 0}));
    EXPECT_EQ(stops, 1);
}

TEST_F(TweenBaseTest, ColourTargets) {
    auto material = std::make_shared<engine::Material>("m", nullptr);
    material->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});

    // A model: only the alpha of its own material changes, for Alpha and Color alike.
    for (ActingType type : {ActingType::Alpha, ActingType::Color}) {
        // The vectors run from red to green on purpose: a model has to ignore those parts, even
        // for Color, and take only the alpha, which is 0.5 after half the time.
        Tween* model = Make(type, {1, 0, 0, 1}, {0, 1, 0, 0}, 1);
        auto* renderer = model->GetSceneObject()->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        model->PerformActing();
        Runtime().Step(0.5f);
        engine::Color c = renderer->SharedMaterial()->GetColor("_Color");
        EXPECT_NEAR(c.r, 0.2f, 1e-5f);
        EXPECT_NEAR(c.g, 0.4f, 1e-5f);
        EXPECT_NEAR(c.a, 0.5f, 1e-4f);
        EXPECT_NE(renderer->SharedMaterial(), material);  // an instance of its own
    }
    // Two models shared this material and faded, yet it is unchanged. Writing to it directly would
    // have faded every object that uses it.
    EXPECT_EQ(material->GetColor("_Color").a, 1);

    // An image keeps its colour for Alpha, takes the vector for Color.
    Tween* alpha = Make(ActingType::Alpha, {0, 0, 0, 1}, {0, 0, 0, 0}, 1);
    auto* image = alpha->GetSceneObject()->AddComponent<engine::Image>();
    image->color = {0.3f, 0.5f, 0.7f, 1};
    alpha->PerformActing();
    Runtime().Step(0.5f);
    EXPECT_NEAR(image->color.r, 0.3f, 1e-5f);
    EXPECT_NEAR(image->color.b, 0.7f, 1e-5f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    // Starting an Alpha play copies the image's own red over the 0 given to Make. From is
    // therefore changed by playing and cannot be relied on to keep its colour part.
    EXPECT_EQ(alpha->TweenData.From.x, 0.3f);

    // Neither: a canvas group is added and fades.
    Tween* group = Make(ActingType::Alpha, {0, 0, 0, 0}, {0, 0, 0, 1}, 1);
    // The object has no renderer or graphic, so PerformActing itself has to add the CanvasGroup
    // that is looked up next.
    group->PerformActing();
    auto* cg = group->GetSceneObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(cg, nullptr);
    Runtime().Step(0.25f);
    EXPECT_NEAR(cg->alpha, 0.25f, 1e-4f);
}

TEST_F(TweenBaseTest, ImageLineAndRectTargets) {
    Tween* fill = Make(ActingType::ImageFill, {0, 0, 0, 0}, {1, 0, 0, 0}, 1);
    auto* fillImage = fill->GetSceneObject()->AddComponent<engine::Image>();
    fill->PerformActing();
    Runtime().Step(0.25f);
    EXPECT_NEAR(fillImage->FillAmount(), 0.25f, 1e-4f);

    Tween* tiled = Make(ActingType::ImageTiled, {1, 0, 0, 0}, {3, 0, 0, 0}, 1);
    auto* tiledImage = tiled->GetSceneObject()->AddComponent<engine::Image>();
    // The tiled play needs the sprite's size, so without a sprite it logs and does not start.
    // IsActing has to be false afterwards, or the second attempt below would be ignored.
    tiled->PerformActing();  // no sprite yet
    EXPECT_TRUE(log.Contains("sprite == null"));
    EXPECT_FALSE(tiled->TweenData.IsActing);
    auto texture = std::make_shared<engine::Texture2D>("t", 64, 32);
    tiledImage->SetSprite(
        std::make_shared<engine::Sprite>("s", texture, engine::Rect{0, 0, 20, 10}, engine::Vector2{0.5f, 0.5f}));
    tiled->PerformActing();
    Runtime().Step(0.5f);
    // The vector's x counts tiles across: half way from 1 to 3 is 2, times the sprite's width of
    // 20 gives 40. The height stays at the sprite's 10.
    EXPECT_TRUE(Near(tiledImage->GetRectTransform()->SizeDelta(), {40, 10}));

    Tween* line = Make(ActingType::LineRendererEndPosition, {0, 0, 0, 0}, {2, 2, 0, 0}, 1);
    auto* renderer = line->GetSceneObject()->AddComponent<engine::LineRenderer>();
    line->PerformActing();
    // Starting the play switches the renderer to local space, so the end point, index 1, is
    // relative to the object.
    EXPECT_FALSE(renderer->useWorldSpace);
    Runtime().Step(0.5f);
    EXPECT_TRUE(Near(renderer->GetPosition(1), {1, 1, 0}));

    // A rect position on an object without a rectangle: logged, no play, OnStart already raised.
    starts = 0;
    Tween* plain = Make(ActingType::RectPosition, {0, 0, 0, 0}, {1, 0, 0, 0}, 1);
    plain->PerformActing();
    EXPECT_FALSE(plain->TweenData.IsActing);
    EXPECT_EQ(starts, 1);
    // The fill has run for 1.25 s and the tiled play for 1 s, both at or past their duration,
    // while the line has had only 0.5 s of its second.
    EXPECT_EQ(tween::Tweens::ActiveTweeners(), 1);  // the line; the fill and the tiled one ended
}

TEST_F(TweenBaseTest, NumberTextCutsTheFraction) {
    EXPECT_EQ(TweenBase::NumberText(99.9f), "99");
    // Cutting goes towards zero on both sides, and a negative fraction gives "0", without a minus
    // sign.
    EXPECT_EQ(TweenBase::NumberText(-0.5f), "0");
    EXPECT_EQ(TweenBase::NumberText(-12.7f), "-12");
    Tween* t = Make(ActingType::TextNumber, {0, 0, 0, 0}, {100, 0, 0, 0}, 1);
    t->PerformActing();
    // With no text on the object the start is refused and logged, and the component stays free for
    // a later play.
    EXPECT_TRUE(log.Contains("Can't do text number because there is no text"));
    EXPECT_FALSE(t->TweenData.IsActing);

    // On a label the count writes whole numbers as it goes.
    Tween* counter = Make(ActingType::TextNumber, {0, 0, 0, 0}, {100, 0, 0, 0}, 1, "counter");
    auto* label = counter->GetSceneObject()->AddComponent<engine::Text>();
    counter->PerformActing();
    EXPECT_TRUE(counter->TweenData.IsActing);
    EXPECT_EQ(label->text(), "0");
    // 0.255 of the way to 100 is 25.5, which is shown as 25. Rounding would show 26.
    Runtime().Step(0.255f);
    EXPECT_EQ(label->text(), "25");
    Runtime().Step(1);
    EXPECT_EQ(label->text(), "100");
    EXPECT_FALSE(counter->TweenData.IsActing);
}

TEST_F(TweenBaseTest, AutoPlayOnEnableKillOnDisableAndDeathWithTheComponent) {
    auto* go = engine::SceneObject::Create("auto");
    // The object is inactive during the setup, so that the component is enabled only after its
    // data is filled in. Auto play happens on enabling and would otherwise see IsAutoPlay unset.
    go->SetActive(false);
    auto* t = go->AddComponent<Tween>();
    t->SetActingType(ActingType::Position);
    t->TweenData.IsActive = true;
    t->TweenData.Time = 1;
    t->TweenData.IsAutoPlay = true;
    t->TweenData.IsOnce = true;
    t->TweenData.To = {2, 0, 0, 0};
    go->SetActive(true);
    EXPECT_TRUE(t->TweenData.IsActing);
    Runtime().Step(0.5f);
    go->SetActive(false);
    EXPECT_FALSE(t->TweenData.IsActing);
    // The library knows the tween by the component's instance id. Checking there as well proves
    // that the tween itself is gone and not only the flag.
    EXPECT_FALSE(tween::Tweens::IsTweening(static_cast<long long>(t->InstanceId())));

    // Enabling again plays again, so a tween is running when the component is destroyed. The steps
    // after that would write to a dead component if the tween outlived it.
    go->SetActive(true);
    Runtime().Step(0.25f);
    engine::Object::DestroyImmediate(t);
    Runtime().StepFrames(4, 0.25f);  // the tween dies with its component
    EXPECT_EQ(tween::Tweens::ActiveTweeners(), 0);
}

TEST_F(TweenBaseTest, ActingTypeTextAndCopy) {
    auto* go = engine::SceneObject::Create("x");
    auto* a = go->AddComponent<Tween>();
    EXPECT_EQ(a->GetActingType(), ActingType::Scale);
    a->SetActingType(ActingType::ImageTiled);
    EXPECT_EQ(a->GetActingType(), ActingType::ImageTiled);
    a->TweenData.Time = 2;
    auto* b = go->AddComponent<UIShowTween>();
    // Source and target are different tween types: CopyTo carries over the acting type and the
    // data but needs no matching class.
    a->CopyTo(b);
    EXPECT_EQ(b->GetActingType(), ActingType::ImageTiled);
    EXPECT_EQ(b->TweenData.Time, 2);
    EXPECT_EQ(TweenData{}.TimeRate, 1);

    TweenData d;
    engine::CloneMap map;
    // The record below refers to no scene objects, so a resolver that finds nothing is enough.
    struct NoRefs : engine::TemplateRefs {
        engine::SceneObject* ObjectOf(long long) const override { return nullptr; }
    } refs;
    auto json = nlohmann::json::parse(R"({"Time": 0.4, "IsOnce": true, "To": [1, 2, 3, 4]})");
    ASSERT_TRUE(engine::FieldCodec<TweenData>::Read(json, d, refs));
    // Only fields present in the record are written. TimeRate is not in it and keeps its default
    // of 1, where a 0 would make each play instant.
    EXPECT_EQ(d.Time, 0.4f);
    EXPECT_TRUE(d.IsOnce);
    EXPECT_EQ(d.TimeRate, 1);
    EXPECT_EQ(d.To.w, 4);
    EXPECT_FALSE(engine::FieldCodec<TweenData>::Read(nlohmann::json::parse(R"({"Time": "slow"})"), d, refs));
    EXPECT_EQ(d.Time, 0.4f);  // a bad record changes nothing
}

// ---- One-shot operations.

TEST_F(TweenBaseTest, DoValueActingRunsOnUnscaledTime) {
    std::vector<float> seen;
    bool stopped = false;
    // The value runs from 1 to 0 in one second after a delay of 0.5 s. The setter is called once
    // at the start, so whatever it drives does not show an old value during the delay.
    TweenBase::DoValueActing([&](float v) { seen.push_back(v); }, 1, 0, 1, tween::Ease::Linear, 0.5f,
                             [&] { stopped = true; });
    ASSERT_EQ(seen.size(), 1u);  // the start value, before the delay
    EXPECT_EQ(seen[0], 1);
    // With the time scale at 0 a scaled tween would stand still. This one moves on: 1 s less the
    // delay of 0.5 s is half way, so the value is 0.5.
    engine::Time::SetTimeScale(0);
    Runtime().Step(1);
    EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);
    Runtime().Step(0.5f);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_TRUE(stopped);
}

TEST_F(TweenBaseTest, DoPositionActingGuardsAndTicks) {
    // Without an object there is nothing to move: one error is logged and the returned handle is
    // empty.
    EXPECT_FALSE(TweenBase::DoPositionActing(nullptr, {}, {1, 0, 0}, 1, tween::Ease::Linear, 0, {}, {}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);

    auto* go = engine::SceneObject::Create("p");
    int ticks = 0;
    // Equal ends need no tween, so the handle is empty here too, but the object is still put at
    // that position.
    auto same = TweenBase::DoPositionActing(go, {1, 1, 1}, {1, 1, 1}, 1, tween::Ease::Linear, 0, [&] { ++stops; },
                                            [&] { ++ticks; });
    EXPECT_FALSE(same);
    EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), {1, 1, 1}));

    TweenBase::DoPositionActing(go, {0, 0, 0}, {2, 0, 0}, 1, tween::Ease::Linear, 0, [&] { ++stops; },
                                [&] { ++ticks; });
    engine::Time::SetTimeScale(0.5f);  // scaled time
    // One real second at half speed is 0.5 s of play, so x is 1 of 2, and a second such step
    // finishes it.
    Runtime().Step(1);
    EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), {1, 0, 0}));
    Runtime().Step(1);
    // The tick callback runs once a frame. Both counters are shared with the call that had equal
    // ends, which must have added nothing to them.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(stops, 1);
}

TEST_F(TweenBaseTest, ConstantDecelerationUsesTheUpdatedSpeed) {
    auto* go = engine::SceneObject::Create("d");
    bool stopped = false;
    TweenBase::DoPositionActingWithConstantDeceleration(go, {0, 0, 0}, {10, 0, 0}, 1, 0, [&] { stopped = true; });
    Runtime().StepFrames(10, 0.1f);
    // speed 2 - 0.2k after step k, progress 0.1 x the sum of those: 0.9 of the way.
    EXPECT_NEAR(go->GetTransform()->LocalPosition().x, 9, 1e-3f);
    EXPECT_TRUE(stopped);
}

TEST_F(TweenBaseTest, DoRotateShakesAndComesBackToRest) {
    // A null transform is logged and gives an empty handle.
    EXPECT_FALSE(TweenBase::DoRotate(nullptr, 10, 0.1f, 0, 0, 1));
    EXPECT_TRUE(log.Contains("transform is invalid"));
    auto* go = engine::SceneObject::Create("bell");
    auto* t = go->GetTransform();
    auto s = TweenBase::DoRotate(t, 10, 0.1f, 0, 0.3f, 2);
    EXPECT_NEAR(s.TimelineDuration(), 1.0f, 1e-5f);
    Runtime().Step(0.1f);  // the first swing, to -10
    // Euler angles read from 0 to 360, so a swing to -10 comes back as 350.
    EXPECT_NEAR(t->EulerAngles().z, 350, 0.05f);
    Runtime().Step(0.05f);  // half the time from -10 to 5 the short way, on the default ease
    EXPECT_NEAR(t->EulerAngles().z, -10 + 15 * tween::Evaluate(tween::DefaultEase, 0.5f), 0.05f);
    // Two more seconds go well past the timeline of 1 s, so the shake is over and its handle no
    // longer active.
    Runtime().StepFrames(4, 0.5f);
    EXPECT_FALSE(s.IsActive());
    // Rest may read as slightly above 0 or slightly below 360. Taking the smaller distance to
    // either accepts both.
    EXPECT_NEAR(std::min(t->EulerAngles().z, 360 - t->EulerAngles().z), 0, 0.05f);
}

TEST_F(TweenBaseTest, DoRotationActingAndGUIAlpha) {
    auto* go = engine::SceneObject::Create("r");
    TweenBase::DoRotationActing(go, {0, 0, 0}, {0, 0, 90}, 1, 0, [&] { ++stops; });
    Runtime().Step(0.5f);
    EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().z, 45, 0.05f);
    Runtime().Step(0.5f);
    EXPECT_EQ(stops, 1);

    // A null rectangle is logged and nothing else happens; the empty callback is not needed.
    TweenBase::GUIAlpha(true, nullptr, 1, 0, {});
    EXPECT_TRUE(log.Contains("rect transform is invalid"));
    auto* ui = engine::SceneObject::Create("panel");
    auto* rect = ui->AddComponent<engine::RectTransform>();
    // The first argument, true, fades the panel out, ending at alpha 0. The CanvasGroup is there
    // right after the call, before the delay of 0.5 s has passed.
    TweenBase::GUIAlpha(true, rect, 1, 0.5f, [&] { ++stops; });
    auto* group = ui->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // One second less the delay leaves 0.5 s of the one-second fade, so the alpha is half.
    Runtime().Step(1);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    Runtime().Step(0.5f);
    EXPECT_EQ(group->alpha, 0);
    // Two stops in all: one from the rotation above and one from this fade.
    EXPECT_EQ(stops, 2);
}

TEST_F(TweenBaseTest, InitTweenLibraryOnce) {
    TweenBase::InitTweenLibrary();
    EXPECT_TRUE(tween::Tweens::IsInitialized());
    EXPECT_EQ(tween::Tweens::TweenerCapacity(), 2000);
    EXPECT_EQ(tween::Tweens::SequenceCapacity(), 10);
    // Capacities that differ from the initial ones make a repeated setup visible: if the second
    // call did its work again, the tweener capacity would be back at 2000.
    tween::Tweens::SetCapacity(5, 5);
    TweenBase::InitTweenLibrary();  // ignored
    EXPECT_EQ(tween::Tweens::TweenerCapacity(), 5);
}

}  // namespace
