#include "platform/sdk/Haptics.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "tests/support/TestWorld.h"

using sdk::HapticEvent;
using sdk::Haptics;

namespace {

using HapticsTest = WorldTest;

TEST_F(HapticsTest, SwitchedOffPlaysNothing) {
    Haptics::SetHapticsActive(false);
    Haptics::Vibrate();
    // The second argument asks for the plain vibration as a fallback. It is true here to show that
    // the switch overrules it.
    Haptics::PlayPattern(1, true, false, nullptr, -1);
    Haptics::PlayTransient(1, 1, true, false, -1);
    Haptics::PlayContinuous(1, 1, 1, false, nullptr, false, -1);
    EXPECT_TRUE(Haptics::Played().empty());
    EXPECT_FALSE(Haptics::ContinuousPlaying());
}

TEST_F(HapticsTest, DeviceWithoutHapticsFallsBackOnlyWhenAsked) {
    Haptics::SetDeviceSupportsHaptics(false);
    Haptics::PlayPattern(4, false, false, nullptr, -1);
    EXPECT_TRUE(Haptics::Played().empty());
    Haptics::PlayPattern(4, true, false, nullptr, -1);
    ASSERT_EQ(Haptics::Played().size(), 1u);
    EXPECT_EQ(Haptics::Played()[0].kind, HapticEvent::Kind::Vibrate);
}

TEST_F(HapticsTest, UnknownPatternPlaysNothingAndStopAllEndsAContinuousHaptic) {
    // 10 and -1 lie outside the known patterns. Even with the fallback asked for, they must not
    // turn into a vibration.
    Haptics::PlayPattern(10, true, false, nullptr, -1);
    Haptics::PlayPattern(-1, true, false, nullptr, -1);
    EXPECT_TRUE(Haptics::Played().empty());
    Haptics::PlayContinuous(0.5f, 0.5f, 100, false, nullptr, false, -1);
    EXPECT_TRUE(Haptics::ContinuousPlaying());
    Haptics::StopAll(false);
    EXPECT_FALSE(Haptics::ContinuousPlaying());
    // Stopping is itself recorded as an event, after the continuous one.
    EXPECT_EQ(Haptics::Played().back().kind, HapticEvent::Kind::StopAll);
}

TEST_F(HapticsTest, IosEngineOnlyOnIos) {
    Haptics::InitIOS();
    EXPECT_FALSE(Haptics::IOSReady());
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    // The first call had no effect on the other platform and must not block this one.
    Haptics::InitIOS();
    EXPECT_TRUE(Haptics::IOSReady());
    EXPECT_TRUE(Haptics::IsIOS());
    EXPECT_FALSE(Haptics::IsAndroid());
}

}  // namespace
