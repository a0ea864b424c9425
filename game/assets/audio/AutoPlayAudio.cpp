/*
 * Turns each enabling of its object into a delayed stop and play of one audio id, looked up by
 * name when the delay is over.
 */
#include "game/assets/audio/AutoPlayAudio.h"

#include "game/assets/audio/AudioManager.h"
#include "game/core/StringUtils.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"

AudioId AutoPlayAudio::GetAudioId() {
    const auto& byName = EnumTableOf<AudioId>().ByName();
    auto it = byName.find(_audioIdString);
    _audioId = it == byName.end() ? static_cast<AudioId>(-1) : it->second;
    return _audioId;
}

void AutoPlayAudio::SetAudioId(AudioId id) {
    _audioId = id;
    const std::string* name = EnumTableOf<AudioId>().NameOf(id);
    _audioIdString = name ? *name : std::to_string(static_cast<int>(id));
}

void AutoPlayAudio::OnEnable() {
    // Drops a call still pending from an earlier enable, so only one is left.
    CancelInvoke("PlayAudio");
    Invoke("PlayAudio", StartDelayTimeInSeconds);
}

void AutoPlayAudio::PlayAudio() {
    const AudioId id = GetAudioId();
    if (!EnumTableOf<AudioId>().NameOf(id))
        LogManager::LogError(GetSceneObject()->Name(), "的AutoPlayAudio参数有误", _audioIdString);
    ::AudioManager* audio = ManagerMediator::AudioManager();
    if (!audio) return;
    // Stopping clears the id; otherwise the manager would skip music that is already playing.
    audio->StopAudio(id);
    audio->PlayAudio(id);
}
