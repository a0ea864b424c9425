/*
 * Passes play, stop, tick and preload calls on to a group of effect segments, skipping empty
 * slots. IsValid gates Tick, Play and Stop, so a derived class can switch the group off by
 * overriding it. NormalEffectObject adds a repeat timer on top of the base tick, and
 * AnimationEffectObject derives its clip's name from the path.
 */
#include "game/presentation/EffectObjects.h"

EffectObjects::EffectObjects(const EffectObjects& other) { *this = other; }

// Copying the vector alone would share the segments, and stopping one object would stop the other.
// Null slots are copied as null, so positions stay the same.
EffectObjects& EffectObjects::operator=(const EffectObjects& other) {
    if (this == &other) return *this;
    EffectSegments.clear();
    for (const auto& segment : other.EffectSegments)
        EffectSegments.push_back(segment ? std::make_shared<EffectSegment>(*segment) : nullptr);
    return *this;
}

std::shared_ptr<EffectObjects> EffectObjects::ShallowCopy() const {
    auto copy = std::make_shared<EffectObjects>();
    // Assigns the vector directly to get round the deep copy made by operator=; both objects then
    // drive the same segments.
    copy->EffectSegments = EffectSegments;
    return copy;
}

std::shared_ptr<EffectObjects> EffectObjects::DeepCopy() const { return std::make_shared<EffectObjects>(*this); }

void EffectObjects::Tick(float deltaTimeInSecond) {
    if (!IsValid()) return;
    for (const auto& segment : EffectSegments)
        if (segment) segment->Tick(deltaTimeInSecond);
}

void EffectObjects::Play(engine::Transform* trans) {
    if (!IsValid()) return;
    for (const auto& segment : EffectSegments)
        if (segment) segment->Play(trans);
}

void EffectObjects::Stop(bool isFadeOut) {
    if (!IsValid()) return;
    for (const auto& segment : EffectSegments)
        if (segment) segment->Stop(isFadeOut);
}

bool EffectObjects::IsPlaying() const {
    for (const auto& segment : EffectSegments)
        if (segment && segment->IsPlaying) return true;
    return false;
}

engine::Routine EffectObjects::PreloadAsync() {
    // The local copy keeps the segments alive and the loop valid if the list changes while a
    // preload is awaited. Segments load one after another.
    const std::vector<std::shared_ptr<EffectSegment>> segments = EffectSegments;
    for (const auto& segment : segments)
        if (segment) co_await segment->PreloadAsync();
}

engine::Routine EffectObjects::PreloadShowAsync() {
    const std::vector<std::shared_ptr<EffectSegment>> segments = EffectSegments;
    for (const auto& segment : segments)
        if (segment) co_await segment->PreloadShowAsync();
}

void EffectObjects::PreloadHide() {
    for (const auto& segment : EffectSegments)
        if (segment) segment->PreloadHide();
}

// The timer and the parent are left out, so a copy needs its own SetTransform before it can loop.
NormalEffectObject::NormalEffectObject(const NormalEffectObject& other)
    : EffectObjects(other),
      _isPlayAutomatically(other._isPlayAutomatically),
      _isLoop(other._isLoop),
      _loopDelay(other._loopDelay) {}

void NormalEffectObject::OnEnable() {
    if (_isPlayAutomatically && _parent) Play(_parent.Get());
    if (_isLoop) _durationTime = 0;
}

void NormalEffectObject::Tick(float deltaTimeInSecond) {
    EffectObjects::Tick(deltaTimeInSecond);
    if (_isLoop && _loopDelay > 0) {
        // Tested before the time is added: with a delay of 1 and ticks of 0.4 the timer reaches
        // 1.2 on the third tick, and the fourth plays and restarts it. Without a parent the timer
        // still restarts.
        if (_loopDelay <= _durationTime) {
            if (_parent) Play(_parent.Get());
            _durationTime = 0;
        }
        _durationTime += deltaTimeInSecond;
    }
}

std::string AnimationEffectObject::AnimationName() const {
    std::string name = _animationResourcePath;
    if (std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

// Cuts at the first underscore, so "Tank_Walk_Fast" gives "Walk_Fast"; a name without one gives an
// empty text.
std::string AnimationEffectObject::AnimationType() const {
    const std::string name = AnimationName();
    const std::size_t underscore = name.find('_');
    return underscore == std::string::npos ? std::string() : name.substr(underscore + 1);
}
