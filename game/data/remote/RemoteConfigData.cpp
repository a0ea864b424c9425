#include "game/data/remote/RemoteConfigData.h"

#include "engine/Asset.h"
#include "engine/Resources.h"
#include "game/core/Version.h"

RemoteConfigData::RemoteConfigData() : CheckVersion(Version::GetAppVersion()) {
    // The ad config ships only with builds that carry ads: its absence is no error.
    if (auto text = engine::Resources::Load<engine::TextAsset>("Configs/adConfig"); text && !text->Text().empty())
        AdConfig = text->Text();
}
