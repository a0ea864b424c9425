// Model clips by name, id and index, their lengths, the effects that go with them, and the
// default clip of an object played after its delay.
#include "game/presentation/models/QlxAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace {

// Writes two clips as content files and lists them on a QlxAnimation. Stand moves only y and
// loops, while Walk moves only z, so the position shows which clip posed the model and how far it
// got.
class QlxAnimationTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        Write("Anims/Test/DemoTank_Stand.anim", R"({"length": 2, "loop": true, "curves": [
            {"property": "localPosition.y", "keys": [[0, 0], [1, 0.2], [2, 0]]}]})");
        // Walk covers 3 units in 1.5 s, which is 2 units per second: z divided by 2 is the time
        // reached in the clip.
        Write("Anims/Test/DemoTank_Walk.anim", R"({"length": 1.5, "curves": [{"property": "localPosition.z", "keys": [[0, 0], [1.5, 3]]}]})");
        model = engine::SceneObject::Create("Tank");
        clips = model->AddComponent<QlxAnimation>();
        // The order counts: Play(0) means Stand and index 1 is Walk.
        clips->Anims = {{"Anims/Test/DemoTank_Stand"}, {"Anims/Test/DemoTank_Walk"}};
    }
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) Runtime().Step(dt);
    }
    engine::Animation* Component() const { return clips->AnimationComponent(); }

    engine::SceneObject* model = nullptr;
    QlxAnimation* clips = nullptr;
};

TEST_F(QlxAnimationTest, ClipsPlayByIdNameAndIndexOneAtATime) {
    ASSERT_NE(Component(), nullptr);
    EXPECT_EQ(clips->GetAnimationName(AnimationId::Walk), "DemoTank_Walk");
    // An id that matches no listed clip gives an empty name, not a failure.
    EXPECT_EQ(clips->GetAnimationName(static_cast<AnimationId>(7)), "");
    EXPECT_EQ(clips->Play(AnimationId::Walk), "DemoTank_Walk");
    EXPECT_TRUE(clips->IsPlaying(AnimationId::Walk));
    // Starting Stand by its index ends Walk, which is what the next two checks show.
    EXPECT_EQ(clips->Play(0), "DemoTank_Stand");
    EXPECT_FALSE(Component()->IsPlaying("DemoTank_Walk"));
    EXPECT_TRUE(clips->IsPlaying(AnimationId::Stand));
    // An index past the end of the list plays nothing and returns an empty name; the log gives the
    // object and the index.
    EXPECT_EQ(clips->Play(5), "");
    EXPECT_TRUE(log.Contains("Tank上不存在动画，序号为5"));

    // A wrap mode given goes on the state; the default leaves the clip's own.
    clips->Play(std::string("DemoTank_Walk"), engine::WrapMode::Loop);
    EXPECT_EQ(Component()->GetState("DemoTank_Walk")->wrapMode, engine::WrapMode::Loop);
    EXPECT_EQ(Component()->GetState("DemoTank_Stand")->wrapMode, engine::WrapMode::Default);

    // Stop with another clip's name does nothing; with no name it stops this component's clip.
    clips->Stop(std::string("DemoTank_Stand"));
    EXPECT_TRUE(clips->IsPlaying());
    clips->Stop(std::string());
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_EQ(clips->PlayingAnimationName(), "");

    clips->Play(std::string("DemoTank_Jump"));
    EXPECT_TRUE(log.Contains("QlxAnimation Play None animName = DemoTank_Jump"));
}

