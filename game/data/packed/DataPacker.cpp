/*
 * Encodes tables and configs into the packed format and decodes its basic values. Table cells go
 * through one string pool shared by all tables: a text gets an index when first met, and the grids
 * are written as two-byte indices. Both file kinds begin with a zero that is replaced at the end
 * by the longest string size, known only once the strings are written, so the output must be
 * seekable. The pool outlives a pack call and is dropped when the next one starts.
 */
#include "game/data/packed/DataPacker.h"

#include <istream>
#include <limits>
#include <ostream>
#include <unordered_set>

#include "game/frame/log/LogManager.h"

namespace {

// Counts are stored in two bytes, so 65535 is the largest that can be written; pool indices then
// end at 65534.
constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at i; 0 when it is ill-formed, with `skip` set to its
// maximal ill-formed part, which decodes to one replacement character.
std::size_t WellFormedAt(std::string_view b, std::size_t i, std::size_t& skip) {
    auto c = static_cast<unsigned char>(b[i]);
    if (c < 0x80) return 1;
    // Number of continuation bytes. It stays 0 for bytes that cannot lead a sequence (0x80 to
    // 0xC1, 0xF5 to 0xFF), which then end below with a skip of 1.
    std::size_t need = 0;
    // Bounds of the first continuation byte. They are narrowed after E0 and F0 to refuse overlong
    // forms, after ED to refuse surrogates and after F4 to refuse values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) need = 1;
    else if (c == 0xE0) need = 2, lo = 0xA0;
    else if (c == 0xED) need = 2, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) need = 2;
    else if (c == 0xF0) need = 3, lo = 0x90;
    else if (c == 0xF4) need = 3, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) need = 3;
    std::size_t j = i + 1;
    for (std::size_t got = 0; got < need; ++got, ++j) {
        if (j >= b.size()) break;
        auto d = static_cast<unsigned char>(b[j]);
        // The offending byte stays outside the skipped part, since it may start a sequence of its
        // own.
        if (d < lo || d > hi) break;
        lo = 0x80, hi = 0xBF;
    }
    if (need > 0 && j - i == need + 1) return need + 1;
    // For E2 82 41, j stops at the 41, so skip is 2 and the 41 is then read as a letter.
    skip = j - i;
    return 0;
}

}  // namespace

void DataPacker::Common::PackUInt16(std::ostream& stream, std::uint16_t value) {
    // Shifting fixes the order whatever the host uses: 0x1234 is written as 34 12.
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    stream.write(bytes, 2);
}

void DataPacker::Common::PackInt32(std::ostream& stream, std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
    stream.write(bytes, 4);
}

