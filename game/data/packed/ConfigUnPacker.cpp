/*
 * Turns a packed config stream into pairs of name and content. The head has to be read first: it
 * sizes the scratch buffer and sets the pair count, and the stream position then carries from one
 * pair to the next. The static calls run that whole sequence on a local reader, so a failure part
 * way hands back no partial list.
 */
#include "game/data/packed/ConfigUnPacker.h"

#include <istream>
#include <unordered_set>

#include "game/frame/log/LogManager.h"

using Common = DataPacker::Common;

namespace {

// Head: the longest string size and the pair count; a pair is at least two empty strings.
constexpr std::int64_t kHeadBytes = 4 + 2;
constexpr std::int64_t kMinPairBytes = 4 + 4;

}  // namespace

ConfigUnPacker::ConfigUnPacker(std::istream& stream) : _stream(stream) {}

void ConfigUnPacker::UnpackHead() {
    _configCount = 0;
    _unpackedConfigCount = 0;
    std::int64_t fileSize = Common::SeekStart(_stream);
    _stringBytes = Common::UnpackStringBytes(_stream, fileSize);
    int count = Common::UnpackUInt16(_stream);
    // In a file of 20 bytes, 14 follow the head: one pair (8) fits, two (16) are refused.
    if (count * kMinPairBytes > fileSize - kHeadBytes)
        throw PackedDataException(TextForm::Join(count, " configs do not fit in a file of ", fileSize, " bytes"));
    _configCount = count;
}

bool ConfigUnPacker::UnPackSingleConfig(std::string& configName, std::string& configContent) {
    configName.clear();
    configContent.clear();
    if (_unpackedConfigCount >= _configCount) return false;
    ++_unpackedConfigCount;
    // Held locally until the content is read as well, so a failure there leaves configName empty.
    std::string name = Common::UnpackString(_stream, _stringBytes);
    configContent = Common::UnpackString(_stream, _stringBytes);
    configName = std::move(name);
    return true;
}

std::optional<DataPacker::ConfigsData> ConfigUnPacker::UnPackAllConfigs(std::istream* stream) {
    if (!stream) return std::nullopt;
    ConfigUnPacker unPacker(*stream);
    unPacker.UnpackHead();
    DataPacker::ConfigsData configs;
    std::unordered_set<std::string> names;
    std::string name, content;
    while (unPacker.UnPackSingleConfig(name, content)) {
        // The set keeps its own copy, which must be made before name is moved away below.
        if (!names.insert(name).second) throw PackedDataException(TextForm::Join("Config ", name, " occurs twice"));
        configs.emplace_back(std::move(name), std::move(content));
    }
    return configs;
}

std::optional<DataPacker::ConfigsData> ConfigUnPacker::TryUnPackAllConfigs(std::istream* stream) {
    try {
        return UnPackAllConfigs(stream);
    } catch (const std::exception& e) {
        LogManager::LogError("Packed config file refused: ", e);
        return std::nullopt;
    }
}
