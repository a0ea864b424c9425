// Legacy clip animation: clips by name, their states and wrap modes, on scaled frame time.
#include "engine/Animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::WrapMode;

// Each test gets clip files written to a temporary content folder and a model whose child is named
// as the clips' curve path expects. Clips are loaded through Resources, played by name and moved
// on only by stepping the runtime.
class AnimationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Has to come before the first Write and Load, since the clips are looked up in the data
        // folders set here.
        folder.UseAsDataFolders();
        // A clip of 1 s raising the child "Body" from 0 to 2; one per wrap mode.
        for (const char* mode : {"Once", "Loop", "PingPong", "ClampForever", "Default"})
            Write(std::string("Anims/Rise_") + mode + ".anim",
                  std::string(R"({"length": 1, "wrapMode": ")") + mode +
                      R"(", "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]}]})");
        // A curve without a path moves the object that holds the Animation, here the model itself.
        // This clip asks for looping by the loop flag instead of a named wrap mode.
        Write("Anims/Turn.anim", R"({"length": 0.5, "loop": true, "curves": [{"property": "localEulerAngles.y", "keys": [[0, 0], [0.5, 90]]}]})");
        model = engine::SceneObject::Create("Model");
        body = engine::SceneObject::Create("Body")->GetTransform();
        body->SetParent(model->GetTransform(), false);
        animation = model->AddComponent<Animation>();
        // Only an explicit Play starts a clip in the tests that use this model.
        animation->playAutomatically = false;
    }
    // The path is relative to the resource root and carries the extension, while loading names the
    // same file without it.
    void Write(const std::string& path, const std::string& text) const {
        const std::string file = folder / ("content/Resources/" + path);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Returns null when loading fails. The check is an EXPECT because gtest's ASSERT macros can't
    // be used in a function that returns a value.
    std::shared_ptr<AnimationClip> Clip(const std::string& path) {
        auto clip = engine::Resources::Load<AnimationClip>(path);
        EXPECT_NE(clip, nullptr) << path;
        return clip;
    }
    // A step of 0.25 is exact in binary floating point, so four frames add up to exactly 1 s and
    // land on the clip's end with no rounding doubt.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) Runtime().Step(dt);
    }

    TempFolder folder;
    // The world holds these objects; the fixture keeps plain pointers and never deletes them.
    engine::SceneObject* model = nullptr;
    engine::Transform* body = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationTest, EachWrapModeEndsOrGoesOnAsItSays) {
    struct Case {
        const char* clip;
        int frames;
        float height;
        bool playing;
        float time;
    };
    // Once and Default stop at the end, keep the last pose and reset the time to 0. The other
    // modes let the time run past the length and wrap only the sampled pose: at 1.25 s Loop
    // samples 0.25 (height 0.5) and PingPong 0.75 (height 1.5).
    const Case cases[] = {
        {"Rise_Once", 3, 1.5f, true, 0.75f},     {"Rise_Once", 4, 2, false, 0},       {"Rise_Default", 5, 2, false, 0},
        {"Rise_Loop", 5, 0.5f, true, 1.25f},     {"Rise_PingPong", 5, 1.5f, true, 1.25f},
        {"Rise_ClampForever", 6, 2, true, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.frames) + " frames");
        animation->AddClip(Clip(std::string("Anims/") + c.clip), c.clip);
        // The cases share one body, so the height left by the case before is cleared and can't
        // satisfy the next check.
        body->SetLocalPosition({0, 0, 0});
        ASSERT_TRUE(animation->Play(c.clip));
        Frames(c.frames);
        EXPECT_NEAR(body->LocalPosition().y, c.height, 1e-4);
        EXPECT_EQ(animation->IsPlaying(c.clip), c.playing);
        EXPECT_NEAR(animation->GetState(c.clip)->time, c.time, 1e-4);
        // Looping and clamped clips are still playing here and would otherwise run on into the
        // next case.
        animation->Stop();
    }
}

TEST_F(AnimationTest, PlayingOneClipStopsTheOtherAndTimeScalesWithTheGame) {
    animation->AddClip(Clip("Anims/Rise_Loop"), "Rise");
    animation->AddClip(Clip("Anims/Turn"), "Turn");
    EXPECT_EQ(animation->GetClipCount(), 2);
    EXPECT_FALSE(animation->Play("Missing"));
    animation->Play("Rise");
    Frames(1);
    animation->Play("Turn");
    EXPECT_FALSE(animation->IsPlaying("Rise"));
    // Being replaced by another clip rewinds a state to 0; it isn't merely paused at 0.25.
    EXPECT_EQ(animation->GetState("Rise")->time, 0);
    EXPECT_TRUE(animation->IsPlaying());

    engine::Time::SetTimeScale(0.5f);
    animation->GetState("Turn")->speed = 2;
    Frames(1);  // 0.25 s scaled by 0.5, at double speed: a quarter of a second into the turn
    // The turn covers 90 degrees in 0.5 s, so 0.25 s is 45 degrees and half of the normalized
    // time.
    EXPECT_NEAR(animation->GetState("Turn")->time, 0.25f, 1e-5);
    EXPECT_NEAR(model->GetTransform()->LocalEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(animation->GetState("Turn")->normalizedTime(), 0.5f, 1e-5);
    engine::Time::SetTimeScale(1);

    // Sampling poses at the state's time without advancing it.
    animation->GetState("Turn")->SetNormalizedTime(1);
    animation->Sample();
    EXPECT_NEAR(model->GetTransform()->LocalEulerAngles().y, 0, 1e-3);  // a loop's end is its start
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, TheDefaultClipPlaysItselfAndATemplateNamesItsClips) {
    Write("Prefabs/Animated.prefab", R"({"root": {"id": 1, "name": "Animated", "components": [
        {"type": "Animation", "fields": {"clip": "Anims/Rise_Once", "animations": ["Anims/Turn"]}}],
        "children": [{"id": 2, "name": "Body"}]}})");
    auto prefab = engine::Resources::Load<engine::Template>("Prefabs/Animated");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* copy = engine::SceneObject::Instantiate(prefab->Root());
    auto* played = copy->GetComponent<Animation>();
    ASSERT_NE(played, nullptr);
    // The default clip and the extra list both count, and each clip goes by the last part of its
    // path, as the lookups below show.
    EXPECT_EQ(played->GetClipCount(), 2);
    Frames(2);
    EXPECT_TRUE(played->IsPlaying("Rise_Once"));
    EXPECT_GT(copy->GetTransform()->Find("Body")->LocalPosition().y, 0);
    // A copy of the copy has its own states.
    auto* again = engine::SceneObject::Instantiate(copy)->GetComponent<Animation>();
    EXPECT_EQ(again->GetClipCount(), 2);
    // The source of this copy is already two frames into its clip, so a time of 0 shows that the
    // playing position isn't carried over.
    EXPECT_EQ(again->GetState("Rise_Once")->time, 0);

    // An unknown wrap mode makes the whole clip fail to load, with the mode named in the log,
    // instead of falling back to a default.
    Write("Anims/Bad.anim", R"({"length": 1, "wrapMode": "Sometimes", "curves": []})");
    EXPECT_EQ(engine::Resources::Load<AnimationClip>("Anims/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("wrap mode Sometimes"));
}

}  // namespace
