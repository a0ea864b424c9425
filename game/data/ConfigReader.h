#pragma once
// What the game's and the shell's config managers share: reading a packed config file into
// records chosen by config name, and filling a manager's attributed fields from them.
//
// A config that fails to parse is logged and left out; the others of the file still load. A
// field whose value has the wrong kind keeps its default and is named in an error line. Parse
// errors are logged without the parser's echo of the text, which may hold a secret.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/FileUtils.h"
#include "game/core/ReflectionUtils.h"
#include "game/data/JsonData.h"

// The attribute of a config manager's field: the config name that fills it.
class ConfigAttribute : public Attribute {
public:
    explicit ConfigAttribute(std::string name) : Name(std::move(name)) {}
    std::string Name;
};

class ConfigReader {
public:
    using LoadedData = std::map<std::string, std::shared_ptr<IData>, std::less<>>;
    // The record type of a config name; null to skip the config.
    using TypeRule = std::function<const TypeInfo*(const std::string& name)>;

    // Registers T for reading by type value, with its JSON reader and the casts the binding
    // needs: to IData for the loaded map, and to T itself for a field of T.
    template <class T>
    static void RegisterConfigType(std::string fullName) {
        ReflectionUtils::Register<T>(std::move(fullName)).Constructor().template Base<T>().template Base<JsonData>()
            .template Base<IData>().JsonRecord();
    }

    // Receives a packed file's bytes; null when it could not be read.
    using BytesCallback = std::function<void(const FileUtils::Bytes* bytes)>;
    // A packed file of the app's resources, by resource path with extension, through the text
    // asset loader: `done` runs exactly once, before returning for built-in resources and in a
    // later frame for a bundle.
    static void ReadResource(const std::string& resourcePath, BytesCallback done);

    // Reads every (name, JSON text) pair of a packed config file into `loaded`. With
    // `keepLoaded` a name already in `loaded` is passed over. False when the file is refused or
    // a config in it fails to parse (what parsed is in `loaded` all the same).
    static bool ReadPacked(const FileUtils::Bytes& bytes, const TypeRule& typeOf, bool keepLoaded, LoadedData& loaded);

    // One config's text as a record of the type; null (logged) when it does not parse.
    static std::shared_ptr<IData> ReadConfig(const std::string& name, std::string_view text, const TypeInfo* type);

    // Stores each loaded config in the instance's field that names it; a missing config is
    // logged and its field keeps its value.
    template <class M>
    static void Bind(M* manager, const LoadedData& loaded) {
        try {
            ReflectionUtils::ProcessMemberWithCustomAttribute<ConfigAttribute, FieldInfo>(
                manager,
                [&](M* instance, const FieldInfo& field, const ConfigAttribute& attribute) {
                    BindField(instance, field, attribute, loaded);
                },
                true);
        } catch (const std::exception& e) {
            LogManager::LogException(e.what());
        }
    }

private:
    static void BindField(void* instance, const FieldInfo& field, const ConfigAttribute& attribute,
                          const LoadedData& loaded);
};
