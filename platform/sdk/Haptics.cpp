/*
 * Records haptic requests as events in a list, which Played hands out, as far as the global switch
 * and the device's support let them through. A continuous haptic also raises a flag, and a routine
 * on its host lowers the flag when the time is up; StopAll or switching haptics off lowers it
 * sooner. The state sits in g_state under g_mutex, together with a running id by which a timer
 * knows whether its haptic is still the latest.
 */
#include "platform/sdk/Haptics.h"

#include <mutex>

#include "engine/Application.h"
#include "engine/Routine.h"

namespace sdk {
namespace {

struct State {
    bool active = true;
    bool supported = true;
    bool iosReady = false;
    bool continuous = false;
    std::uint64_t continuousId = 0;  // which continuous haptic a timer belongs to
    std::vector<HapticEvent> played;
};

std::mutex g_mutex;
State g_state;

// The caller holds g_mutex; locking it again here would hang PlayContinuous.
bool Plays() { return g_state.active && g_state.supported; }

engine::Routine EndContinuousAfter(float seconds, std::uint64_t id) {
    // The lock is taken only after the wait, since holding it across the suspension would block
    // the other calls for the whole duration.
    co_await engine::WaitForSecondsRealtime{seconds};
    std::lock_guard lock(g_mutex);
    // An older timer must not end a newer haptic. If haptic 1 starts for 2 s and haptic 2 starts
    // one second later for 3 s, the first timer wakes at 2 s, sees id 2 and leaves the flag; the
    // second clears it at 4 s.
    if (g_state.continuousId == id) g_state.continuous = false;
}

}  // namespace

void Haptics::SetHapticsActive(bool active) {
    std::lock_guard lock(g_mutex);
    g_state.active = active;
    // Cleared here because StopAll returns early while the switch is off and would not do it.
    if (!active) g_state.continuous = false;
}

bool Haptics::HapticsActive() {
    std::lock_guard lock(g_mutex);
    return g_state.active;
}

bool Haptics::IsAndroid() { return engine::Application::Platform() == engine::RuntimePlatform::Android; }
bool Haptics::IsIOS() { return engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer; }

bool Haptics::DeviceSupportsHaptics() {
    std::lock_guard lock(g_mutex);
    return g_state.supported;
}

void Haptics::InitIOS() {
    // This check keeps IOSReady false on other platforms, so ReleaseIOS needs none of its own.
    if (!IsIOS()) return;
    std::lock_guard lock(g_mutex);
    g_state.iosReady = true;
}

void Haptics::ReleaseIOS() {
    std::lock_guard lock(g_mutex);
    g_state.iosReady = false;
}

bool Haptics::IOSReady() {
    std::lock_guard lock(g_mutex);
    return g_state.iosReady;
}

void Haptics::Vibrate() {
    std::lock_guard lock(g_mutex);
    // A plain vibration needs no haptic engine, only the switch.
    if (g_state.active) g_state.played.push_back({HapticEvent::Kind::Vibrate});
}

void Haptics::PlayPattern(int pattern, bool fallbackToVibrate, bool rumble, engine::Behaviour* /*host*/,
                          int controllerId) {
    // None lies inside the range, so 9 is recorded like any preset, while -1 and 10 are dropped.
    if (pattern < static_cast<int>(HapticPattern::Selection) || pattern > static_cast<int>(HapticPattern::None)) return;
    std::lock_guard lock(g_mutex);
    if (!g_state.active) return;
    if (!g_state.supported) {
        // The substitute carries only its kind; pattern, rumble and controller keep the defaults
        // of HapticEvent.
        if (fallbackToVibrate) g_state.played.push_back({HapticEvent::Kind::Vibrate});
        return;
    }
    HapticEvent e{HapticEvent::Kind::Pattern};
    e.pattern = pattern;
    e.rumble = rumble;
    e.controllerId = controllerId;
    g_state.played.push_back(e);
}

void Haptics::PlayTransient(float intensity, float sharpness, bool fallbackToVibrate, bool rumble, int controllerId) {
    std::lock_guard lock(g_mutex);
    if (!g_state.active) return;
    if (!g_state.supported) {
        if (fallbackToVibrate) g_state.played.push_back({HapticEvent::Kind::Vibrate});
        return;
    }
    HapticEvent e{HapticEvent::Kind::Transient};
    e.intensity = intensity;
    e.sharpness = sharpness;
    e.rumble = rumble;
    e.controllerId = controllerId;
    g_state.played.push_back(e);
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration, bool /*fallbackOldiOS*/,
                             engine::Behaviour* host, bool rumble, int controllerId) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(g_mutex);
        // There is no fallback to a plain vibration here: without support nothing is recorded and
        // no timer starts.
        if (!Plays()) return;
        HapticEvent e{HapticEvent::Kind::Continuous};
        e.intensity = intensity;
        e.sharpness = sharpness;
        e.duration = duration;
        e.rumble = rumble;
        e.controllerId = controllerId;
        g_state.played.push_back(e);
        g_state.continuous = true;
        // Taken under the same lock that raises the flag, so the timer gets this haptic's id even
        // if another starts before the routine does.
        id = ++g_state.continuousId;
    }
    // Without a live host nothing times it, and it plays until StopAll.
    if (host && host->IsAlive() && host->IsActiveAndEnabled()) host->StartRoutine(EndContinuousAfter(duration, id));
}

bool Haptics::ContinuousPlaying() {
    std::lock_guard lock(g_mutex);
    return g_state.continuous;
}

void Haptics::StopAll(bool rumble) {
    std::lock_guard lock(g_mutex);
    // Nothing is left to stop while the switch is off, and no event is recorded.
    if (!g_state.active) return;
    g_state.continuous = false;
    HapticEvent e{HapticEvent::Kind::StopAll};
    e.rumble = rumble;
    g_state.played.push_back(e);
}

void Haptics::SetDeviceSupportsHaptics(bool supported) {
    std::lock_guard lock(g_mutex);
    g_state.supported = supported;
}

std::vector<HapticEvent> Haptics::Played() {
    std::lock_guard lock(g_mutex);
    // Returns a copy made under the lock, so the caller can walk through it while new events
    // arrive.
    return g_state.played;
}

void Haptics::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_state = State{};
}

}  // namespace sdk
