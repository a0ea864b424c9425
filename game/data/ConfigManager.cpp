/*
 * Loads the configs in two layers and binds them to the manager's fields. ReInit empties
 * everything, takes the update file if it reads without error, then fills in the names still
 * absent from the packed resource and binds. _loadedData is the shared store that the lookups and
 * the binding use. The name table decides which record type a config is read into, and building it
 * also registers the types and fields, so this happens once, during static initialization.
 */
#include "game/data/ConfigManager.h"

#include <filesystem>
#include <system_error>

#include "game/core/PathUtils.h"
#include "game/data/FuBenStageMapToolsData.h"
#include "game/data/SceneConfig.h"

namespace {

// Runs as the initializer of s_ConfigDefines. The order of static initialization across source
// files is not fixed, so static initializers elsewhere must not count on these registrations.
// FuBenStageMapToolsData and SceneConfig are registered as well but get no name in the table,
// because ConfigTypeOf chooses them by rule.
ConfigManager::ConfigDefines MakeConfigDefines() {
    ConfigReader::RegisterConfigType<GameConstantsConfig>("GameConstantsConfig");
    ConfigReader::RegisterConfigType<ChannelConfig>("ChannelConfig");
    ConfigReader::RegisterConfigType<ClientConfig>("ClientConfig");
    ConfigReader::RegisterConfigType<ClientGameConfig>("ClientGameConfig");
    ConfigReader::RegisterConfigType<UIConfig>("UIConfig");
    ConfigReader::RegisterConfigType<UIDynamicEffectConfig>("UIDynamicEffectConfig");
    ConfigReader::RegisterConfigType<UIEffectConfig>("UIEffectConfig");
    ConfigReader::RegisterConfigType<FuBenStageMapToolsData>("FuBenStageMapToolsData");
    ConfigReader::RegisterConfigType<SceneConfig>("SceneConfig");

    using M = ConfigManager;
    // Ties a field to its config name, which must match the table below. With the name missing
    // there, ConfigTypeOf would fall through to SceneConfig and the record would not fit the
    // field.
    auto attribute = [](const char* name) {
        return std::vector<std::shared_ptr<const Attribute>>{std::make_shared<ConfigAttribute>(name)};
    };
    ReflectionUtils::Register<M>("ConfigManager")
        .Constructor()
        .Field("ChannelConfig", &M::ChannelConfig, attribute("channel"))
        .Field("ClientConfig", &M::ClientConfig, attribute("client"))
        .Field("ClientGameConfig", &M::ClientGameConfig, attribute("client_game"))
        .Field("GameConstantsConfig", &M::GameConstantsConfig, attribute("game_constants"))
        .Field("UIConfig", &M::UIConfig, attribute("UIConfig"))
        .Field("UIDynamicEffectConfig", &M::UIDynamicEffectConfig, attribute("UIDynamicEffectConfig"))
        .Field("UIEffectConfig", &M::UIEffectConfig, attribute("UIEffectConfig"));

    // Names and types must both be unique here: a repeat makes TwoWayDictionary throw, which
    // during static initialization ends the program.
    return {
        {"game_constants", ReflectionUtils::TypeOf<GameConstantsConfig>()},
        {"channel", ReflectionUtils::TypeOf<ChannelConfig>()},
        {"client", ReflectionUtils::TypeOf<ClientConfig>()},
        {"client_game", ReflectionUtils::TypeOf<ClientGameConfig>()},
        {"UIConfig", ReflectionUtils::TypeOf<UIConfig>()},
        {"UIDynamicEffectConfig", ReflectionUtils::TypeOf<UIDynamicEffectConfig>()},
        {"UIEffectConfig", ReflectionUtils::TypeOf<UIEffectConfig>()},
    };
}

// The error_code form does not throw on a file system error; such errors, and directories, count
// as no file.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const ConfigManager::ConfigDefines ConfigManager::s_ConfigDefines = MakeConfigDefines();

ConfigManager::ConfigManager() = default;

const TypeInfo* ConfigManager::ConfigTypeOf(const std::string& name) {
    const TypeInfo* type = nullptr;
    // Exact names come first, then the case-sensitive prefix: "FuBen12" is a stage map, "fuben12"
    // a scene config.
    if (s_ConfigDefines.TryGetValue(name, type)) return type;
    if (name.starts_with("FuBen")) return ReflectionUtils::TypeOf<FuBenStageMapToolsData>();
    return ReflectionUtils::TypeOf<SceneConfig>();
}

void ConfigManager::ReInit() {
    // Drops only the manager's own references; a record that a caller still holds through a shared
    // pointer stays alive.
    _loadedData.clear();
    ChannelConfig = nullptr;
    ClientConfig = nullptr;
    ClientGameConfig = nullptr;
    GameConstantsConfig = nullptr;
    UIConfig = nullptr;
    UIDynamicEffectConfig = nullptr;
    UIEffectConfig = nullptr;

    const std::string& updatePath = PathUtils::UpdateConfigPath();
    if (FileExists(updatePath)) {
        // An empty optional means the read failed. An empty file still has a value and goes on to
        // ReadPacked.
        std::optional<FileUtils::Bytes> bytes;
        try {
            bytes = FileUtils::ReadAllBytes(updatePath);
        } catch (const std::filesystem::filesystem_error&) {
            // Logged below as an update that could not be read; the shipped configs stay.
        }
        ConfigReader::LoadedData update;
        if (!bytes) {
            LogManager::LogError("读取解压配置文件失败:", updatePath);
        } else if (!ConfigReader::ReadPacked(*bytes, ConfigTypeOf, false, update)) {
            // A half-read override would mix two versions of the data; the shipped one stays whole.
            LogManager::LogError("更新配置文件有错, 已忽略: ", updatePath);
        } else {
            // Reached only when every config with a known type was read, since `update` is kept
            // apart until then.
            _loadedData = std::move(update);
        }
    }

    const std::string& packedPath = PathUtils::AllConfigFileResourcePath();
    // The manager holds the only strong reference, so replacing it expires the weak tokens of
    // earlier reads. The callback must capture the weak one: a strong copy would keep the token
    // alive, and the raw `this` would be used after the manager is gone.
    _readToken = std::make_shared<int>(0);
    std::weak_ptr<int> token = _readToken;
    // keepLoaded is true here, which lets the update's records win. The result of ReadPacked is
    // ignored, because the configs that did load are still wanted.
    ConfigReader::ReadResource(packedPath, [this, token, packedPath](const FileUtils::Bytes* bytes) {
        if (token.expired()) return;
        if (bytes) ConfigReader::ReadPacked(*bytes, ConfigTypeOf, true, _loadedData);
        else LogManager::LogError("读取解压配置文件失败:", packedPath);
        // What did load still binds, so one bad file or config does not leave every field empty.
        Bind();
    });
}

void ConfigManager::Bind() { ConfigReader::Bind(this, _loadedData); }

std::shared_ptr<IData> ConfigManager::GetConfig(const TypeInfo* type) const {
    std::string name;
    // Goes from type to name, then from name to record. SceneConfig has no single name, so scene
    // configs must be fetched by name.
    if (!type || !s_ConfigDefines.TryGetKey(type, name)) return nullptr;
    auto it = _loadedData.find(name);
    return it == _loadedData.end() ? nullptr : it->second;
}
