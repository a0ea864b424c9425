#pragma once
// Desktop stand-in of the haptics package: a global switch, plain vibration, preset
// patterns, transient and continuous haptics, stop-all and the device's abilities. It keeps
// what it played so a person or a test can look; a continuous haptic ends after its
// duration, timed by a routine on the host component it was given.
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace sdk {

enum class HapticPattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

struct HapticEvent {
    enum class Kind { Vibrate, Pattern, Transient, Continuous, StopAll };
    Kind kind = Kind::Vibrate;
    int pattern = -1;
    float intensity = 0, sharpness = 0, duration = 0;
    bool rumble = false;
    int controllerId = -1;
};

class Haptics {
public:
    // Off: every request below plays nothing.
    static void SetHapticsActive(bool active);
    static bool HapticsActive();

    static bool IsAndroid();
    static bool IsIOS();
    static bool DeviceSupportsHaptics();
    // The iOS haptic engine; nothing happens on other platforms.
    static void InitIOS();
    static void ReleaseIOS();
    static bool IOSReady();

    static void Vibrate();
    // An unknown pattern number plays nothing; on a device without haptics the pattern
    // falls back to a plain vibration only when asked.
    static void PlayPattern(int pattern, bool fallbackToVibrate, bool rumble, engine::Behaviour* host, int controllerId);
    static void PlayTransient(float intensity, float sharpness, bool fallbackToVibrate, bool rumble, int controllerId);
    // Plays until `duration` real seconds have passed on the host, or until StopAll.
    static void PlayContinuous(float intensity, float sharpness, float duration, bool fallbackOldiOS,
                               engine::Behaviour* host, bool rumble, int controllerId);
    static bool ContinuousPlaying();
    static void StopAll(bool rumble);

    // Desktop knobs and records.
    static void SetDeviceSupportsHaptics(bool supported);
    static std::vector<HapticEvent> Played();
    static void ResetForTests();
};

}  // namespace sdk
