/*
 * Builds clips and animator controllers from JSON files. Both Read methods get their object from
 * ReadObject, fill a new asset and return it only when the whole file was read; bad content is
 * logged and gives null. A controller also fetches the clips its states name, and there a missing
 * clip costs only a warning.
 */
#include "engine/AnimationClip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

// The last argument of parse turns exceptions off, so broken text comes back as a discarded value.
// A file that cannot be read returns empty without a message here, while content that is not an
// object is logged.
std::optional<nlohmann::json> ReadObject(const AssetFiles& files, const std::string& file) {
    std::optional<Bytes> bytes = files.Read(file);
    if (!bytes) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": not a JSON object");
        return std::nullopt;
    }
    return j;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Read(const AssetFiles& files, const std::string& path) {
    const std::string file = path + ".anim";
    auto j = ReadObject(files, file);
    if (!j) return nullptr;
    auto clip = std::make_shared<AnimationClip>(AssetNameOf(path));
    try {
        // A missing key takes the default, but a key of the wrong type throws and ends in the
        // catch below, which rejects the whole clip.
        clip->_length = j->value("length", 0.0f);
        clip->_frameRate = j->value("frameRate", 30.0f);
        // "loop" is applied first and "wrapMode" may override it. The text "Default" changes
        // nothing, so with "loop" true the clip still loops.
        clip->_wrapMode = j->value("loop", false) ? WrapMode::Loop : WrapMode::Default;
        if (j->contains("wrapMode")) {
            const std::string mode = j->at("wrapMode").get<std::string>();
            if (mode == "Once") clip->_wrapMode = WrapMode::Once;
            else if (mode == "Loop") clip->_wrapMode = WrapMode::Loop;
            else if (mode == "PingPong") clip->_wrapMode = WrapMode::PingPong;
            else if (mode == "ClampForever") clip->_wrapMode = WrapMode::ClampForever;
            else if (mode != "Default") {
                Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": wrap mode " + mode);
                return nullptr;
            }
        }
        for (const auto& c : j->value("curves", nlohmann::json::array())) {
            ClipCurve curve;
            curve.path = c.value("path", std::string());
            // Unlike the path, the property and the keys are required: at() throws when one is
            // missing.
            curve.property = c.at("property").get<std::string>();
            std::string error;
            if (!AnimationCurve::FromJson(c.at("keys"), curve.curve, &error)) {
                Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": " + curve.property + ": " + error);
                return nullptr;
            }
            clip->_curves.push_back(std::move(curve));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": " + e.what());
        return nullptr;
    }
    return clip;
}

// The pointer goes into the controller's own list, so it is valid only while the controller lives.
// With duplicate names the first state is returned.
const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
    for (const State& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Read(const AssetFiles& files, const std::string& path) {
    const std::string file = path + ".controller";
    auto j = ReadObject(files, file);
    if (!j) return nullptr;
    auto controller = std::make_shared<AnimatorController>(AssetNameOf(path));
    try {
        for (const auto& s : j->value("states", nlohmann::json::array())) {
            State state{s.at("name").get<std::string>(), nullptr};
            if (s.contains("clip")) {
                std::string clipPath = s["clip"].get<std::string>();
                // The state is kept with a null clip when the clip is not found or not named, so
                // users of a state have to check for null.
                state.clip = files.Dependency<AnimationClip>(clipPath);
                if (!state.clip) Log::Warning("Resources: controller " + path + " misses its clip " + clipPath);
            }
            controller->_states.push_back(std::move(state));
        }
        // Without the key the first state is the default, and with no states the name is empty. A
        // given name is not compared with the states, so FindState may return null for it.
        controller->_defaultState = j->value("defaultState", controller->_states.empty() ? std::string() : controller->_states.front().name);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": " + e.what());
        return nullptr;
    }
    return controller;
}

}  // namespace engine
