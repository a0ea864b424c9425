/*
 * Plays sounds by audio id: Play reads the id's table row, picks the group the row names, and the
 * group picks a source, whose routine waits for the clip and then starts it. PlayingAudioId is the
 * state the parts share: it is set at the latest when the sound starts and goes back to NoAudio as
 * soon as a stop begins, so a source counts as free while it still fades out. Fade only queues
 * work that FixedTick advances, and Tick stops one-shots that have ended; without both ticks,
 * fades never finish and ended sources stay taken. Clip loaders sit in one map shared by all
 * managers.
 */
#include "game/assets/audio/AudioManager.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Mathf.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/MathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

// The same -1 that AudioSourceInfo starts with; a source holding it is free for a new sound.
constexpr AudioId NoAudio = static_cast<AudioId>(-1);

// Falls back to the number, so a log line still identifies an id without a name: 999 gives "999".
std::string NameOf(AudioId id) {
    const std::string* name = EnumTableOf<AudioId>().NameOf(id);
    return name ? *name : std::to_string(static_cast<int>(id));
}

std::string NameOf(AudioManager::AudioType type) {
    const std::string* name = EnumTableOf<AudioManager::AudioType>().NameOf(type);
    return name ? *name : std::to_string(static_cast<int>(type));
}

// The 4 is the size of _audioSources, AudioSourceCount and AudioTypePlayMode. Group numbers come
// from table rows by cast, so they are checked here before they index those arrays.
bool IsGroup(int value) { return value >= 0 && value < 4; }

std::map<std::string, std::shared_ptr<RAudioClipLoader>>& ClipLoaders() {
    static std::map<std::string, std::shared_ptr<RAudioClipLoader>> loaders;
    return loaders;
}

void LogMissingRow(AudioId id) { LogManager::LogError("TableTemplateAudio not id :", static_cast<int>(id)); }

}  // namespace

// ---- one source

float AudioManager::AudioSourceInfo::LeftTime() const {
    // -1 means "no known end": no source, no clip yet, or a loop. GetEmptyAudioIndex relies on the
    // sign to pass over such sources. A 3.5 s clip at 1.25 s gives 2.25.
    if (!AudioSouce || !AudioSouce->clip || AudioSouce->loop) return -1;
    return AudioSouce->clip->Length() - AudioSouce->Time();
}

std::string AudioManager::AudioSourceInfo::ToString() const {
    std::string source = AudioSouce ? AudioSouce->GetSceneObject()->Name() + " (AudioSource)" : "null";
    return StringUtils::LinkText("AudioSource[", source, "], PlayingAudioId[", NameOf(PlayingAudioId), "], IsPlaying[",
                                 IsPlaying(), "], LeftTime[", LeftTime(), "], Mute[", Mute(), "]");
}

// Needs an owning shared_ptr, because the routine holds one to keep this object alive over the
// frames it waits. The group pointer is reduced to a flag here, so the routine never touches the
// group later.
void AudioManager::AudioSourceInfo::PlayAsync(AudioId audioId, bool isMute, AudioTypeSource* audioTypeSource) {
    ContextEntranceUtils::StaticStartRoutine(PlayRoutine(shared_from_this(), audioId, isMute, audioTypeSource != nullptr));
}

engine::Routine AudioManager::AudioSourceInfo::PlayRoutine(std::shared_ptr<AudioSourceInfo> self, AudioId audioId,
                                                           bool isMute, bool explicitGroup) {
    engine::AudioSource* source = self->AudioSouce.Get();
    if (!source || !source->GetSceneObject()->ActiveInHierarchy()) co_return;
    TableTemplateAudio* row = Row(audioId);
    if (!row) {
        LogMissingRow(audioId);
        co_return;
    }
    // The row's values are copied before the wait, so the row pointer is not used again once
    // frames have passed.
    const std::string path = row->ResourcePath;
    const bool loop = row->IsLoop, fadeIn = row->IsFadeIn;
    const float volume = row->DefaultVolume;
    std::shared_ptr<RAudioClipLoader> loader = ClipLoader(path);
    while (loader && !loader->IsCompleted()) co_await engine::NextFrame{};
    // Fetched again because the source's object may have been destroyed during the wait, for
    // example by Clear.
    source = self->AudioSouce.Get();
    if (!source) co_return;
    std::shared_ptr<engine::AudioClip> clip = loader ? loader->Asset() : nullptr;
    if (!clip) {
        // Nothing will ever play on it: let the group use the source again.
        LogManager::LogError("不能找到音频资源", path);
        // Reset only while the source is still claimed for this id; another request may have
        // claimed it during the wait.
        if (self->PlayingAudioId == audioId) self->PlayingAudioId = NoAudio;
        co_return;
    }
    // A fade still running from the previous sound must not touch this one.
    self->_fades.clear();
    source->clip = clip;
    source->loop = loop;
    source->mute = isMute;
    if (explicitGroup) source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->Play();
    // Set again here because the replace path of a Single group starts this routine without
    // claiming the source first.
    self->PlayingAudioId = audioId;
    if (!isMute && fadeIn) self->Fade(FadeTimeInSeconds, 0, volume, nullptr);
    else source->volume = volume;
}

