/*
 * Loads named sprite animations from a JSON file and answers which frame belongs to a given time.
 * Read parses the file and checks each animation through ReadAnimation, which also resolves the
 * sprites, so an asset is built only when the entire list passes. The lookups lean on those checks
 * and do not repeat them.
 */
#include "platform/skeleton/SkeletonData.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace skeleton {
namespace {

// "Atlas/Path#name" names a sprite of an atlas; a plain path the first sprite at that path.
std::shared_ptr<engine::Sprite> FindSprite(const engine::AssetFiles& files, const std::string& path) {
    std::size_t hash = path.find('#');
    if (hash == std::string::npos) return files.Dependency<engine::Sprite>(path);
    auto atlas = files.Dependency<engine::SpriteAtlas>(path.substr(0, hash));
    return atlas ? atlas->GetSprite(path.substr(hash + 1)) : nullptr;
}

// Empty when the animation is sound; else what is wrong with it.
std::string ReadAnimation(const engine::AssetFiles& files, const nlohmann::json& a, SkeletonAnimation& out) {
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty())
        return "an animation without a name";
    out.name = a["name"].get<std::string>();
    // Tested as a float, so a positive number too small for a float reads as 0 and is refused too.
    if (!a.contains("duration") || !a["duration"].is_number() || !(a["duration"].get<float>() > 0))
        return "animation " + out.name + " has no positive duration";
    out.duration = a["duration"].get<float>();
    if (!a.contains("frames") || !a["frames"].is_array() || a["frames"].empty()) return "animation " + out.name + " has no frames";
    for (const nlohmann::json& f : a["frames"]) {
        if (!f.is_object() || !f.contains("time") || !f["time"].is_number() || !f.contains("sprite") || !f["sprite"].is_string())
            return "animation " + out.name + " has a frame without a time and a sprite";
        SkeletonFrame frame;
        frame.time = f["time"].get<float>();
        frame.spritePath = f["sprite"].get<std::string>();
        const bool first = out.frames.empty();
        // Comparisons are strict: with a duration of 1.2, times 0, 0.4, 0.4 are refused for the
        // repeat and 0, 1.2 for a frame that would get no time on screen.
        if ((first && frame.time != 0) || (!first && !(frame.time > out.frames.back().time)) || !(frame.time < out.duration))
            return "animation " + out.name + ": frame times must start at 0, rise and stay below the duration";
        frame.sprite = FindSprite(files, frame.spritePath);
        if (!frame.sprite) return "animation " + out.name + " names the missing sprite " + frame.spritePath;
        out.frames.push_back(std::move(frame));
    }
    return {};
}

}  // namespace

int SkeletonAnimation::FrameIndexAt(float time) const {
    int index = 0;
    for (std::size_t i = 1; i < frames.size() && frames[i].time <= time; ++i) index = static_cast<int>(i);
    return index;
}

// Needs at least one frame, since index 0 is returned even for an empty list; Read refuses
// animations without frames.
const SkeletonFrame& SkeletonAnimation::FrameAt(float time) const { return frames[static_cast<std::size_t>(FrameIndexAt(time))]; }

// The pointer leads into this asset's own list, so it is valid only as long as the asset lives.
const SkeletonAnimation* SkeletonDataAsset::FindAnimation(const std::string& name) const {
    for (const SkeletonAnimation& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Read(const engine::AssetFiles& files, const std::string& path) {
    const std::string file = path + Extension;
    // A file that cannot be read returns null without a log line here; only content that was read
    // and then rejected is logged.
    std::optional<engine::Bytes> bytes = files.Read(file);
    if (!bytes) return nullptr;
    auto refuse = [&](const std::string& reason) {
        engine::Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": " + reason);
        return nullptr;
    };
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value and is tested below.
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refuse("not a JSON object");
    if (!j.contains("animations") || !j["animations"].is_array() || j["animations"].empty()) return refuse("no animation list");
    std::vector<SkeletonAnimation> animations;
    std::set<std::string> names;
    for (const nlohmann::json& a : j["animations"]) {
        SkeletonAnimation animation;
        if (std::string problem = ReadAnimation(files, a, animation); !problem.empty()) return refuse(problem);
        // FindAnimation returns the first match, so a second animation of the same name could
        // never be reached by name.
        if (!names.insert(animation.name).second) return refuse("two animations named " + animation.name);
        animations.push_back(std::move(animation));
    }
    return std::make_shared<SkeletonDataAsset>(engine::AssetNameOf(path), std::move(animations));
}

}  // namespace skeleton
