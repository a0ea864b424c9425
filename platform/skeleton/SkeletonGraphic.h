#pragma once
// The UI renderer of a 2D skeletal animation: it plays one animation of its skeleton data on
// the frame's scaled time and shows the current frame's sprite in the Image on its object (the
// graphic the renderers already draw). Set the starting animation by name and Initialize to
// start it anew; SetAnimation switches at once. Showing and hiding is the object's active flag:
// while hidden the animation does not advance, and it shows its current frame again when shown.
//
// Complete fires at the end of each cycle: once for an animation played once (which then holds
// its last frame), at every wrap of a looping one.
#include <memory>
#include <string>

#include "engine/ComponentFields.h"
#include "engine/Delegate.h"
#include "engine/Image.h"
#include "platform/skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonGraphic : public engine::Script {
public:
    // The skeleton data's resource path, loaded on Initialize when no data was given.
    std::string skeletonDataAsset;
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;

    engine::Event<const std::string&> Complete;

    const std::shared_ptr<SkeletonDataAsset>& SkeletonData() const { return _data; }
    // New data stops what plays; Initialize starts the starting animation of it.
    void SetSkeletonData(std::shared_ptr<SkeletonDataAsset> data);
    // Starts the starting animation from its first frame; without overwrite only the first
    // time. An unknown name is logged and leaves nothing playing.
    void Initialize(bool overwrite);
    bool IsValid() const { return _data != nullptr; }
    // False (logged) for a name the data does not have; what played goes on.
    bool SetAnimation(const std::string& name, bool loop);
    void ClearAnimation();

    const SkeletonAnimation* CurrentAnimation() const { return _animation; }
    bool Loop() const { return _loop; }
    // Seconds into the current cycle.
    float AnimationTime() const { return _time; }
    // -1 when nothing plays.
    int CurrentFrameIndex() const;
    // An animation played once has reached its end.
    bool IsComplete() const { return _complete; }
    engine::Image* GetImage();

    void CopyFrom(const SkeletonGraphic& original, const engine::CloneMap& map);
    static void Fields(engine::FieldTable<SkeletonGraphic>& t) {
        t.Field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
            .Field("startingAnimation", &SkeletonGraphic::startingAnimation)
            .Field("startingLoop", &SkeletonGraphic::startingLoop)
            .Field("timeScale", &SkeletonGraphic::timeScale);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowFrame();

    std::shared_ptr<SkeletonDataAsset> _data;
    const SkeletonAnimation* _animation = nullptr;
    bool _loop = false;
    float _time = 0;
    bool _complete = false;
    bool _initialized = false;
};
ENGINE_COMPONENT(SkeletonGraphic);

}  // namespace skeleton