// The clip is dropped before endAction runs, since in a Single group that action starts the next
// sound on this same source.
void AudioManager::AudioSourceInfo::StopNow(std::function<void()> endAction) {
    if (engine::AudioSource* source = AudioSouce.Get()) {
        source->Stop();
        source->clip = nullptr;
    }
    if (endAction) endAction();
}

void AudioManager::AudioSourceInfo::Stop(bool isForceImmediately, std::function<void()> endAction) {
    engine::AudioSource* source = AudioSouce.Get();
    // A free source has no clip, so stopping it again does nothing. This also keeps Tick, which
    // calls Stop on silent sources, from resetting the id of a free source whose first clip is
    // still loading.
    if (!source || !source->clip) return;
    if (PlayingAudioId == NoAudio) {
        // Already stopping (its fade-out is running): end it now.
        _fades.clear();
        StopNow(std::move(endAction));
        return;
    }
    TableTemplateAudio* row = Row(PlayingAudioId);
    if (!row) {
        LogMissingRow(PlayingAudioId);
        return;
    }
    // Given up before the fade, not after it: from here on IsPlaying is false, the source may be
    // handed to a new sound, and a second Stop takes the branch above and ends the fade at once.
    // The row had to be read first, as it is found by this id.
    PlayingAudioId = NoAudio;
    // A muted source has nothing to hear fading, so it stops at once, as does a forced stop or a
    // row without a fade-out.
    if (!isForceImmediately && !source->mute && row->IsFadeOut) {
        std::weak_ptr<AudioSourceInfo> weak = weak_from_this();
        Fade(FadeTimeInSeconds, row->DefaultVolume, 0, [weak, endAction = std::move(endAction)]() mutable {
            if (auto self = weak.lock()) self->StopNow(std::move(endAction));
        });
        return;
    }
    _fades.clear();
    StopNow(std::move(endAction));
}

// Appends to the running fades and does not cancel them; callers that want the source to
// themselves clear _fades first. The volume then moves only in FixedTick, and the callback runs
// there too.
void AudioManager::AudioSourceInfo::Fade(float time, float startVolume, float targetVolume, std::function<void()> callback) {
    // At its start volume now, not after a fixed step at the old one.
    if (engine::AudioSource* source = AudioSouce.Get()) source->volume = startVolume;
    _fades.push_back(std::make_shared<FadeState>(FadeState{time, startVolume, targetVolume, std::move(callback)}));
}

void AudioManager::AudioSourceInfo::FixedTick(float dt) {
    auto fades = _fades;  // a callback may start or clear fades
    for (const auto& fade : fades) {
        // A callback earlier in this round may have cleared this fade; the copy still lists it,
        // but it must no longer move the volume.
        if (std::find(_fades.begin(), _fades.end(), fade) == _fades.end()) continue;
        engine::AudioSource* source = AudioSouce.Get();
        if (!source) {
            _fades.clear();
            return;
        }
        bool finished = false;
        // The first step only sets the start volume and uses no time. A fade whose start equals
        // its target finishes right here.
        if (!fade->begun) {
            fade->begun = true;
            source->volume = fade->start;
            finished = MathUtils::IsEqual(fade->start, fade->target);
        } else if (fade->remaining > 0) {
            fade->remaining -= dt;
            // Time is taken off first, then the volume covers dt / remaining of the distance left,
            // which gives even steps. From 0 to 1 in 1 s with dt 0.25: remaining 0.75 moves a
            // third to 0.33, 0.5 moves half of the rest to 0.67, 0.25 moves all of it to 1.
            // Exactly 0 left would divide by zero, so it counts as a full share.
            float part = fade->remaining != 0 ? engine::Mathf::Clamp01(dt / fade->remaining) : 1.0f;
            // An overshoot makes the quotient negative; the volume holds for this step and the
            // next one sets the target exactly.
            if (fade->remaining < 0) part = 0;
            source->volume += (fade->target - source->volume) * part;
        } else {
            finished = true;
        }
        if (!finished) continue;
        source->volume = fade->target;
        // Removed before the callback, because the callback can lead to PlayRoutine, which clears
        // _fades or adds a fade-in. The local copy keeps the state, and so the running callback,
        // alive meanwhile.
        _fades.erase(std::remove(_fades.begin(), _fades.end(), fade), _fades.end());
        if (fade->callback && source->volume == fade->target) fade->callback();
    }
}

