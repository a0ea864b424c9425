/*
 * Asks for the device id before the language is set, on waking.
 */
#include "game/services/native/AllSDKCallBack.h"

#include "game/data/language/LanguageManager.h"
#include "game/services/report/GameReportManager.h"

void AllSDKCallBack::Awake() {
    GameReportManager::Instance()->GetDeviceId();
    LanguageManager::SetLanguage();
}