std::uint16_t DataPacker::Common::UnpackUInt16(std::istream& stream) {
    unsigned char bytes[2];
    if (!stream.read(reinterpret_cast<char*>(bytes), 2)) throw PackedDataException("Unexpected end of data");
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::int32_t DataPacker::Common::UnpackInt32(std::istream& stream) {
    unsigned char bytes[4];
    if (!stream.read(reinterpret_cast<char*>(bytes), 4)) throw PackedDataException("Unexpected end of data");
    // Each byte is widened to unsigned first; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    auto u = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(u);
}

int DataPacker::Common::PackString(std::ostream& stream, std::string_view value) {
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw PackedDataException(TextForm::Join("String of ", value.size(), " bytes is too long to pack"));
    auto count = static_cast<std::int32_t>(value.size());
    PackInt32(stream, count);
    stream.write(value.data(), count);
    return count;
}

std::string DataPacker::Common::UnpackString(std::istream& stream, std::vector<char>& stringBytes) {
    std::int32_t count = UnpackInt32(stream);
    if (count < 0) throw PackedDataException(TextForm::Join("String length ", count, " is negative"));
    // The buffer has the longest size named in the file head, so a string beyond it contradicts
    // its own file. Negative counts must be gone by now, as the cast would make them huge.
    if (static_cast<std::size_t>(count) > stringBytes.size())
        throw PackedDataException(
            TextForm::Join("String of ", count, " bytes is longer than the longest string size ", stringBytes.size()));
    if (!stream.read(stringBytes.data(), count)) throw PackedDataException("Unexpected end of data");
    // The result can be longer than count: one bad byte becomes a replacement of three.
    return UTF8(std::string_view(stringBytes.data(), static_cast<std::size_t>(count)));
}

std::int64_t DataPacker::Common::SeekStart(std::istream& stream) {
    // A stream that already hit its end or failed would refuse to seek until its state is cleared.
    stream.clear();
    stream.seekg(0, std::ios::end);
    std::int64_t size = stream.tellg();
    stream.seekg(0);
    if (size < 0 || !stream) throw PackedDataException("The packed file cannot be read");
    return size;
}

std::vector<char> DataPacker::Common::UnpackStringBytes(std::istream& stream, std::int64_t fileSize) {
    std::int32_t longest = UnpackInt32(stream);
    // Bounding the size by the file also bounds the buffer allocated from it.
    if (longest < 0 || longest > fileSize)
        throw PackedDataException(
            TextForm::Join("Longest string size ", longest, " does not fit in a file of ", fileSize, " bytes"));
    return std::vector<char>(static_cast<std::size_t>(longest));
}

std::string DataPacker::Common::UTF8(std::string_view bytes) {
    std::size_t i = 0, skip = 0;
    // Finds the well-formed prefix first, so text without errors is returned as one plain copy.
    while (i < bytes.size()) {
        std::size_t len = WellFormedAt(bytes, i, skip);
        if (len == 0) break;
        i += len;
    }
    if (i == bytes.size()) return std::string(bytes);
    std::string text(bytes.substr(0, i));
    // For 41 FF 42 the prefix is the 41; the loop adds the replacement, then the 42, giving five
    // bytes.
    while (i < bytes.size()) {
        if (std::size_t len = WellFormedAt(bytes, i, skip)) {
            text.append(bytes.substr(i, len));
            i += len;
        } else {
            text.append(kReplacement);
            i += skip;
        }
    }
    return text;
}

void DataPacker::PackTable(std::ostream& stream, const TablesData& tablesData) {
    // Indices and the longest size must start from zero, or strings of an earlier call would end
    // up in this file.
    Dispose();
    _stringCache.reserve(Common::MaxStringCacheSize);
    _stringArrayIndex.reserve(Common::MaxStringCacheSize);
    _stringIndexTables.reserve(tablesData.size());

    // The views point into tablesData, which outlives this set.
    std::unordered_set<std::string_view> names;
    for (const auto& [name, rows] : tablesData) {
        if (!names.insert(name).second) throw PackedDataException(TextForm::Join("Table ", name, " is given twice"));
        if (rows.size() > kMaxCount)
            throw PackedDataException(TextForm::Join("Table ", name, " has ", rows.size(), " rows, more than ", kMaxCount));
        // Measuring the first row is enough here, because PackDataToStream refuses a table whose
        // other rows differ from it in length.
        if (!rows.empty() && rows[0].size() > kMaxCount)
            throw PackedDataException(
                TextForm::Join("Table ", name, " has ", rows[0].size(), " columns, more than ", kMaxCount));
        IndexRows indexRows;
        indexRows.reserve(rows.size());
        for (const Row& row : rows) {
            auto& indexRow = indexRows.emplace_back();
            indexRow.reserve(row.size());
            for (const std::string& cell : row) indexRow.push_back(AddStringToCache(cell));
        }
        _stringIndexTables.emplace_back(name, std::move(indexRows));
        WarnRepeatedIds(name, rows);
    }
    if (_stringCache.size() > kMaxCount) throw PackedDataException("Too many string in those tables");
    if (_stringIndexTables.size() > kMaxCount)
        throw PackedDataException(TextForm::Join("Too many tables: ", _stringIndexTables.size()));
    PackDataToStream(stream);
}

void DataPacker::PackConfig(std::ostream& stream, const ConfigsData& configsData) {
    Dispose();
    // This and the duplicate check come before the first write, so they leave the stream
    // untouched. A string too long to pack is found only midway.
    if (configsData.size() > kMaxCount) throw PackedDataException(TextForm::Join("Too many configs: ", configsData.size()));
    std::unordered_set<std::string_view> names;
    for (const auto& pair : configsData)
        if (!names.insert(pair.first).second) throw PackedDataException(TextForm::Join("Config ", pair.first, " is given twice"));

    stream.seekp(0);
    Common::PackInt32(stream, 0);
    Common::PackUInt16(stream, static_cast<std::uint16_t>(configsData.size()));
    for (const auto& [name, content] : configsData) {
        // Configs use no pool: equal contents are written out each time.
        PackStringCounted(stream, name);
        PackStringCounted(stream, content);
    }
    FinishFile(stream, _maxStringCacheBytesSize);
}

void DataPacker::Dispose() {
    _stringCache.clear();
    _stringCache.shrink_to_fit();
    _stringArrayIndex = {};
    _stringIndexTables.clear();
    _stringIndexTables.shrink_to_fit();
    _maxStringCacheBytesSize = 0;
}

// Indices past the limit wrap here, but the pool size check refuses the file before it is written.
std::uint16_t DataPacker::AddStringToCache(const std::string& text) {
    // The current pool size is the index a new text will get. Adding a, b, a returns 0, 1, 0 and
    // leaves two strings in the pool.
    auto [it, added] = _stringArrayIndex.try_emplace(text, static_cast<std::uint16_t>(_stringCache.size()));
    if (added) _stringCache.push_back(text);
    return it->second;
}

void DataPacker::PackDataToStream(std::ostream& stream) {
    stream.seekp(0);
    Common::PackInt32(stream, 0);
    Common::PackUInt16(stream, static_cast<std::uint16_t>(_stringIndexTables.size()));
    Common::PackUInt16(stream, static_cast<std::uint16_t>(_stringCache.size()));
    // The pool goes ahead of the tables so that a reader can check each cell index as it meets it.
    for (const std::string& text : _stringCache) PackStringCounted(stream, text);

    for (const auto& [name, rows] : _stringIndexTables) {
        std::size_t columns = rows.empty() ? 0 : rows[0].size();
        // The widths are compared before this table's name is written, but earlier tables are
        // already in the stream. The reported line number counts from 0.
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].size() != columns)
                throw PackedDataException(TextForm::Join("In table ", name, ", the first line has ", columns,
                                               " elements, but in line ", i, ", has ", rows[i].size(), " elements"));
        PackStringCounted(stream, name);
        Common::PackUInt16(stream, static_cast<std::uint16_t>(rows.size()));
        Common::PackUInt16(stream, static_cast<std::uint16_t>(columns));
        for (const auto& row : rows)
            for (std::uint16_t index : row) Common::PackUInt16(stream, index);
    }
    FinishFile(stream, _maxStringCacheBytesSize);
}

