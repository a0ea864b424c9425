/*
 * Steps a shell along its arc by elapsed time. Play stores the points and restarts the clock, Tick
 * places the transform, and End lowers the flag before it runs the callback. Reset lowers the flag
 * without running it.
 */
#include "game/presentation/actors/SPGBulletFlyInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

void SPGBulletFlyInfo::Play(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float time, std::function<void()> call) {
    Call = std::move(call);
    P0 = p0;
    P1 = p1;
    P2 = p2;
    TotalTimeInSeconds = time;
    ProcessedTimeInSeconds = 0;
    IsNeedInvoke = true;
    // A zero time would divide by zero; the ratio becomes 0 and Tick lands the shell at once
    // through its check of the total time.
    Ratio = std::abs(time) <= std::numeric_limits<float>::denorm_min() ? 0 : 1 / time;
}

engine::Vector3 SPGBulletFlyInfo::Bezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t) {
    const float u = 1 - t;
    // The weights add up to 1: t = 0.25 gives 0.5625, 0.375 and 0.0625.
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

void SPGBulletFlyInfo::Tick(engine::Transform* transform, float deltaTime) {
    if (!transform || !IsNeedInvoke) return;
    ProcessedTimeInSeconds += deltaTime;
    const float t = std::min(ProcessedTimeInSeconds * Ratio, 1.0f);
    if (TotalTimeInSeconds <= 0 || t >= 1) {
        transform->SetPosition(P2);
        End();
        return;
    }
    const engine::Vector3 point = Bezier(P0, P1, P2, t);
    transform->LookAt(point);
    transform->SetPosition(point);
    const engine::Vector3 at = transform->Position();
    if (at.x == P2.x && at.y == P2.y && at.z == P2.z) End();
}

void SPGBulletFlyInfo::End() {
    IsNeedInvoke = false;
    // The callback may start the next flight.
    if (Call) {
        // Copied first, because a Play inside the callback replaces Call while it is still
        // running.
        auto call = Call;
        call();
    }
}

void SPGBulletFlyInfo::Reset() {
    IsNeedInvoke = false;
    TotalTimeInSeconds = 0;
    ProcessedTimeInSeconds = 0;
    P0 = P1 = P2 = engine::Vector3::zero();
}