// PlayingAudioId stays set, unlike in Stop, because UnPause finds the row through it. With a
// fade-out the source keeps playing for the second the fade lasts and is paused by the callback.
void AudioManager::AudioSourceInfo::Pause() {
    engine::AudioSource* source = AudioSouce.Get();
    if (!source || !source->IsPlaying()) return;
    TableTemplateAudio* row = Row(PlayingAudioId);
    if (!row) {
        LogMissingRow(PlayingAudioId);
        return;
    }
    if (source->mute || !row->IsFadeOut) {
        source->Pause();
        return;
    }
    // The callback holds its own Ref and tests it, as the source may be gone by the time the fade
    // ends.
    engine::Ref<engine::AudioSource> ref = AudioSouce;
    Fade(1.0f, row->DefaultVolume, 0, [ref] {
        if (ref) ref->Pause();
    });
}

void AudioManager::AudioSourceInfo::UnPause() {
    if (PlayingAudioId == NoAudio) return;
    engine::AudioSource* source = AudioSouce.Get();
    if (!source) return;
    TableTemplateAudio* row = Row(PlayingAudioId);
    if (!row) {
        LogMissingRow(PlayingAudioId);
        return;
    }
    source->UnPause();
    if (_group == AudioType::Bgm) {
        // A fade-out pause left it at 0; music comes back at its own volume.
        if (!source->mute) source->volume = row->DefaultVolume;
        return;
    }
    if (!source->mute && row->IsFadeIn) Fade(1.0f, 0, row->DefaultVolume, nullptr);
}

// Stricter than IsPlaying: the engine source must really be running, so a sound whose clip is
// still loading does not count.
bool AudioManager::AudioSourceInfo::IsPlayAudio(AudioId audioId) const {
    return PlayingAudioId == audioId && AudioSouce && AudioSouce->IsPlaying();
}

void AudioManager::AudioSourceInfo::Tick(float) {
    engine::AudioSource* source = AudioSouce.Get();
    // Loops are left alone. For a one-shot that ran out, Stop clears clip and id, which makes the
    // source free again.
    if (source && !source->loop && !source->IsPlaying()) Stop(true, nullptr);
}

// ---- one group

AudioManager::AudioTypeSource::AudioTypeSource(AudioType type, PlayMode mode, std::vector<std::shared_ptr<AudioSourceInfo>> sources)
    : _audioType(type), _playMode(mode), _audioSources(std::move(sources)) {}

void AudioManager::AudioTypeSource::Play(AudioId audioId, AudioTypeSource* audioTypeSource) {
    // With an explicit group the sound goes to that group's first source, unmuted, whatever that
    // source is doing, and PlayRoutine gives it linear rolloff.
    if (audioTypeSource) {
        if (audioTypeSource->_audioSources.empty() || !audioTypeSource->_audioSources[0]) return;
        auto& first = audioTypeSource->_audioSources[0];
        first->PlayingAudioId = audioId;
        first->PlayAsync(audioId, false, audioTypeSource);
        return;
    }
    std::shared_ptr<AudioSourceInfo> found = GetEmptyAudioIndex(audioId);
    if (!found) {
        LogManager::LogError("Can't get empty audio of ", NameOf(_audioType));
        std::string all;
        for (const auto& s : _audioSources) all += s->ToString() + "\n";
        LogManager::LogError("Current Audio Sources:", all);
        return;
    }
    const bool mute = _mute;
    if (_playMode == PlayMode::Single) {
        // The old sound ends first and the new one starts from its end action, after the fade-out
        // if its row has one. A sound already fading out is not found here, since its id is gone;
        // the new one then starts below and PlayRoutine drops the rest of the fade.
        if (std::shared_ptr<AudioSourceInfo> playing = GetFirstPlayingAudio()) {
            playing->Stop(false, [found, audioId, mute] { found->PlayAsync(audioId, mute, nullptr); });
            return;
        }
    }
    // Claimed before the clip is there, so a second Play in the same frame picks another source
    // instead of this one.
    found->PlayingAudioId = audioId;
    found->PlayAsync(audioId, mute, nullptr);
}