TEST_F(QlxAnimationTest, LengthsAndTheBattleClipRule) {
    std::vector<float> lengths;
    // Lengths come through a callback. No frame is run before the comparison, so each callback has
    // to run within its GetLength call, and the vector keeps the order of the calls.
    auto keep = [&](float length) { lengths.push_back(length); };
    clips->GetLength(AnimationId::Stand, keep);
    clips->GetLength(AnimationId::Walk, keep);
    // After the push and the erase the list is Stand, Gone_Walk. Walk now resolves to a path for
    // which no file was written, which gives length 0 and an error in the log.
    clips->Anims.push_back({"Anims/Test/Gone_Walk"});
    clips->Anims.erase(clips->Anims.begin() + 1);
    clips->GetLength(AnimationId::Walk, keep);
    // The looping Stand reports -1 and not its 2 s, so a caller can't use the result as a waiting
    // time without checking it.
    EXPECT_EQ(lengths, (std::vector<float>{-1, 1.5f, 0}));
    EXPECT_TRUE(log.Contains("QlxAnimation GetClip err! animAssetPath = Anims/Test/Gone_Walk"));

    // The paths share the ending _Walk, so the answer depends on what stands before it. An empty
    // path doesn't count as a battle clip.
    const std::pair<const char*, bool> battle[] = {
        {"Anims/Tank_Walk", true}, {"Anims/UI_Tank_Walk", false}, {"Anims/ZhuiJi_Walk", false}, {"", false}};
    for (const auto& [path, expected] : battle) EXPECT_EQ(AnimationUtils::IsAnimationForBattle(path), expected) << path;
    // The id is found with or without a model name in front. A name that matches no id gives -1
    // cast to the enum, so callers have to check for it.
    EXPECT_EQ(AnimationUtils::GetAnimationType("DemoTank_Walk"), AnimationId::Walk);
    EXPECT_EQ(AnimationUtils::GetAnimationType("Walk"), AnimationId::Walk);
    EXPECT_EQ(static_cast<int>(AnimationUtils::GetAnimationType("DemoTank_Run")), -1);
    EXPECT_FALSE(AnimationUtils::PlayAnimation(nullptr, AnimationId::Walk, true));
}

TEST_F(QlxAnimationTest, ResetPosesTheFirstFrame) {
    clips->Play(AnimationId::Walk);
    // Two frames of 0.25 s are 0.5 s of Walk, a third of its 1.5 s, so z is 1 of 3. Both resets
    // then pose the model at once, without another frame: 3 at the last key, 0 at the first.
    Frames(2);
    EXPECT_NEAR(model->GetTransform()->LocalPosition().z, 1, 1e-4);
    clips->ResetAllAtLastFrame();
    EXPECT_NEAR(model->GetTransform()->LocalPosition().z, 3, 1e-4);
    clips->ResetAll();
    EXPECT_NEAR(model->GetTransform()->LocalPosition().z, 0, 1e-4);
}

TEST_F(QlxAnimationTest, TheDefaultClipPlaysAfterItsDelayAndADisableRewindsIt) {
    auto* animated = engine::SceneObject::Create("Flag");
    // Kept inactive while it is put together, so that the clip and the delay are set before the
    // first enable starts the wait.
    animated->SetActive(false);
    auto* animation = animated->AddComponent<engine::Animation>();
    // With automatic play off, a clip that runs was started by QlxAnimationNormal and not by the
    // Animation itself.
    animation->playAutomatically = false;
    animation->clip = engine::Resources::Load<engine::AnimationClip>("Anims/Test/DemoTank_Walk");
    ASSERT_NE(animation->clip, nullptr);
    auto* normal = animated->AddComponent<QlxAnimationNormal>();
    normal->_delayTime = 0.5f;
    animated->SetActive(true);
    // After one frame 0.25 s of the 0.5 s delay have passed; after three it is 0.75 s and the clip
    // has to run.
    Frames(1);
    EXPECT_FALSE(animation->IsPlaying());
    Frames(2);
    EXPECT_TRUE(animation->IsPlaying("DemoTank_Walk"));
    Frames(1);
    EXPECT_GT(animated->GetTransform()->LocalPosition().z, 0);

    // Disabled within the delay: posed at the first frame, and nothing plays later.
    animated->SetActive(false);
    EXPECT_NEAR(animated->GetTransform()->LocalPosition().z, 0, 1e-4);
    animated->SetActive(true);
    // One frame leaves the wait half done when the object goes off. The second on and off passes
    // no frame at all. The four frames that follow last 1 s, longer than the delay, so a wait that
    // survived would show.
    Frames(1);
    animated->SetActive(false);
    animated->SetActive(true);
    animated->SetActive(false);
    Frames(4);
    EXPECT_FALSE(animation->IsPlaying());

    // An object without clips: nothing to pose, no play later.
    auto* bare = engine::SceneObject::Create("Bare");
    // The delay is set after the component is added; the off and on that follows runs the disable
    // and the enable with 0.25 s in place. Two frames outlast it, and the helper must not have
    // added an Animation of its own.
    bare->AddComponent<QlxAnimationNormal>()->_delayTime = 0.25f;
    bare->SetActive(false);
    bare->SetActive(true);
    Frames(2);
    EXPECT_EQ(bare->GetComponent<engine::Animation>(), nullptr);
}

}  // namespace
