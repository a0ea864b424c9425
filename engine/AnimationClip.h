#pragma once
// Animation clips and animator controllers as assets. A clip (".anim") holds curves of float
// properties keyed in time (keys as engine/AnimationCurve.h reads them; without tangents the
// curve is sampled linearly; "wrapMode" is "Once", "Loop", "PingPong" or "ClampForever", and
// without it "loop" true reads as Loop):
//     {"length": 1.0, "frameRate": 30, "loop": true, "wrapMode": "Loop",
//      "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}]}
// A controller (".controller") names its states and their clips by resource path:
//     {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Anims/Idle"}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Asset.h"

namespace engine {

// One animated property of a clip.
struct ClipCurve {
    std::string path;      // the animated object below the animator, "" for itself
    std::string property;  // "localPosition.y", "color.a", ...
    AnimationCurve curve;
    float Evaluate(float time) const { return curve.Evaluate(time); }
};

class AnimationClip : public Asset {
public:
    explicit AnimationClip(std::string name) : Asset(std::move(name)) {}
    float Length() const { return _length; }
    float FrameRate() const { return _frameRate; }
    // Loop and PingPong run without end.
    bool IsLooping() const { return _wrapMode == WrapMode::Loop || _wrapMode == WrapMode::PingPong; }
    WrapMode GetWrapMode() const { return _wrapMode; }
    const std::vector<ClipCurve>& Curves() const { return _curves; }

    static std::shared_ptr<AnimationClip> Read(const AssetFiles& files, const std::string& path);

private:
    float _length = 0, _frameRate = 30;
    WrapMode _wrapMode = WrapMode::Default;
    std::vector<ClipCurve> _curves;
};

class AnimatorController : public Asset {
public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    explicit AnimatorController(std::string name) : Asset(std::move(name)) {}
    const std::string& DefaultState() const { return _defaultState; }
    const std::vector<State>& States() const { return _states; }
    const State* FindState(const std::string& name) const;

    static std::shared_ptr<AnimatorController> Read(const AssetFiles& files, const std::string& path);

private:
    std::string _defaultState;
    std::vector<State> _states;
};

}  // namespace engine
