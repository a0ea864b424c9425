#pragma once
// Reader of a packed table file: the string pool, then per table its name and a grid of pool
// indices. Files may come from a writable folder, so every length, count and index is checked
// against the file before it is used or allocated.
//
// UnpackAll, UnpackHead and UnpackTable throw PackedDataException on a file that must not be used
// ("表格数为0", "stringCacheCount为 0", "表格 <name>列数为0", a truncated file, an index outside the
// pool, ...). Their callers catch it before it reaches the frame loop; TryUnpackAll is the entry
// point that catches, logs and leaves the reader empty.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/data/packed/DataPacker.h"

class TableUnPacker {
public:
    // Keeps the seekable stream, which the caller owns and keeps alive; reads nothing yet.
    explicit TableUnPacker(std::istream& stream);

    void UnpackAll();
    void UnpackHead();
    // Reads the next table record; the name comes back in tableName.
    DataPacker::IndexRows UnpackTable(std::string& tableName);
    // UnpackAll without throwing: a refused file logs an error and reads as no tables.
    bool TryUnpackAll();

    int TableCount() const { return _tableCount; }
    const std::vector<std::string>& StringCache() const { return _stringCache; }
    const std::vector<std::string>& TableNames() const { return _tableNames; }
    const std::vector<DataPacker::IndexRows>& TableContents() const { return _tableContents; }

private:
    void Clear();
    std::int64_t BytesLeft();

    std::istream& _stream;
    std::int64_t _fileSize = 0;
    int _tableCount = 0;
    std::vector<std::string> _stringCache;
    std::vector<std::string> _tableNames;
    std::vector<DataPacker::IndexRows> _tableContents;
    int _unpackedTableCount = 0;
    std::vector<char> _stringBytes;
};
