#pragma once
// One flight of a shell along a quadratic Bezier arc from p0 over the control point p1 to p2,
// stepped by its bullet's tick: the shell turns to each next point of the arc before it moves
// there, so it points along its way. The end callback runs once when the shell lands.
#include <functional>

#include "engine/Transform.h"
#include "engine/Vector.h"

class SPGBulletFlyInfo {
public:
    bool IsNeedInvoke = false;
    float TotalTimeInSeconds = 0;
    float ProcessedTimeInSeconds = 0;
    engine::Vector3 P0;
    engine::Vector3 P1;
    engine::Vector3 P2;
    float Ratio = 0;
    std::function<void()> Call;

    void Play(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float time, std::function<void()> call);
    void Tick(engine::Transform* transform, float deltaTime);
    // Ends the flight without landing; the callback stays for the next Play to replace.
    void Reset();

    // The point of the arc at t in [0, 1].
    static engine::Vector3 Bezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);

private:
    void End();
};