bool AudioManager::AudioTypeSource::IsPlay(AudioId audioId) const {
    // Compares ids only: a claimed source counts while its clip loads, a sound fading out does
    // not.
    return std::any_of(_audioSources.begin(), _audioSources.end(), [audioId](const auto& s) { return s->PlayingAudioId == audioId; });
}

// Stops the whole group without fades; the overload for one id lets the row's fade-out run.
void AudioManager::AudioTypeSource::Stop() {
    for (auto& s : _audioSources) s->Stop(true, nullptr);
}

void AudioManager::AudioTypeSource::Stop(AudioId audioId) {
    for (auto& s : _audioSources)
        if (s->PlayingAudioId == audioId) s->Stop(false, nullptr);
}

void AudioManager::AudioTypeSource::Pause() {
    for (auto& s : _audioSources) s->Pause();
}

void AudioManager::AudioTypeSource::Pause(AudioId audioId) {
    for (auto& s : _audioSources)
        if (s->PlayingAudioId == audioId) s->Pause();
}

void AudioManager::AudioTypeSource::UnPause() {
    for (auto& s : _audioSources) s->UnPause();
}

void AudioManager::AudioTypeSource::UnPause(AudioId audioId) {
    for (auto& s : _audioSources)
        if (s->PlayingAudioId == audioId) s->UnPause();
}

// Picks by mode. Single hands out its one source even while it plays, and Play does the replacing.
// Multiply takes the first free source, else the first one-shot with a known end, which the new
// sound cuts off. Loops are never taken over, so a group full of loops yields null. Model has one
// source: a second sound there replaces a one-shot but fails against a loop.
std::shared_ptr<AudioManager::AudioSourceInfo> AudioManager::AudioTypeSource::GetEmptyAudioIndex(AudioId audioId) const {
    if (!IsGroup(static_cast<int>(_audioType)) || _audioSources.empty()) {
        LogManager::LogError("无法播放", NameOf(audioId));
        return nullptr;
    }
    if (_playMode == PlayMode::Single) return _audioSources[0];
    for (const auto& s : _audioSources)
        if (!s->IsPlaying()) return s;
    for (const auto& s : _audioSources)
        if (s->LeftTime() >= 0) return s;
    return nullptr;
}

std::shared_ptr<AudioManager::AudioSourceInfo> AudioManager::AudioTypeSource::GetFirstPlayingAudio() const {
    for (const auto& s : _audioSources)
        if (s->IsPlaying()) return s;
    return nullptr;
}

void AudioManager::AudioTypeSource::SetMute(bool mute) {
    // Kept as well as applied, because Play passes it on and PlayRoutine sets mute anew on each
    // start.
    _mute = mute;
    for (auto& s : _audioSources)
        if (s->AudioSouce) s->AudioSouce->mute = mute;
}

void AudioManager::AudioTypeSource::Tick(float delta) {
    for (auto& s : _audioSources) s->Tick(delta);
}

void AudioManager::AudioTypeSource::FixedTick(float delta) {
    for (auto& s : _audioSources) s->FixedTick(delta);
}

// Forced stops, so no fade is left waiting on a source about to go. The infos stay in the list
// without a source: a routine still waiting for a clip finds that out after its wait and ends.
void AudioManager::AudioTypeSource::Clear() {
    for (auto& s : _audioSources) {
        if (!s) continue;
        s->Stop(true, nullptr);
        if (engine::AudioSource* source = s->AudioSouce.Get()) {
            engine::SceneObject* go = source->GetSceneObject();
            go->GetTransform()->SetParent(nullptr);
            SceneObjectHelper::Destroy(go);
        }
        s->AudioSouce = nullptr;
        // Stop leaves the id alone when no clip was set yet, so it is reset here for sounds that
        // were still loading.
        s->PlayingAudioId = NoAudio;
    }
}

// ---- the manager

