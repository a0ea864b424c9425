/*
 * Declares the two records the shell's config manager fills from its packed file, with defaults
 * that hold for whatever the file leaves out. ClientConfig lives in namespace shell while
 * ClientResourceConfig is global, which is why the manager spells both with their qualifiers.
 */
#pragma once
// The start-up shell's configs: its own "client" and the resource settings "client_resource".
#include <string>
#include <tuple>

#include "engine/Vector.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"

namespace shell {

// General client settings: channel, debug switches, server addresses and input thresholds.
class ClientConfig : public JsonData {
public:
    int ChannelID = 0;
    bool IsEnableDebug = false;
    bool DebugLogInReleaseBuild = false;
    std::string DownloadServerBaseURL;
    std::string UploadServerBaseURL;
    // Has no initializer here, so its starting value is whatever Vector2's own default constructor
    // gives.
    engine::Vector2 DatumResolution;
    float MinClickInterval = 0;
    float ClickSwipeTimeSensitivity = 0;
    float ClickSwipeDistanceSensitivity = 0;

    // Lists the members to be read from the config; one left out keeps its default whatever the
    // file says.
    static auto JsonFields() {
        using C = ClientConfig;
        return std::make_tuple(CONFIG_FIELD(C, ChannelID), CONFIG_FIELD(C, IsEnableDebug),
                               CONFIG_FIELD(C, DebugLogInReleaseBuild), CONFIG_FIELD(C, DownloadServerBaseURL),
                               CONFIG_FIELD(C, UploadServerBaseURL), CONFIG_FIELD(C, DatumResolution),
                               CONFIG_FIELD(C, MinClickInterval), CONFIG_FIELD(C, ClickSwipeTimeSensitivity),
                               CONFIG_FIELD(C, ClickSwipeDistanceSensitivity));
    }
};

}  // namespace shell

// Whether assets come from asset bundles, and whether the client log is shown.
class ClientResourceConfig : public JsonData {
public:
    // All three switches start off, so without a loaded config none of these features is
    // requested.
    bool IsLoadAssetBundle = false;
    bool IsEditorLoadAssetBundle = false;
    bool IsShowLog = false;

    static auto JsonFields() {
        using C = ClientResourceConfig;
        return std::make_tuple(CONFIG_FIELD(C, IsLoadAssetBundle), CONFIG_FIELD(C, IsEditorLoadAssetBundle),
                               CONFIG_FIELD(C, IsShowLog));
    }
};
