/*
 * Checks the vibration switch and the haptic calls behind it by reading back what the haptics
 * package recorded as played. The switch lives in two places, the stored preference and the
 * package's own active flag, and the tests change one without the other to see which of them
 * decides. Other tests cover value clamping, the end of a timed haptic as frames advance, and a
 * second component that must leave the first one's haptics alone.
 */
#include "toolkit/VibrationHelper.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "platform/sdk/Haptics.h"
#include "tests/support/TestWorld.h"
#include "toolkit/IntPreferences.h"

using Halvex::IntPreferences;
using Halvex::VibrationHelper;
using sdk::HapticEvent;

namespace {

class VibrationHelperTest : public WorldTest {
protected:
    // A restart: the component goes, the preferences store stays.
    VibrationHelper* Restart() {
        // Destroyed immediately, so that the Instance() call on the next line cannot return the
        // old component and has to read the switch from the store again.
        engine::Object::DestroyImmediate(VibrationHelper::Instance()->GetSceneObject());
        return VibrationHelper::Instance();
    }
};

TEST_F(VibrationHelperTest, FreshInstallHasHapticsOn) {
    VibrationHelper* v = VibrationHelper::Instance();
    EXPECT_EQ(v->GetSceneObject()->Name(), "VibrationHelper");
    EXPECT_TRUE(v->vibrate());
    v->Haptic(4);
    auto played = sdk::Haptics::Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].kind, HapticEvent::Kind::Pattern);
    EXPECT_EQ(played[0].pattern, 4);
    EXPECT_EQ(played[0].controllerId, -1);
}

TEST_F(VibrationHelperTest, SwitchOffIsStoredAndSurvivesARestart) {
    VibrationHelper::Instance()->vibrate(false);
    // The fallback of -1 differs from both stored values, so a key that was never written fails
    // the check instead of passing as off.
    EXPECT_EQ(IntPreferences::Current().GetInt(VibrationHelper::KEY_SHAKE_SWITCH, -1), 0);
    EXPECT_FALSE(sdk::Haptics::HapticsActive());

    VibrationHelper* v = Restart();
    sdk::Haptics::SetHapticsActive(true);  // a new process: the package starts switched on
    // The package is active again at this point, so the silence of the five calls below has to
    // come from the helper's own restored switch.
    EXPECT_FALSE(v->vibrate());
    v->Haptic(4);
    v->Shake();
    v->Shake(0.5f, 0.5f);
    v->Shake(0.5f, 0.5f, 1.0f);
    v->StopAllShake();
    EXPECT_TRUE(sdk::Haptics::Played().empty());

    v->vibrate(true);
    EXPECT_EQ(IntPreferences::Current().GetInt(VibrationHelper::KEY_SHAKE_SWITCH, -1), 1);
    v->ShakeFaild();
    // One event and not more: calls made while the switch was off are dropped, not saved up and
    // played later.
    ASSERT_EQ(sdk::Haptics::Played().size(), 1u);
    EXPECT_EQ(sdk::Haptics::Played()[0].pattern, 3);
}

TEST_F(VibrationHelperTest, OnlyTheStoredValueOneReadsAsOn) {
    const struct {
        int stored;
        // The values 2 and -1 tell a comparison with 1 apart from a test for non-zero, which would
        // read both as on.
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        IntPreferences::Current().SetInt(VibrationHelper::KEY_SHAKE_SWITCH, c.stored);
        EXPECT_EQ(Restart()->vibrate(), c.on) << c.stored;
    }
}

TEST_F(VibrationHelperTest, TransientValuesAreClamped) {
    VibrationHelper::Instance()->Shake(1.5f, -0.2f);
    auto played = sdk::Haptics::Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].kind, HapticEvent::Kind::Transient);
    // Intensity 1.5 comes down to 1 and sharpness -0.2 comes up to 0, so each end of the range is
    // tried once.
    EXPECT_EQ(played[0].intensity, 1.0f);
    EXPECT_EQ(played[0].sharpness, 0.0f);
}

TEST_F(VibrationHelperTest, ContinuousHapticEndsAfterItsDurationOnTheHost) {
    VibrationHelper* v = VibrationHelper::Instance();
    Runtime().Step(0.05f);
    v->Shake(0.4f, 2.0f, 0.3f);
    EXPECT_TRUE(sdk::Haptics::ContinuousPlaying());
    EXPECT_EQ(sdk::Haptics::Played().back().sharpness, 1.0f);
    // Four frames of 0.05 s make 0.2 s, short of the 0.3 s asked for. The three below bring it to
    // 0.35 s, past the end, so neither check sits on the exact boundary.
    Runtime().StepFrames(4, 0.05f);
    EXPECT_TRUE(sdk::Haptics::ContinuousPlaying());
    Runtime().StepFrames(3, 0.05f);
    EXPECT_FALSE(sdk::Haptics::ContinuousPlaying());
}

TEST_F(VibrationHelperTest, SecondComponentDestroysItsObjectAndKeepsTheHaptics) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    VibrationHelper* v = VibrationHelper::Instance();
    EXPECT_TRUE(sdk::Haptics::IOSReady());
    engine::Ref<engine::SceneObject> second(engine::SceneObject::Create("Second"));
    second->AddComponent<VibrationHelper>();
    // The frame gives the duplicate time to remove itself; the reference then tests false because
    // its object is gone.
    Runtime().Step(0.05f);
    EXPECT_FALSE(second);
    EXPECT_EQ(VibrationHelper::Instance(), v);
    EXPECT_TRUE(sdk::Haptics::IOSReady()) << "the duplicate's end must not release the kept one's haptics";
    // Destroying the kept component does release the haptics, which shows that the check above was
    // not passing merely because nothing releases them.
    engine::Object::DestroyImmediate(v->GetSceneObject());
    EXPECT_FALSE(sdk::Haptics::IOSReady());
}

}  // namespace