AudioManager::AudioManager(engine::Transform* rootTransform, engine::Camera* sceneCamera) {
    // An existing root of that name is reused, so a second manager under the same parent adds its
    // sources to the same object.
    engine::Transform* found = rootTransform ? rootTransform->Find(RootName) : nullptr;
    if (!found) {
        found = engine::SceneObject::Create(RootName)->GetTransform();
        found->SetParent(rootTransform, false);
    }
    _rootTransform = found;
    if (engine::IsLive(sceneCamera)) SceneObjectHelper::TouchComponent<engine::AudioListener>(sceneCamera->GetSceneObject());
    for (int g = 0; g < 4; ++g) {
        const auto type = static_cast<AudioType>(g);
        std::vector<std::shared_ptr<AudioSourceInfo>> sources;
        // 1 + 20 + 1 + 3 = 25 sources, each on its own object named by group and index, such as
        // UI0 to UI19. The number is fixed from here on; Play never creates more.
        for (int i = 0; i < AudioSourceCount[g]; ++i) {
            engine::SceneObject* go = engine::SceneObject::Create(NameOf(type) + std::to_string(i));
            go->GetTransform()->SetParent(found, false);
            go->GetTransform()->SetLocalPosition(engine::Vector3::zero());
            auto* source = go->AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            sources.push_back(std::make_shared<AudioSourceInfo>(source, type));
        }
        _audioSources[g] = std::make_unique<AudioTypeSource>(type, AudioTypePlayMode[g], std::move(sources));
    }
}

AudioManager::AudioTypeSource* AudioManager::Group(AudioType type) {
    const int g = static_cast<int>(type);
    return IsGroup(g) ? _audioSources[g].get() : nullptr;
}

TableTemplateAudio* AudioManager::Row(AudioId audioId) {
    ::DataManager* data = ManagerMediator::DataManager();
    return data ? data->GetTableData<TableTemplateAudio>(static_cast<int>(audioId)) : nullptr;
}

std::shared_ptr<RAudioClipLoader> AudioManager::ClipLoader(const std::string& resourcePath) {
    auto& loaders = ClipLoaders();
    auto it = loaders.find(resourcePath);
    // A loader whose load failed is asked again: the file may be there now.
    if (it != loaders.end() && it->second && it->second->IsCompleted() && !it->second->Asset()) {
        // Gives back the reference this map held before the entry goes. The iterator is then set
        // to end so that the code below loads afresh.
        AbstractResourceLoader::Release(it->second);
        loaders.erase(it);
        it = loaders.end();
    }
    if (it != loaders.end()) return it->second;
    auto loader = RAudioClipLoader::Load(resourcePath, nullptr, false);
    // A null loader is not stored, so the next request for the path tries again.
    if (loader) loaders[resourcePath] = loader;
    return loader;
}

void AudioManager::ResetForTests() {
    // Covers the static state only; groups and sources belong to each manager and go with it.
    ClipLoaders().clear();
    _rootTransform = nullptr;
}

// The row must exist and name a valid group even when a group is given, though the given one is
// then returned. hasRow tells a missing row from a bad group, as both return null.
AudioManager::AudioTypeSource* AudioManager::GroupOf(AudioId audioId, AudioTypeSource* given, bool& hasRow) {
    hasRow = false;
    TableTemplateAudio* row = Row(audioId);
    if (!row) return nullptr;
    hasRow = true;
    const int g = static_cast<int>(row->AudioType);
    if (!IsGroup(g) || (!given && !_audioSources[g])) {
        LogManager::LogError("invalid audio type ", g);
        return nullptr;
    }
    return given ? given : _audioSources[g].get();
}

void AudioManager::Tick(float delta) {
    for (auto& g : _audioSources)
        if (g) g->Tick(delta);
}

void AudioManager::FixedTick(float delta) {
    for (auto& g : _audioSources)
        if (g) g->FixedTick(delta);
}

void AudioManager::Play(AudioId audioId, AudioTypeSource* audioTypeSource) {
    ::DataManager* data = ManagerMediator::DataManager();
    // Asks whether the row exists before fetching it, so an unknown id is ignored without an error
    // from here.
    if (!data || !data->IsTableContainsRow<TableTemplateAudio>(static_cast<int>(audioId))) return;
    TableTemplateAudio* row = data->GetTableData<TableTemplateAudio>(static_cast<int>(audioId));
    const int g = static_cast<int>(row->AudioType);
    if (!IsGroup(g) || (!audioTypeSource && !_audioSources[g])) {
        LogManager::LogError("invalid audio type ", g);
        return;
    }
    const bool isBgm = row->AudioType == AudioType::Bgm;
    // With sound effects switched off, only background music passes. Without a record or its
    // system data nothing is held back.
    if (GameRecord* record = ManagerMediator::GameRecord(); record && record->System() && !record->System()->IsSoundEffectOn && !isBgm)
        return;
    // Asking for the music that is already on leaves it running instead of restarting it. To
    // restart it, stop it first: that clears its id.
    if (!audioTypeSource && isBgm && _audioSources[g]->IsPlay(audioId)) return;
    _audioSources[g]->Play(audioId, audioTypeSource);
}

