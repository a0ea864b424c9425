#pragma once
// The start-up shell's config manager: reads the shell's packed config file synchronously and
// binds its two typed configs. Like the game's, its typed fields are never null (a missing or
// damaged config leaves defaults) and its lookups answer null for a config not loaded.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/ReflectionUtils.h"
#include "game/core/TwoWayDictionary.h"
#include "game/data/ConfigReader.h"
#include "game/data/shell/ShellConfigs.h"

namespace shell {

class ConfigManager {
public:
    using ConfigAttribute = ::ConfigAttribute;
    using ConfigDefines = TwoWayDictionary<std::string, const TypeInfo*>;

    static const ConfigDefines s_ConfigDefines;

    // Null until read and bound; a missing config leaves it null.
    std::shared_ptr<shell::ClientConfig> ClientConfig;
    std::shared_ptr<::ClientResourceConfig> ClientResourceConfig;

    ConfigManager();

    // Once the configs are bound, the resource settings go to the resource manager.
    void ReInit();

    std::shared_ptr<IData> GetConfig(const TypeInfo* type) const;

    template <class T>
    std::shared_ptr<T> GetConfig() const {
        return std::dynamic_pointer_cast<T>(GetConfig(ReflectionUtils::TypeOf<T>()));
    }

    template <class T>
    std::shared_ptr<T> GetConfig(std::string_view name) const {
        auto it = _loadedData.find(name);
        if (it == _loadedData.end()) {
            LogManager::LogError("Can't read config ", name);
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(it->second);
    }

    // The record type of a config name: registered, else stage map for names holding the
    // stage-map folder, else scene config for names holding the scene folder, else none (logged).
    static const TypeInfo* ConfigTypeOf(const std::string& name);

private:
    ConfigReader::LoadedData _loadedData;
    // As the game's manager: a file that arrives after the manager or a newer ReInit is dropped.
    std::shared_ptr<int> _readToken;
};

}  // namespace shell
