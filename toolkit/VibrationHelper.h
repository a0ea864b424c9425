#pragma once
// The one way the game makes the phone vibrate. Keeps the player's vibration switch in the
// preferences store and hands every haptic request to the haptics package while it is on.
#include "engine/Component.h"

namespace Halvex {

class VibrationHelper : public engine::Script {
public:
    static constexpr const char* KEY_SHAKE_SWITCH = "KEY_SHAKE_SWITCH";

    // The live component, else one found in the loaded scenes, else a new "VibrationHelper".
    static VibrationHelper* Instance();

    // The switch. Setting it switches the package's haptics and stores 1 or 0.
    bool vibrate() const { return _vibrate; }
    void vibrate(bool on);

    static bool IsAndroid();
    static bool IsIOS();
    static bool IsSupport();

    // Each of these does nothing while the switch is off.
    void Shake();
    // Pattern numbers: 0 selection, 1 success, 2 warning, 3 failure, 4 light, 5 medium,
    // 6 heavy, 7 rigid, 8 soft, 9 none.
    void Haptic(int type);
    void ShakeSuccess() { Haptic(1); }
    void ShakeFaild() { Haptic(3); }
    // A transient haptic; both values are clamped to 0..1.
    void Shake(float intensity, float sharpness);
    // A continuous haptic of `duration` seconds, timed on `host` (this component when null).
    void Shake(float intensity, float sharpness, float duration, bool fallbackOldiOS = false,
               engine::Behaviour* host = nullptr);
    void StopAllShake();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<VibrationHelper> instance;
    bool _vibrate = true;
    bool _kept = false;  // this one is the registered instance
};

}  // namespace Halvex