bool AudioManager::IsPlay(AudioId audioId, AudioTypeSource* audioTypeSource) {
    bool hasRow = false;
    AudioTypeSource* group = GroupOf(audioId, audioTypeSource, hasRow);
    return group && group->IsPlay(audioId);
}

// The group argument is ignored here. Short means Model (2) and UI (1); BattleVoice (3) plays on.
void AudioManager::Stop(AudioSetType setType, AudioTypeSource*) {
    if (setType == AudioSetType::Music) {
        _audioSources[0]->Stop();
    } else if (setType == AudioSetType::Short) {
        _audioSources[2]->Stop();
        _audioSources[1]->Stop();
    }
}

void AudioManager::Stop(AudioType type, AudioTypeSource* audioTypeSource) {
    if (audioTypeSource) return audioTypeSource->Stop();
    if (AudioTypeSource* group = Group(type)) group->Stop();
}

void AudioManager::Stop(AudioId audioId, AudioTypeSource* audioTypeSource) {
    bool hasRow = false;
    if (AudioTypeSource* group = GroupOf(audioId, audioTypeSource, hasRow)) group->Stop(audioId);
}

void AudioManager::Pause(AudioSetType setType, AudioTypeSource*) {
    if (setType == AudioSetType::Music) {
        _audioSources[0]->Pause();
    } else if (setType == AudioSetType::Short) {
        _audioSources[2]->Pause();
        _audioSources[1]->Pause();
    }
}

void AudioManager::Pause(AudioType type, AudioTypeSource* audioTypeSource) {
    if (audioTypeSource) return audioTypeSource->Pause();
    if (AudioTypeSource* group = Group(type)) group->Pause();
}

void AudioManager::Pause(AudioId audioId, AudioTypeSource* audioTypeSource) {
    bool hasRow = false;
    if (AudioTypeSource* group = GroupOf(audioId, audioTypeSource, hasRow)) group->Pause(audioId);
}

void AudioManager::UnPause(AudioSetType setType, AudioTypeSource*) {
    if (setType == AudioSetType::Music) {
        _audioSources[0]->UnPause();
    } else if (setType == AudioSetType::Short) {
        _audioSources[2]->UnPause();
        _audioSources[1]->UnPause();
    }
}

void AudioManager::UnPause(AudioType type, AudioTypeSource* audioTypeSource) {
    if (audioTypeSource) return audioTypeSource->UnPause();
    if (AudioTypeSource* group = Group(type)) group->UnPause();
}

void AudioManager::UnPause(AudioId audioId, AudioTypeSource* audioTypeSource) {
    bool hasRow = false;
    if (AudioTypeSource* group = GroupOf(audioId, audioTypeSource, hasRow)) group->UnPause(audioId);
}

// For muting, Short also takes in BattleVoice, unlike in Stop, Pause and UnPause by set type.
void AudioManager::SetMute(AudioSetType setType, bool isMute) {
    if (setType == AudioSetType::Music) {
        _audioSources[0]->SetMute(isMute);
    } else if (setType == AudioSetType::Short) {
        _audioSources[1]->SetMute(isMute);
        _audioSources[2]->SetMute(isMute);
        _audioSources[3]->SetMute(isMute);
    }
}

// Loads the clip itself rather than through ClipLoader. The callback gets the length only on
// success; a missing row or a failed load never calls it, so callers must not wait for an answer.
void AudioManager::GetAudioLength(AudioId audioId, std::function<void(float)> callback) {
    TableTemplateAudio* row = Row(audioId);
    if (!row) return;
    std::string path = row->ResourcePath;
    RAudioClipLoader::Load(path, [path, callback](bool isOk, std::shared_ptr<engine::AudioClip> clip) {
        if (!isOk || !clip) {
            LogManager::LogError("不能找到音频资源", path);
            return;
        }
        if (callback) callback(clip->Length());
    }, true);
}

void AudioManager::Clear(AudioTypeSource* audioTypeSource) {
    if (audioTypeSource) return audioTypeSource->Clear();
    for (auto& g : _audioSources)
        if (g) g->Clear();
}
