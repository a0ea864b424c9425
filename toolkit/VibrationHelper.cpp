/*
 * Gives the game one shared component through which vibration requests reach the haptics package.
 * The on/off switch is read from the preferences in Awake, cached in _vibrate and checked before
 * each playback call. Instance finds or creates the component, and Awake makes it outlive scene
 * changes and removes duplicates.
 */
#include "toolkit/VibrationHelper.h"

#include "engine/Find.h"
#include "engine/Mathf.h"
#include "engine/SceneObject.h"
#include "platform/sdk/Haptics.h"
#include "toolkit/IntPreferences.h"

namespace Halvex {

VibrationHelper* VibrationHelper::Instance() {
    if (instance) return instance.Get();
    // Covers a component that is already in the scene but not registered yet, so no second one is
    // created.
    if (VibrationHelper* found = engine::FindObjectOfType<VibrationHelper>()) return found;
    // The creation hook registers the new component.
    return engine::SceneObject::Create("VibrationHelper")->AddComponent<VibrationHelper>();
}

void VibrationHelper::Awake() {
    if (!instance) {
        instance = this;
        _kept = true;
        engine::Object::DontDestroyOnLoad(GetSceneObject());
    } else if (instance.Get() != this) {
        // Takes the duplicate's whole scene object with it. Returning here keeps the duplicate
        // from initializing the haptics again.
        engine::Object::Destroy(GetSceneObject());
        return;
    }
    sdk::Haptics::InitIOS();
    // With nothing stored the default 1 applies, so vibration starts switched on.
    _vibrate = IntPreferences::Current().GetInt(KEY_SHAKE_SWITCH, 1) == 1;
}

void VibrationHelper::OnDestroy() {
    // Only the registered one owns the package's iOS haptics; a duplicate leaves them alone.
    if (_kept) sdk::Haptics::ReleaseIOS();
}

// Updates the package, the cached flag and the stored preference together, so the choice also
// holds for the next Awake.
void VibrationHelper::vibrate(bool on) {
    sdk::Haptics::SetHapticsActive(on);
    _vibrate = on;
    IntPreferences::Current().SetInt(KEY_SHAKE_SWITCH, on ? 1 : 0);
}

bool VibrationHelper::IsAndroid() { return sdk::Haptics::IsAndroid(); }
bool VibrationHelper::IsIOS() { return sdk::Haptics::IsIOS(); }
bool VibrationHelper::IsSupport() { return sdk::Haptics::DeviceSupportsHaptics(); }

void VibrationHelper::Shake() {
    if (_vibrate) sdk::Haptics::Vibrate();
}

void VibrationHelper::Haptic(int type) {
    if (_vibrate) sdk::Haptics::PlayPattern(type, false, false, nullptr, -1);
}

// Both strengths are limited to 0 through 1: an intensity of 1.4 plays as 1.
void VibrationHelper::Shake(float intensity, float sharpness) {
    if (_vibrate)
        sdk::Haptics::PlayTransient(engine::Mathf::Clamp01(intensity), engine::Mathf::Clamp01(sharpness), false, false, -1);
}

void VibrationHelper::Shake(float intensity, float sharpness, float duration, bool fallbackOldiOS,
                            engine::Behaviour* host) {
    if (!_vibrate) return;
    // Without a host from the caller, this component is passed as the host.
    sdk::Haptics::PlayContinuous(engine::Mathf::Clamp01(intensity), engine::Mathf::Clamp01(sharpness), duration,
                                 fallbackOldiOS, host ? host : this, false, -1);
}

void VibrationHelper::StopAllShake() {
    if (_vibrate) sdk::Haptics::StopAll(false);
}

}  // namespace Halvex
