/*
 * Rebuilds tables as grids of string pool indices. The head fills the pool and has to be read
 * before the first table; each table read then continues where the stream stands, so nothing else
 * may move the stream in between. Cells stay indices, to be looked up in the pool by whoever uses
 * the grids. A throwing read keeps the tables gathered so far, while the catching entry point
 * drops them.
 */
#include "game/data/packed/TableUnPacker.h"

#include <istream>

#include "game/frame/log/LogManager.h"

using Common = DataPacker::Common;

namespace {

// The smallest table record: an empty name, no rows, no columns.
constexpr std::int64_t kMinTableBytes = 4 + 2 + 2;
constexpr std::int64_t kMinStringBytes = 4;

}  // namespace

TableUnPacker::TableUnPacker(std::istream& stream) : _stream(stream) {}

void TableUnPacker::UnpackAll() {
    UnpackHead();
    // UnpackTable advances the counter, so this loop must not do it again.
    while (_unpackedTableCount < _tableCount) {
        std::string name;
        DataPacker::IndexRows rows = UnpackTable(name);
        _tableNames.push_back(std::move(name));
        _tableContents.push_back(std::move(rows));
    }
}

void TableUnPacker::UnpackHead() {
    Clear();
    _fileSize = Common::SeekStart(_stream);
    _stringBytes = Common::UnpackStringBytes(_stream, _fileSize);
    _tableCount = Common::UnpackUInt16(_stream);
    if (_tableCount == 0) throw PackedDataException(TextForm::Join("表格数为", _tableCount));
    int stringCount = Common::UnpackUInt16(_stream);
    if (stringCount == 0) throw PackedDataException(TextForm::Join("stringCacheCount为 ", stringCount));
    // In a file of 20 bytes, 12 follow the 8 read so far, which allows at most 3 strings.
    if (stringCount * kMinStringBytes > BytesLeft())
        throw PackedDataException(
            TextForm::Join("A pool of ", stringCount, " strings does not fit in a file of ", _fileSize, " bytes"));
    _stringCache.reserve(static_cast<std::size_t>(stringCount));
    for (int i = 0; i < stringCount; ++i) _stringCache.push_back(Common::UnpackString(_stream, _stringBytes));
    // This can be tested only now, because the length of the pool is unknown until it is read.
    // With 20 bytes left, 2 tables pass and 3 are refused.
    if (_tableCount * kMinTableBytes > BytesLeft())
        throw PackedDataException(TextForm::Join(_tableCount, " tables do not fit in the ", BytesLeft(),
                                                 " bytes after the string pool"));
}

DataPacker::IndexRows TableUnPacker::UnpackTable(std::string& tableName) {
    if (_unpackedTableCount >= _tableCount)
        throw PackedDataException(TextForm::Join("All ", _tableCount, " tables are already read"));
    tableName = Common::UnpackString(_stream, _stringBytes);
    int rowCount = Common::UnpackUInt16(_stream);
    int columnCount = Common::UnpackUInt16(_stream);
    // Counted before the cells are read, so a table refused below is still used up.
    ++_unpackedTableCount;
    // Without columns the grid takes no bytes, so the size check below would let through thousands
    // of empty rows backed by no data.
    if (rowCount > 0 && columnCount == 0)
        throw PackedDataException(TextForm::Join("表格 ", tableName, "列数为", columnCount));

    // Widened before multiplying: 65535 x 65535 x 2 is 8589672450, far beyond an int.
    std::int64_t cellBytes = std::int64_t{rowCount} * columnCount * 2;
    if (cellBytes > BytesLeft())
        throw PackedDataException(TextForm::Join("Table ", tableName, " has ", rowCount, " x ", columnCount,
                                                 " cells, more than the ", BytesLeft(), " bytes left in the file"));
    std::vector<unsigned char> bytes(static_cast<std::size_t>(cellBytes));
    if (!_stream.read(reinterpret_cast<char*>(bytes.data()), cellBytes))
        throw PackedDataException("Unexpected end of data");

    DataPacker::IndexRows rows(static_cast<std::size_t>(rowCount));
    // Runs on across the rows, as the grid is stored row by row: in a table of 3 columns, row 1
    // starts at byte 6.
    const unsigned char* cell = bytes.data();
    for (int r = 0; r < rowCount; ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        row.resize(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c, cell += 2) {
            auto index = static_cast<std::uint16_t>(cell[0] | cell[1] << 8);
            // A pool of 3 strings accepts 0 to 2; an index equal to the size is already outside.
            if (index >= _stringCache.size())
                throw PackedDataException(TextForm::Join("In table ", tableName, ", row ", r, " column ", c,
                                                         " refers to string ", index, " of a pool of ",
                                                         _stringCache.size()));
            row[static_cast<std::size_t>(c)] = index;
        }
    }
    return rows;
}

bool TableUnPacker::TryUnpackAll() {
    try {
        UnpackAll();
        return true;
    } catch (const std::exception& e) {
        LogManager::LogError("Packed table file refused: ", e);
        Clear();
        return false;
    }
}

void TableUnPacker::Clear() {
    // The file size is left alone, since UnpackHead measures it again before BytesLeft uses it.
    _tableCount = 0;
    _stringCache.clear();
    _tableNames.clear();
    _tableContents.clear();
    _unpackedTableCount = 0;
    _stringBytes.clear();
}

std::int64_t TableUnPacker::BytesLeft() {
    std::int64_t position = _stream.tellg();
    // A failed stream reports -1; taking that as nothing left makes the size checks refuse any
    // claim above zero.
    return position < 0 ? 0 : _fileSize - position;
}
