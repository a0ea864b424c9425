#pragma once
// Settings kept as an asset of their own and read by path: "<path>.asset", a JSON object of
// the record's fields (engine/JsonRecord.h rules; missing keys keep their defaults). A type
// derives as `class BeamSettings : public SettingsAsset<BeamSettings>` with its JsonFields, and
// Resources::Load<BeamSettings>(path) shares one copy per path like every asset.
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"

namespace engine {

template <class T>
class SettingsAsset : public Asset {
public:
    static std::shared_ptr<T> Read(const AssetFiles& files, const std::string& path) {
        const std::string file = path + ".asset";
        std::optional<Bytes> bytes = files.Read(file);
        if (!bytes) return nullptr;
        auto settings = std::make_shared<T>();
        settings->SetName(AssetNameOf(path));
        std::string error;
        if (!JsonRecord::TryFromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                     *settings, error)) {
            Log::Error("Settings " + file + " in " + files.Describe() + ": " + error);
            return nullptr;
        }
        return settings;
    }
};

}  // namespace engine
