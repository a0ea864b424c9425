#include "game/debug/WFPS.h"

#include "engine/Time.h"
#include "game/frame/log/LogManager.h"

void WFPS::Start() {
    instance = this;
    _nextRefreshLeftTimeInSeconds = RefreshInterval;
}

void WFPS::Update() {
    const float dt = engine::Time::DeltaTime();
    _nextRefreshLeftTimeInSeconds -= dt;
    // The real frame rate of this frame at any non-zero time scale.
    if (dt > 0) _accum += engine::Time::TimeScale() / dt;
    ++_frameCount;
    if (_nextRefreshLeftTimeInSeconds > 0) return;
    _fps = _accum / static_cast<float>(_frameCount);
    LogManager::Instance()->AddFPSData(_fps);
    _nextRefreshLeftTimeInSeconds = RefreshInterval;
    _accum = 0;
    _frameCount = 0;
}

void WFPS::OnDestroy() {
    if (instance == this) instance = nullptr;
}
