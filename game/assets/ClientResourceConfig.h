#pragma once
// The "client_resource" record of the start-up shell's configuration: where the resource
// manager reads assets from, and whether the client log is shown. The shell's config manager
// fills it and hands it to the resource manager.
#include <tuple>

#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"

struct ClientResourceConfig : public JsonData {
    bool IsLoadAssetBundle = false;
    bool IsEditorLoadAssetBundle = false;
    bool IsShowLog = false;

    static auto JsonFields() {
        using C = ClientResourceConfig;
        return std::make_tuple(CONFIG_FIELD(C, IsLoadAssetBundle), CONFIG_FIELD(C, IsEditorLoadAssetBundle),
                               CONFIG_FIELD(C, IsShowLog));
    }
};
