#pragma once
// Placed on objects of screen templates: plays its sound, by audio id member name, each time
// its object becomes active, after a delay. Background music comes from these.
#include <string>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "game/data/tables/TableEnums.h"

class AutoPlayAudio : public engine::Script {
public:
    std::string _audioIdString = "-1";
    float StartDelayTimeInSeconds = 0;
    float PlayTimeInSeconds = 1;

    AudioId GetAudioId();
    void SetAudioId(AudioId id);
    void SetAudioId(const std::string& name) { _audioIdString = name; }
    // Restarts the sound (stop, then play).
    void PlayAudio();

    static void Fields(engine::FieldTable<AutoPlayAudio>& t) {
        t.Field("_audioIdString", &AutoPlayAudio::_audioIdString)
            .Field("StartDelayTimeInSeconds", &AutoPlayAudio::StartDelayTimeInSeconds)
            .Field("PlayTimeInSeconds", &AutoPlayAudio::PlayTimeInSeconds)
            .Method("PlayAudio", &AutoPlayAudio::PlayAudio);
    }

protected:
    void OnEnable() override;

private:
    AudioId _audioId = static_cast<AudioId>(-1);
};
ENGINE_COMPONENT(AutoPlayAudio);
