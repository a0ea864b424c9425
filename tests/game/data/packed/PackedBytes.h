/*
 * Runs DataPacker into a memory stream and hands the result back as a string, beside helpers that
 * build byte strings and overwrite little-endian numbers in place.
 */
#pragma once
// Packed files as byte strings, for tests that write, damage and read them in memory.
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>

#include "game/data/packed/DataPacker.h"

inline std::string PackTables(const DataPacker::TablesData& tables) {
    std::stringstream out;
    DataPacker().PackTable(out, tables);
    return out.str();
}

inline std::string PackConfigs(const DataPacker::ConfigsData& configs) {
    std::stringstream out;
    DataPacker().PackConfig(out, configs);
    return out.str();
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Writes the low byte first, so 2 becomes 02 00 00 00. The string must already hold at + 4 bytes,
// because operator[] does not grow it.
inline void PutInt32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

inline void PutUInt16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}
