#pragma once
// Reader of a packed config file: (config name, JSON text) pairs in file order. Lengths and the
// pair count are checked against the file before they are used or allocated.
//
// UnpackHead, UnPackSingleConfig and UnPackAllConfigs throw PackedDataException on a file that must
// not be used; their callers catch it before it reaches the frame loop. TryUnPackAllConfigs is the
// entry point that catches and logs.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/data/packed/DataPacker.h"

class ConfigUnPacker {
public:
    // Keeps the seekable stream, which the caller owns and keeps alive; reads nothing yet.
    explicit ConfigUnPacker(std::istream& stream);

    void UnpackHead();
    // False, with both texts empty, once every pair is read. A pair whose read fails still counts,
    // so no pair is handed out twice.
    bool UnPackSingleConfig(std::string& configName, std::string& configContent);

    // Every pair in file order; nullopt for a null stream. A name given twice fails the call.
    static std::optional<DataPacker::ConfigsData> UnPackAllConfigs(std::istream* stream);
    // The same without throwing: a refused file logs an error and gives nullopt.
    static std::optional<DataPacker::ConfigsData> TryUnPackAllConfigs(std::istream* stream);

    int ConfigCount() const { return _configCount; }
    int UnpackedConfigCount() const { return _unpackedConfigCount; }

private:
    std::istream& _stream;
    int _configCount = 0;
    int _unpackedConfigCount = 0;
    std::vector<char> _stringBytes;
};
