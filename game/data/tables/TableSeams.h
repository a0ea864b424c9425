#pragma once
// SEAM: types of the screens, sound and localisation code that the tables name but that have
// not landed yet. Each goes to its owner's header when that code is merged; the members and
// values here are the ones the tables rely on.
#include <cstdint>
#include <string>

#include "game/core/EnumRegistry.h"
#include "game/data/language/LanguageType.h"
#include "game/data/remote/BaseTableVO.h"
#include "game/ui/UIDefine.h"

class AudioManager {
public:
    class AudioTypeSource {
    public:
        enum class AudioType : std::int32_t { Bgm = 0, UI = 1, Model = 2, BattleVoice = 3 };
    };
};
GAME_ENUM(AudioManager::AudioTypeSource::AudioType, Bgm, UI, Model, BattleVoice)
