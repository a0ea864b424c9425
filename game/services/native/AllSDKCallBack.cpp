#include "game/services/native/AllSDKCallBack.h"

#include "engine/ComponentTypes.h"
#include "game/data/language/LanguageManager.h"
#include "game/level/models/MetaSeams.h"

namespace {
// Scene data places it by type name.
[[maybe_unused]] const bool registered = (engine::ComponentTypes::Register<AllSDKCallBack>(), true);
}  // namespace

void AllSDKCallBack::Awake() {
    if (MetaSeams::GameReportGetDeviceId) MetaSeams::GameReportGetDeviceId();
    LanguageManager::SetLanguage();
}
