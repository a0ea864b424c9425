#pragma once
// SEAM: types of the screens, sound and localisation code that the tables name but that have
// not landed yet. Each goes to its owner's header when that code is merged; the members and
// values here are the ones the tables rely on.
#include <cstdint>
#include <string>

#include "game/core/EnumRegistry.h"
#include "game/data/language/LanguageType.h"
#include "game/data/remote/BaseTableVO.h"
// The sound groups that the audio table names live with the sound manager.
#include "game/assets/audio/AudioManager.h"
#include "game/ui/UIDefine.h"


