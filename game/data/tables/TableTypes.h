#pragma once
// Types of the screens, sound and localisation code that the tables name, kept in one header the
// data layer can include; the members and values here are the ones the tables rely on.
#include <cstdint>
#include <string>

#include "game/core/EnumRegistry.h"
#include "game/data/language/LanguageType.h"
#include "game/data/remote/BaseTableVO.h"
// The sound groups that the audio table names live with the sound manager.
#include "game/assets/audio/AudioManager.h"
#include "game/ui/UIDefine.h"


