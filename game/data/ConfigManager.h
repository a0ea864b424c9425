#pragma once
// The game's named JSON configs: every config of the packed config file (and of a downloaded
// update config file, which wins by name) read into a record chosen by its name, kept by name,
// and the well-known ones bound to the typed fields below.
//
// The typed fields are never null: a config that is missing or fails to parse leaves its field
// at a record of defaults (and is logged). The lookups by type and by name answer null for a
// config that was not loaded; their callers check.
#include <memory>
#include <string>
#include <string_view>

#include "game/core/ReflectionUtils.h"
#include "game/core/TwoWayDictionary.h"
#include "game/data/ConfigReader.h"
#include "game/data/Configs.h"
#include "game/data/UIConfigs.h"

class ConfigManager {
public:
    using ConfigAttribute = ::ConfigAttribute;
    using ConfigDefines = TwoWayDictionary<std::string, const TypeInfo*>;

    // Config name to record type, for the names the game knows.
    static const ConfigDefines s_ConfigDefines;

    // Null until a config of that name was read and bound; a missing config leaves it null.
    std::shared_ptr<::ChannelConfig> ChannelConfig;
    std::shared_ptr<::ClientConfig> ClientConfig;
    std::shared_ptr<::ClientGameConfig> ClientGameConfig;
    std::shared_ptr<::GameConstantsConfig> GameConstantsConfig;
    std::shared_ptr<::UIConfig> UIConfig;
    std::shared_ptr<::UIDynamicEffectConfig> UIDynamicEffectConfig;
    std::shared_ptr<::UIEffectConfig> UIEffectConfig;

    ConfigManager();

    // Reads the update config file, when there is one, and then the packed config file of the
    // app's resources, and binds the typed fields. A damaged update file is refused as a whole.
    // The packed file's reading and the binding run when its bytes arrive: before returning
    // from the built-in resources, in a later frame from a bundle.
    void ReInit();

    // The loaded config of the name registered for the type; null when the type has no name or
    // its config was not loaded.
    std::shared_ptr<IData> GetConfig(const TypeInfo* type) const;

    template <class T>
    std::shared_ptr<T> GetConfig() const {
        return std::dynamic_pointer_cast<T>(GetConfig(ReflectionUtils::TypeOf<T>()));
    }

    // The loaded config of that name as T; null (logged) when none was loaded, null when it was
    // read as another type.
    template <class T>
    std::shared_ptr<T> GetConfig(std::string_view name) const {
        auto it = _loadedData.find(name);
        if (it == _loadedData.end()) {
            LogManager::LogError("Can't read config ", name);
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(it->second);
    }

    // The record type of a config name: registered, else stage map for "FuBen..." names, else
    // scene config.
    static const TypeInfo* ConfigTypeOf(const std::string& name);

private:
    void Bind();

    ConfigReader::LoadedData _loadedData;
    // Replaced by each ReInit: a packed file that arrives after the manager is gone, or after a
    // newer ReInit, is dropped.
    std::shared_ptr<int> _readToken;
};
