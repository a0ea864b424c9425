#pragma once
// The "client_resource" record of the start-up shell's configuration: where the resource
// manager reads assets from. Only the switches the resource manager reads are here; the
// configuration layer fills the record.
struct ClientResourceConfig {
    bool IsLoadAssetBundle = false;
    bool IsEditorLoadAssetBundle = false;
    bool IsShowLog = false;
};
