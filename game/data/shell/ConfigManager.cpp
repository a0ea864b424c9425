/*
 * Builds the table that ties config names to record types, then uses it to read, bind and look up
 * the shell's configs. ReInit drops the old data, reads the packed file, turns each entry into a
 * record of the type ConfigTypeOf picks, binds the typed fields and hands the resource settings
 * on. GetConfig walks the same table backwards, from type to name.
 */
#include "game/data/shell/ConfigManager.h"

#include "game/assets/ResourceManager.h"
#include "game/core/PathUtils.h"
#include "game/data/FuBenStageMapToolsData.h"
#include "game/data/SceneConfig.h"

namespace shell {
namespace {

// Registers the record types first, then describes the manager's two fields for reflection. The
// attribute names repeat the keys of the returned table, so a renamed config has to change in both
// places.
ConfigManager::ConfigDefines MakeConfigDefines() {
    ConfigReader::RegisterConfigType<shell::ClientConfig>("shell.ClientConfig");
    ConfigReader::RegisterConfigType<::ClientResourceConfig>("ClientResourceConfig");
    // The fallback types register with the game's manager as well; doing it here keeps the
    // shell independent of the order the two tables are built in.
    ConfigReader::RegisterConfigType<FuBenStageMapToolsData>("FuBenStageMapToolsData");
    ConfigReader::RegisterConfigType<SceneConfig>("SceneConfig");

    using M = ConfigManager;
    auto attribute = [](const char* name) {
        return std::vector<std::shared_ptr<const Attribute>>{std::make_shared<ConfigAttribute>(name)};
    };
    ReflectionUtils::Register<M>("shell.ConfigManager")
        .Constructor()
        .Field("ClientConfig", &M::ClientConfig, attribute("client"))
        .Field("ClientResourceConfig", &M::ClientResourceConfig, attribute("client_resource"));

    return {
        {"client", ReflectionUtils::TypeOf<shell::ClientConfig>()},
        {"client_resource", ReflectionUtils::TypeOf<::ClientResourceConfig>()},
    };
}

}  // namespace

// Filled during static initialization, so the registries MakeConfigDefines writes to must already
// work then, whichever source file is initialized first.
const ConfigManager::ConfigDefines ConfigManager::s_ConfigDefines = MakeConfigDefines();

ConfigManager::ConfigManager() = default;

const TypeInfo* ConfigManager::ConfigTypeOf(const std::string& name) {
    const TypeInfo* type = nullptr;
    if (s_ConfigDefines.TryGetValue(name, type)) return type;
    // A substring test, so the folder may stand anywhere in the name. The stage-map folder is
    // tried first and wins for a name that holds both.
    if (name.find(PathUtils::FuBenConfigsResourcePath()) != std::string::npos)
        return ReflectionUtils::TypeOf<FuBenStageMapToolsData>();
    if (name.find(PathUtils::SceneConfigsResourcePath()) != std::string::npos)
        return ReflectionUtils::TypeOf<SceneConfig>();
    LogManager::LogError("没有注册配置文件", name);
    return nullptr;
}

void ConfigManager::ReInit() {
    // Emptied before the read, so a failed read leaves no configs rather than those of the
    // previous call.
    _loadedData.clear();
    ClientConfig = nullptr;
    ClientResourceConfig = nullptr;

    const std::string& path = PathUtils::ShellAllConfigFileResourcePath;
    // Replacing the token releases the previous one, which expires the weak copy held by an
    // earlier read; destroying the manager does the same.
    _readToken = std::make_shared<int>(0);
    std::weak_ptr<int> token = _readToken;
    // The shell's configs are built-in resources: the reader calls back before returning.
    ConfigReader::ReadResource(path, [this, token, &path](const FileUtils::Bytes* bytes) {
        // Must come before any use of a member: with an expired token, this may point to a
        // destroyed manager.
        if (token.expired()) return;
        if (!bytes) {
            LogManager::LogError("读取解压配置文件失败:", path);
            return;
        }
        ConfigReader::ReadPacked(*bytes, ConfigTypeOf, false, _loadedData);
        ConfigReader::Bind(this, _loadedData);
        // Has to follow Bind, because the field is still null from the reset above until then.
        // After a failed read this line is not reached and the resource manager keeps what it had.
        ResourceManager::Instance()->ClientResourceConfig = ClientResourceConfig;
    });
}

std::shared_ptr<IData> ConfigManager::GetConfig(const TypeInfo* type) const {
    std::string name;
    // Only the two types in the table have a name to find. Stage-map and scene records answer null
    // here even when loaded and have to be asked for by name.
    if (!type || !s_ConfigDefines.TryGetKey(type, name)) return nullptr;
    auto it = _loadedData.find(name);
    return it == _loadedData.end() ? nullptr : it->second;
}

}  // namespace shell
