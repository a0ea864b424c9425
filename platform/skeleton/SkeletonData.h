#pragma once
// Skeleton data of the 2D skeletal-animation component: named animations, each a length in
// seconds and the frames it shows, a frame being a sprite from its start time on. Our own
// JSON, "<name>.skeleton.json" in the content folder:
//     {"animations": [{"name": "animation", "duration": 1.2,
//                      "frames": [{"time": 0, "sprite": "UI/Atlases/Normal/Normal_4#Normal_panel_01"}, ...]}]}
// A sprite is "atlas path#sprite name" or a texture path. The first frame starts at 0, frame
// times rise and stay below the duration. A file that breaks any of this, or names a sprite
// that is not there, is refused with a logged error.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Texture.h"

namespace skeleton {

struct SkeletonFrame {
    float time = 0;
    std::string spritePath;
    std::shared_ptr<engine::Sprite> sprite;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletonFrame> frames;

    // The frame shown at a time of the animation (clamped to its length).
    const SkeletonFrame& FrameAt(float time) const;
    int FrameIndexAt(float time) const;
};

class SkeletonDataAsset : public engine::Asset {
public:
    SkeletonDataAsset(std::string name, std::vector<SkeletonAnimation> animations)
        : engine::Asset(std::move(name)), _animations(std::move(animations)) {}

    // Null when there is no animation of that name.
    const SkeletonAnimation* FindAnimation(const std::string& name) const;
    const std::vector<SkeletonAnimation>& Animations() const { return _animations; }

    static constexpr const char* Extension = ".skeleton.json";
    static std::shared_ptr<SkeletonDataAsset> Read(const engine::AssetFiles& files, const std::string& path);

private:
    std::vector<SkeletonAnimation> _animations;
};

}  // namespace skeleton
