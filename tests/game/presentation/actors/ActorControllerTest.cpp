// An actor's clips: the pending and playing ids, the stop after a clip's length, and plays that
// are refused.
#include "game/presentation/actors/ActorController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/presentation/models/QlxAnimation.h"
#include "tests/game/presentation/actors/ActorTestSupport.h"

namespace {

// The id that the controller returns when no animation is playing or pending.
constexpr auto None = static_cast<AnimationId>(-1);

class ActorControllerTest : public ActorTest {};

TEST_F(ActorControllerTest, ClipsPlayAndStopAsTheirIdsAndLengthsSay) {
    struct Case {
        std::string name;
        std::function<void(ActorController&)> play;
        int frames;
        AnimationId playing;
        std::string clipPlaying;  // the model's clip component, "" for none
    };
    // Each row makes its calls on a new tank and steps some frames, then compares the controller's
    // ids with what the model's clip component really does. One frame lies within the length of
    // the walk clip and seven lie beyond it.
    const std::vector<Case> cases = {
        {"a one-shot clip plays", [](ActorController& a) { a.PlayAnimation(AnimationId::Walk, false, false); }, 1,
         AnimationId::Walk, "DemoTank_Walk"},
        {"and is stopped after its length", [](ActorController& a) { a.PlayAnimation(AnimationId::Walk, false, false); }, 7,
         None, ""},
        {"a looping clip plays on", [](ActorController& a) { a.PlayAnimation(AnimationId::Stand, false, false); }, 12,
         AnimationId::Stand, "DemoTank_Stand"},
        {"a new play replaces the one playing",
         [](ActorController& a) {
             // Neither play waits, so the second takes over at once and the looping stand clip
             // does not come back.
             a.PlayAnimation(AnimationId::Stand, false, false);
             a.PlayAnimation(AnimationId::Walk, false, false);
         },
         1, AnimationId::Walk, "DemoTank_Walk"},
        {"of two waited plays only the second starts",
         [](ActorController& a) {
             // With the last argument true a play is only held as pending. There is one pending
             // place, so the second call overwrites the first before a frame can start it.
             a.PlayAnimation(AnimationId::Walk, false, true);
             a.PlayAnimation(AnimationId::Stand, false, true);
         },
         2, AnimationId::Stand, "DemoTank_Stand"},
        {"an invalid id is refused", [](ActorController& a) { a.PlayAnimation(static_cast<AnimationId>(2), false, false); }, 1,
         None, ""},
        {"a stop by hand", [](ActorController& a) {
             // Stopping by id acts only if that id is the one playing; the overload without an id
             // stops the current one.
             a.PlayAnimation(AnimationId::Stand, false, false);
             a.StopPlayAnimation(AnimationId::Walk, false);  // not the playing one: nothing
             a.StopPlayAnimation(false);
         },
         1, None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto actor = MadeTank();
        c.play(*actor);
        Frames(c.frames);
        EXPECT_EQ(actor->PlayingAnimationId(), c.playing);
        // Holds for the waited plays too: the pending id is cleared once its clip has started.
        EXPECT_EQ(actor->PendingAnimationId(), None);
        EXPECT_EQ(actor->IsPlayingAnimation(), c.playing != None);
        QlxAnimation* clips = actor->GetModelHelper()->QlxAnimation.Get();
        ASSERT_NE(clips, nullptr);
        // The name is read only while a clip plays, so that an idle component compares equal to
        // the empty string in the table.
        EXPECT_EQ(clips->IsPlaying() ? clips->PlayingAnimationName() : std::string(), c.clipPlaying);
        // Clears the registry, so the frames of the next case step just its own actor.
        actors->Destroy();
    }
    // The refused id is written at the end of the message. The log is checked once after the loop
    // because it gathers the messages of all cases.
    EXPECT_TRUE(log.Contains("尝试播放一个无效的动作2"));
}

TEST_F(ActorControllerTest, PlaysWithoutAModelOrClipsChangeNothingOrNeverEnd) {
    // The actor is created but not instantiated, so there is no model yet; the play is dropped and
    // not remembered for later.
    auto loading = std::dynamic_pointer_cast<ActorController>(
        actors->CreateActor(std::string(TankPath), {}, engine::Quaternion::identity(), engine::Vector3::one()));
    loading->PlayAnimation(AnimationId::Walk, false, false);
    EXPECT_FALSE(loading->IsPlayingAnimation());

    // A model without clips: the animation becomes the playing one and no timer stops it.
    Write("Prefabs/Models/Test/Box.prefab", R"({"root": {"id": 1, "name": "Box"}})");
    auto box = std::dynamic_pointer_cast<ActorController>(
        actors->CreateActor(std::string("Prefabs/Models/Test/Box"), {}, engine::Quaternion::identity(), engine::Vector3::one()));
    // Instantiation is asynchronous, so some frames must pass before the model can be checked and
    // used.
    Start(box->InstantiateAsync(true, pools, PrefabPriority::High));
    Frames(3);
    ASSERT_NE(box->Model(), nullptr);
    box->PlayAnimation(AnimationId::Walk, true, false);
    // Without a clip there is no length to time the stop by, so even a one-shot play is still the
    // playing one after ten frames.
    Frames(10);
    EXPECT_TRUE(box->IsPlayingAnimation(AnimationId::Walk));
    // The box has no turret, and asking for that body point gives null.
    EXPECT_EQ(box->GetModelPointTransform(TransformHelper::BodyPoint::Part_Turret), nullptr);

    // Destroy stops the clip and poses the model at its first frame before it goes back.
    auto tank = MadeTank();
    tank->PlayAnimation(AnimationId::Walk, false, false);
    Frames(2);
    // The pointer is kept across Destroy because the model goes back to its pool and is not
    // deleted, so its pose can still be read.
    engine::Transform* turret = tank->GetModelPointTransform(TransformHelper::BodyPoint::Part_Turret);
    // Proves that the clip has turned the turret; otherwise the zero after Destroy could be an
    // angle that was never changed. A model pooled with a twisted turret would show it to its next
    // user.
    EXPECT_GT(turret->LocalEulerAngles().y, 1);
    tank->Destroy();
    EXPECT_NEAR(turret->LocalEulerAngles().y, 0, 1e-3);
    EXPECT_FALSE(tank->IsPlayingAnimation());
}

}  // namespace
