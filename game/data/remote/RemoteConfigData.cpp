#include "game/data/remote/RemoteConfigData.h"

#include "game/core/Version.h"
#include "game/data/remote/RemoteSeams.h"

RemoteConfigData::RemoteConfigData() : CheckVersion(Version::GetAppVersion()) {
    if (RemoteSeams::LoadText) AdConfig = RemoteSeams::LoadText("Configs/adConfig");
}
