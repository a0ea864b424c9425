#pragma once
// The frame-rate overlay: while enabled it averages the frame rate over each second, hands the
// figure to the client log's frame-rate record, and draws it with the screen resolution and the
// memory figures at the bottom left.
#include <string>

#include "engine/Component.h"

class WFPS : public engine::Script {
public:
    static constexpr float RefreshInterval = 1.0f;
    static inline WFPS* instance = nullptr;

    float FPS() const { return _fps; }
    static std::string GetMemoryInfo();

protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    float _fps = 0;
    float _accum = 0;
    int _frameCount = 0;
    float _nextRefreshLeftTimeInSeconds = RefreshInterval;
};
