/*
 * Holds keys sorted by time and evaluates a cubic through them. The constructor, AddKey and
 * FromJson each keep that order, which the search in Evaluate depends on. Evaluate first brings a
 * time outside the keys back by the wrap mode of that side, then blends the two keys around it.
 * FromJson fills in tangents that were not given, so that plain [time, value] keys are joined by
 * straight lines.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// An absent key is fine and leaves the mode as it was. The error pointer may be null.
bool ReadWrap(const nlohmann::json& j, const char* name, WrapMode& out, std::string* error) {
    if (!j.contains(name)) return true;
    const nlohmann::json& v = j[name];
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "Clamp") out = WrapMode::Clamp;
        else if (s == "Loop") out = WrapMode::Loop;
        else if (s == "PingPong") out = WrapMode::PingPong;
        else {
            if (error) *error = std::string(name) + " is not Clamp, Loop or PingPong: " + s;
            return false;
        }
        return true;
    }
    if (error) *error = std::string(name) + " is not a text";
    return false;
}

float Slope(const Keyframe& a, const Keyframe& b) {
    const float span = b.time - a.time;
    // Keys at the same time have no slope; 0 avoids the division by zero.
    return span > 0 ? (b.value - a.value) / span : 0;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order they were given.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(Keyframe key) {
    // Finds the place after keys of equal time, so the newest of them comes last.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    const float first = _keys.front().time, last = _keys.back().time;
    const float span = last - first;
    // With one key, or all keys at one time, the span is 0 and there is nothing to wrap by. Modes
    // other than Loop and PingPong fall through to the end values below.
    if (span > 0 && (time < first || time > last)) {
        const WrapMode mode = time < first ? preWrapMode : postWrapMode;
        if (mode == WrapMode::Loop) {
            // Rounding down also works before the first key. With keys from 1 to 3, time 6 gives 6
            // - 2 * 2 = 2, and time 0 gives 0 + 1 * 2 = 2.
            time = first + (time - first) - std::floor((time - first) / span) * span;
        } else if (mode == WrapMode::PingPong) {
            // The absolute value mirrors times before the first key. With keys from 1 to 3, time 4
            // is 3 into a round of 4, past the span of 2, so it turns back to 1 + (4 - 3) = 2.
            float t = std::fmod(std::fabs(time - first), 2 * span);
            time = first + (t > span ? 2 * span - t : t);
        }
    }
    if (time <= first) return _keys.front().value;
    if (time >= last) return _keys.back().value;
    // The time now lies strictly between the first and last key, so there is a key on both sides
    // and next - 1 is valid.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights; tangents are slopes per unit of time, hence the factor dt. Values 0
    // and 1 with dt 1, both tangents 1 and s 0.5 give 0.125 + 0.5 - 0.125 = 0.5, on the straight
    // line.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Takes a bare list of keys or an object with "keys" and wrap modes. The curve is built aside, so
// out is untouched when the read fails.
bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string* error) {
    const nlohmann::json* keys = &j;
    AnimationCurve curve;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            if (error) *error = "no keys";
            return false;
        }
        keys = &j["keys"];
        if (!ReadWrap(j, "preWrapMode", curve.preWrapMode, error) || !ReadWrap(j, "postWrapMode", curve.postWrapMode, error))
            return false;
    }
    if (!keys->is_array()) {
        if (error) *error = "the keys are not a list";
        return false;
    }
    std::vector<Keyframe> read;
    std::vector<bool> given;
    for (const nlohmann::json& k : *keys) {
        const bool ok = k.is_array() && (k.size() == 2 || k.size() == 4) &&
                        std::all_of(k.begin(), k.end(), [](const nlohmann::json& n) { return n.is_number(); });
        if (!ok) {
            if (error) *error = "a key is not [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        Keyframe key{k[0].get<float>(), k[1].get<float>()};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        read.push_back(key);
        given.push_back(k.size() == 4);
    }
    // Sorts indices instead of keys, so that each key and its flag for given tangents move
    // together.
    std::vector<std::size_t> order(read.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return read[a].time < read[b].time; });
    std::vector<Keyframe> sorted;
    std::vector<bool> sortedGiven;
    for (std::size_t i : order) {
        sorted.push_back(read[i]);
        sortedGiven.push_back(given[i]);
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Runs after the sort because the slopes need the neighbours in time. For [0, 0], [0.5,
        // 1], [1, 0] the middle key gets 2 going in and -2 going out; the outer sides of the end
        // keys have no neighbour and get 0.
        if (sortedGiven[i]) continue;
        sorted[i].inTangent = i > 0 ? Slope(sorted[i - 1], sorted[i]) : 0;
        sorted[i].outTangent = i + 1 < sorted.size() ? Slope(sorted[i], sorted[i + 1]) : 0;
    }
    curve._keys = std::move(sorted);
    out = std::move(curve);
    return true;
}

}  // namespace engine