void DataPacker::PackStringCounted(std::ostream& stream, std::string_view value) {
    int count = Common::PackString(stream, value);
    // Pool strings and table names both count towards the maximum, since the reader passes both
    // through one buffer.
    if (count > _maxStringCacheBytesSize) _maxStringCacheBytesSize = count;
}

// The format has no id column of its own; repeated ids are legal, and the table store keeps the
// first, so the data build only hears about them.
void DataPacker::WarnRepeatedIds(const std::string& tableName, const Rows& rows) {
    std::unordered_map<std::string_view, int> counts;
    std::vector<std::string_view> order;
    for (const Row& row : rows) {
        if (row.empty()) continue;
        // Testing for exactly 2 lists an id once however often it repeats. Ids 7, 5, 5, 7 are
        // reported as 5, then 7; the separate list keeps that order, which the map would not.
        if (++counts[row[0]] == 2) order.push_back(row[0]);
    }
    for (std::string_view id : order)
        LogManager::LogWarning("Table ", tableName, " has ", counts[id], " row with id ", id);
}

void DataPacker::FinishFile(std::ostream& stream, std::int32_t longestString) {
    // The end is remembered so that the stream is left there, not just behind the patched size.
    auto end = stream.tellp();
    stream.seekp(0);
    Common::PackInt32(stream, longestString);
    stream.seekp(end);
    // Single writes are not checked; a failed stream stays failed, so an earlier error shows up
    // here.
    if (!stream) throw PackedDataException("The packed file could not be written");
}
