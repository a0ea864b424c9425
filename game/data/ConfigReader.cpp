/*
 * Turns a packed config file into records and puts them into fields known only at run time.
 * ReadResource delivers the bytes, ReadPacked unpacks them and asks the caller's rule for each
 * record type, and ReadConfig builds one record from its JSON text. BindField later finds a record
 * by the attribute's name and converts it to the field's type. TypeInfo carries the type-erased
 * constructor, reader and upcasts that connect these steps. A failure of a single config or field
 * is logged and does not stop the others.
 */
#include "game/data/ConfigReader.h"

#include <sstream>
#include <stdexcept>

#include "engine/JsonRecord.h"
#include "game/assets/loaders/RTextAssetLoader.h"
#include "game/core/TextForm.h"
#include "game/data/packed/ConfigUnPacker.h"

namespace {

// The parser quotes the last bytes it read; for a config that can be a key.
std::string WithoutEcho(std::string error) {
    // Cuts from the marker to the end; an error without the marker passes unchanged.
    if (auto at = error.find("; last read:"); at != std::string::npos) error.erase(at);
    return error;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// The loaded record as the value the field holds (a shared pointer of the field's type).
std::any AsFieldValue(const std::shared_ptr<IData>& data, std::type_index fieldType) {
    // Looks up the record's dynamic type, not IData. `data` must not be null, and ReadPacked
    // stores no null records.
    const TypeInfo* type = ReflectionUtils::Find(typeid(*data));
    if (!type) throw std::runtime_error("config type is not registered");
    // Casting to void gives the address of the whole object, which can differ from that of its
    // IData part. The upcasts start from the whole object.
    std::shared_ptr<void> mostDerived = std::dynamic_pointer_cast<void>(data);
    // Upcasts is keyed by the base type, but the field's type is a shared pointer to it, so each
    // result is compared instead of looked up.
    for (const auto& [base, upcast] : type->Upcasts) {
        std::any value = upcast(mostDerived);
        if (std::type_index(value.type()) == fieldType) return value;
    }
    throw std::runtime_error(TextForm::Join("Unable to cast object of type '", type->FullName, "' to the field's type."));
}

}  // namespace

void ConfigReader::ReadResource(const std::string& resourcePath, BytesCallback done) {
    // The config file is read once: its loader need not outlive the callback.
    RTextAssetLoader::LoadToMemory(
        resourcePath, false,
        [done = std::move(done)](bool isOk, const RTextAssetLoader::Stream& bytes) {
            // A null pointer tells the callback that loading failed.
            if (done) done(isOk ? bytes.get() : nullptr);
        },
        true);
}

bool ConfigReader::ReadPacked(const FileUtils::Bytes& bytes, const TypeRule& typeOf, bool keepLoaded,
                              LoadedData& loaded) {
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    auto configs = ConfigUnPacker::TryUnPackAllConfigs(&stream);
    // Nothing could be unpacked, and `loaded` is left untouched.
    if (!configs) return false;
    bool allRead = true;
    for (const auto& [name, content] : *configs) {
        // Checked before parsing, so a config that is already present costs nothing. Without
        // keepLoaded the new record replaces the old one.
        if (keepLoaded && loaded.contains(name)) continue;
        const TypeInfo* type = typeOf(name);
        // A name the rule gives no type is skipped and does not count as a failure.
        if (!type) continue;
        auto record = ReadConfig(name, content, type);
        if (!record) {
            // The remaining configs are still read, so false can come with a partly filled
            // `loaded`; the caller decides whether to keep it.
            allRead = false;
            continue;
        }
        loaded[name] = std::move(record);
    }
    return allRead;
}

std::shared_ptr<IData> ConfigReader::ReadConfig(const std::string& name, std::string_view text, const TypeInfo* type) {
    // The IData upcast is looked up first, since without it the finished record could not be
    // returned.
    auto toData = type->Upcasts.find(typeid(IData));
    if (!type->ReadJson || toData == type->Upcasts.end()) {
        LogManager::LogError("无法解析配置文件", name);
        return nullptr;
    }
    std::shared_ptr<void> record = ReflectionUtils::New(type);
    if (!record) return nullptr;
    // Must be declared before ReadJson and live until its fields are queried below, although it is
    // not passed to the call.
    engine::JsonFieldDamage damage;
    std::string error;
    bool read = false;
    try {
        read = type->ReadJson(record.get(), text, error);
    } catch (const std::exception& e) {
        // A record's own check after reading (a stored key twice) refuses the config.
        error = e.what();
    }
    if (!read) {
        LogManager::LogError("无法解析配置文件", name, " ", WithoutEcho(std::move(error)));
        return nullptr;
    }
    // Damaged fields do not refuse the config, unlike a failed read.
    if (!damage.Fields().empty())
        LogManager::LogError("配置文件", name, "的字段类型有错, 保留默认值: ", JoinNames(damage.Fields()));
    // The upcast shares ownership with `record`, so the object outlives this function through the
    // returned pointer.
    return std::any_cast<std::shared_ptr<IData>>(toData->second(record));
}

void ConfigReader::BindField(void* instance, const FieldInfo& field, const ConfigAttribute& attribute,
                             const LoadedData& loaded) {
    auto it = loaded.find(attribute.Name);
    if (it == loaded.end()) {
        // The field keeps whatever it held before the call.
        LogManager::LogError("Can't read config ", attribute.Name);
        return;
    }
    try {
        // AsFieldValue throws when no base of the record matches the field; the catch turns that
        // into a log entry, so the caller can go on to other fields.
        field.SetValue(instance, AsFieldValue(it->second, field.FieldType));
    } catch (const std::exception& e) {
        LogManager::LogError(field.Name, " json 文件有错, ", e.what());
    }
}
