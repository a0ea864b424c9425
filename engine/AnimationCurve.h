#pragma once
// A float over time, keyed: cubic Hermite between keys by their tangents; a key read without
// tangents gets the slopes of the straight lines to its neighbours, so a curve keyed without
// tangents is sampled linearly. Before the first key and after the last the wrap modes decide:
// hold the end value, repeat, or go back and forth. Written in templates and clips as
//     {"keys": [[time, value], [time, value, inTangent, outTangent], ...],
//      "preWrapMode": "Clamp", "postWrapMode": "Loop"}
// or as the bare key array.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// How time runs past an end. Curves use Clamp, Loop and PingPong; a clip or its state may also
// say Default (the clip's own mode, or Once), Once (stop and rewind at the end) or ClampForever
// (hold the last frame and go on playing).
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    // Keeps the keys in time order (equal times in the order given).
    void AddKey(Keyframe key);
    // 0 without keys.
    float Evaluate(float time) const;

    // False, with the reason, for a value that is neither form; the curve is then unchanged.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string* error = nullptr);

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
