/*
 * Steps the playing state of sound sources and publishes what sounds. Constructors and destructors
 * keep lists of the living sources and listeners, as plain pointers that own nothing. Step
 * advances each active source, gathers the voices and the listener's position into a new frame and
 * puts it in place under the mixer's lock; Snapshot copies that frame under the same lock.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<AudioSource>(), ComponentTypes::Register<AudioListener>(), true);

double FramesOf(const AudioClip& clip) { return static_cast<double>(clip.SampleFrames()); }
}  // namespace

float AudioListener::volume = 1;
bool AudioListener::pause = false;

namespace {
// Never destroyed: the world's objects may outlive other statics at exit.
std::vector<AudioListener*>& Listeners() {
    static auto* listeners = new std::vector<AudioListener*>;
    return *listeners;
}
}  // namespace

AudioListener::AudioListener() { Listeners().push_back(this); }

AudioListener::~AudioListener() {
    auto& all = Listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

AudioListener* AudioListener::First() {
    AudioListener* first = nullptr;
    std::vector<int> firstOrder;
    for (AudioListener* l : Listeners()) {
        if (!l->IsAlive() || l->IsDestroying() || !l->GetSceneObject()->ActiveInHierarchy()) continue;
        std::vector<int> order = World::Get().WalkOrder(l->GetSceneObject());
        // Walk orders compare element by element, so {0, 2} comes before {1}; a listener without
        // an order is passed over.
        if (!order.empty() && (!first || order < firstOrder)) {
            first = l;
            firstOrder = std::move(order);
        }
    }
    return first;
}

AudioSource::AudioSource() { AudioMixer::Sources().push_back(this); }

AudioSource::~AudioSource() {
    auto& all = AudioMixer::Sources();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Restarts the main clip only: one-shots already sounding go on. A missing or empty clip leaves it
// stopped.
void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play, the source is disabled or inactive");
        return;
    }
    _frame = 0;
    _paused = false;
    _playing = clip && clip->SampleFrames() > 0;
}

void AudioSource::Pause() {
    if (_playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _frame = 0;
    _oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    // Null clips must stay out of the list, since Advance dereferences each shot's clip unchecked.
    if (!oneShot) {
        Log::Warning("AudioSource: PlayOneShot was called with no clip");
        return;
    }
    if (!IsActiveAndEnabled() || oneShot->SampleFrames() <= 0) return;
    _oneShots.push_back({std::move(oneShot), 0, volumeScale});
}

bool AudioSource::IsPlaying() const { return (_playing && !_paused) || (!_paused && !_oneShots.empty()); }

float AudioSource::Time() const {
    if (!clip || clip->Frequency() <= 0) return 0;
    return static_cast<float>(_frame / clip->Frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip || clip->Frequency() <= 0) return;
    // The end itself is allowed: 3 seconds into a 2-second clip at 44100 Hz gives frame 88200, and
    // if the clip is playing, the next Advance that moves the clock wraps or ends it.
    double frames = std::clamp(static_cast<double>(seconds) * clip->Frequency(), 0.0, FramesOf(*clip));
    _frame = frames;
}

void AudioSource::Advance(double seconds) {
    // A pause freezes the one-shots along with the main clip, as both move below this line.
    if (_paused || AudioListener::pause || seconds <= 0) return;
    // A negative pitch counts as 0 here, so the position stands still instead of running
    // backwards.
    const double rate = std::max(0.0f, pitch);
    if (_playing) {
        if (!clip) {
            _playing = false;
        } else {
            const double length = FramesOf(*clip);
            _frame += seconds * rate * clip->Frequency();
            if (_frame >= length) {
                if (loop && length > 0) {
                    // Keeps the overshoot, so a loop stays in time even when one step spans
                    // several turns: frame 2300 of a 1000-frame clip becomes 300.
                    _frame = std::fmod(_frame, length);
                } else {
                    _frame = 0;
                    _playing = false;
                }
            }
        }
    }
    // Shots share the source's pitch but use their own clip's rate: half a second at pitch 2 moves
    // a 22050 Hz shot by 22050 frames.
    for (auto& shot : _oneShots) shot.frame += seconds * rate * shot.clip->Frequency();
    std::erase_if(_oneShots, [](const OneShot& s) { return s.frame >= FramesOf(*s.clip); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    _playing = false;
    _paused = false;
    _frame = 0;
    _oneShots.clear();
}

// Copies settings only: the position, the playing state and the one-shots are left alone, and the
// clip is shared, not duplicated.
void AudioSource::CopyFrom(const AudioSource& o, const CloneMap&) {
    clip = o.clip;
    volume = o.volume;
    pitch = o.pitch;
    loop = o.loop;
    mute = o.mute;
    playOnAwake = o.playOnAwake;
    rolloffMode = o.rolloffMode;
}

std::vector<AudioSource*>& AudioMixer::Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

std::mutex& AudioMixer::Lock() {
    static std::mutex lock;
    return lock;
}

AudioFrame& AudioMixer::Published() {
    static AudioFrame frame;
    return frame;
}

void AudioMixer::Step(double unscaledSeconds) {
    AudioFrame next;
    // A copy: a source never adds or removes sources while it advances, but stay safe.
    std::vector<AudioSource*> sources = Sources();
    for (AudioSource* s : sources) {
        if (!s->IsAlive() || !s->IsActiveAndEnabled()) continue;
        s->Advance(unscaledSeconds);
        if (s->_paused || AudioListener::pause) continue;
        // A muted source still advances and is published with gain 0, so after unmuting it sounds
        // from where it would have been.
        const float gain = s->mute ? 0.0f : s->volume * AudioListener::volume;
        Vector3 at = s->GetTransform() ? s->GetTransform()->Position() : Vector3{};
        if (s->_playing && s->clip)
            next.voices.push_back({s->clip, s->_frame, gain, s->pitch, s->loop, at, s->rolloffMode});
        for (const auto& shot : s->_oneShots)
            next.voices.push_back({shot.clip, shot.frame, gain * shot.volumeScale, s->pitch, false, at, s->rolloffMode});
    }
    if (AudioListener* listener = AudioListener::First()) {
        next.hasListener = true;
        next.listenerPosition = listener->GetTransform()->Position();
    }
    // The frame is built before the lock is taken, so a reader waits only for the move.
    std::lock_guard<std::mutex> guard(Lock());
    Published() = std::move(next);
}

AudioFrame AudioMixer::Snapshot() {
    // The copy is complete before the guard lets go of the lock, and its shared pointers keep the
    // clips alive after a source drops them.
    std::lock_guard<std::mutex> guard(Lock());
    return Published();
}

int AudioMixer::LiveSourceCount() { return static_cast<int>(Sources().size()); }

void AudioMixer::ResetForTests() {
    AudioListener::volume = 1;
    AudioListener::pause = false;
    std::lock_guard<std::mutex> guard(Lock());
    Published() = {};
}

}  // namespace engine
