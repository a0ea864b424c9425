/*
 * Advances one sprite animation per frame update and pushes its current sprite into an Image on
 * the same object. Awake makes sure of the Image and then initializes, which loads the data if
 * needed and starts the starting animation. From then on Update moves the time and ShowFrame turns
 * it into a sprite. The current animation is a raw pointer into the shared data, so data and
 * pointer must change together.
 */
#include "platform/skeleton/SkeletonGraphic.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace skeleton {

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<SkeletonDataAsset> data) {
    _data = std::move(data);
    // The old pointer leads into the data just let go, so it must be dropped before anything reads
    // it.
    ClearAnimation();
    _initialized = false;
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (_initialized && !overwrite) return;
    _initialized = true;
    // Data handed over through SetSkeletonData wins over the resource path.
    if (!_data && !skeletonDataAsset.empty()) _data = engine::Resources::Load<SkeletonDataAsset>(skeletonDataAsset);
    ClearAnimation();
    if (!_data) {
        if (!skeletonDataAsset.empty()) engine::Log::Error("SkeletonGraphic: no skeleton data at " + skeletonDataAsset);
        return;
    }
    if (!startingAnimation.empty()) SetAnimation(startingAnimation, startingLoop);
}

bool SkeletonGraphic::SetAnimation(const std::string& name, bool loop) {
    const SkeletonAnimation* animation = _data ? _data->FindAnimation(name) : nullptr;
    if (!animation) {
        engine::Log::Error("SkeletonGraphic: no animation " + name + " in " + (_data ? _data->Name() : std::string("(no data)")));
        return false;
    }
    _animation = animation;
    _loop = loop;
    _time = 0;
    _complete = false;
    ShowFrame();
    return true;
}

void SkeletonGraphic::ClearAnimation() {
    _animation = nullptr;
    _time = 0;
    _complete = false;
}

int SkeletonGraphic::CurrentFrameIndex() const { return _animation ? _animation->FrameIndexAt(_time) : -1; }

engine::Image* SkeletonGraphic::GetImage() {
    if (auto* image = GetComponent<engine::Image>()) return image;
    return GetSceneObject()->AddComponent<engine::Image>();
}

// Playback state and _initialized are not copied, so a fresh copy starts its own starting
// animation when it initializes.
void SkeletonGraphic::CopyFrom(const SkeletonGraphic& original, const engine::CloneMap&) {
    skeletonDataAsset = original.skeletonDataAsset;
    startingAnimation = original.startingAnimation;
    startingLoop = original.startingLoop;
    timeScale = original.timeScale;
    _data = original._data;
}

void SkeletonGraphic::Awake() {
    GetImage();
    Initialize(false);
}

void SkeletonGraphic::OnEnable() { ShowFrame(); }

void SkeletonGraphic::Update() {
    if (!_animation || _complete || !(_animation->duration > 0)) return;
    _time += engine::Time::DeltaTime() * timeScale;
    // A negative timeScale runs backwards only as far as the first frame and holds there.
    if (_time < 0) _time = 0;
    // A long frame may pass several cycles of a looping animation: each one completes.
    while (_time >= _animation->duration) {
        // Copied because a listener may clear the animation or replace its data, and the name is
        // still compared afterwards. For a loop of 1.2 seconds, a time of 3.7 wraps to 2.5, 1.3
        // and 0.1, firing three times.
        const std::string name = _animation->name;
        if (!_loop) {
            // The end state is set before the event, and nothing is touched after it, so a
            // listener can start another animation at once.
            _time = _animation->duration;
            _complete = true;
            ShowFrame();
            Complete.Invoke(name);
            return;
        }
        _time -= _animation->duration;
        Complete.Invoke(name);
        // A listener may have switched or cleared the animation.
        if (!_animation || _animation->name != name) return;
    }
    ShowFrame();
}

void SkeletonGraphic::ShowFrame() {
    if (!_animation) return;
    engine::Image* image = GetImage();
    const std::shared_ptr<engine::Sprite>& sprite = _animation->FrameAt(_time).sprite;
    if (image && image->GetSprite() != sprite) image->SetSprite(sprite);
}

}  // namespace skeleton
