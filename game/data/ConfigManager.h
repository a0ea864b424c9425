#pragma once
// SEAM: the typed configs are built in their own work (ConfigManager with its records). This
// keeps only what the table store calls, so the store's registration runs in its final order;
// it is replaced whole when that work is merged.
#include <memory>

class ClientConfig {
public:
    bool DebugLogInReleaseBuild = true;
};

class ConfigManager {
public:
    std::shared_ptr<::ClientConfig> ClientConfig;
    // Reads the config files; nothing to read until the configs land.
    void ReInit() {}
};
