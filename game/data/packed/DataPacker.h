#pragma once
// Writer of the packed table and config files, and the byte routines both file kinds share.
// Integers are little-endian; a string is an int32 UTF-8 byte count followed by the bytes.
// Only the data build writes packed files; the game only reads them.
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// What a packed file reader or writer throws: a file that must not be used.
class PackedDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataPacker {
public:
    using Row = std::vector<std::string>;
    using Rows = std::vector<Row>;
    // Named tables and configs, written in the order given.
    using TablesData = std::vector<std::pair<std::string, Rows>>;
    using ConfigsData = std::vector<std::pair<std::string, std::string>>;
    using IndexRows = std::vector<std::vector<std::uint16_t>>;

    struct Common {
        // Room the writer reserves for its pool; one more than the pool may hold.
        static constexpr int MaxStringCacheSize = 65536;

        static void PackUInt16(std::ostream& stream, std::uint16_t value);
        static void PackInt32(std::ostream& stream, std::int32_t value);
        // Both throw PackedDataException when the stream ends first.
        static std::uint16_t UnpackUInt16(std::istream& stream);
        static std::int32_t UnpackInt32(std::istream& stream);
        // Returns the byte count written.
        static int PackString(std::ostream& stream, std::string_view value);
        // Reads through the caller's scratch buffer; a negative count, a count beyond the buffer or
        // a short read throws PackedDataException before anything is read into the buffer.
        static std::string UnpackString(std::istream& stream, std::vector<char>& stringBytes);
        // Head helpers of the readers. SeekStart measures the stream and leaves it at offset 0;
        // UnpackStringBytes reads the longest string size and allocates a scratch buffer of it.
        // Both throw PackedDataException: a stream that cannot seek, a size the file cannot hold.
        static std::int64_t SeekStart(std::istream& stream);
        static std::vector<char> UnpackStringBytes(std::istream& stream, std::int64_t fileSize);
        // The bytes as UTF-8 text: each ill-formed sequence becomes U+FFFD.
        static std::string UTF8(std::string_view bytes);
    };

    // Writes one packed table file to a seekable stream. Throws PackedDataException: "Too many string
    // in those tables" and the other limits before anything is written, an uneven row while writing
    // (the stream then holds an incomplete file). Rows whose first cells repeat log a warning.
    void PackTable(std::ostream& stream, const TablesData& tablesData);
    // Writes one packed config file to a seekable stream.
    void PackConfig(std::ostream& stream, const ConfigsData& configsData);
    void Dispose();

private:
    std::uint16_t AddStringToCache(const std::string& text);
    void PackDataToStream(std::ostream& stream);
    void PackStringCounted(std::ostream& stream, std::string_view value);
    static void WarnRepeatedIds(const std::string& tableName, const Rows& rows);
    static void FinishFile(std::ostream& stream, std::int32_t longestString);

    std::vector<std::string> _stringCache;
    std::unordered_map<std::string, std::uint16_t> _stringArrayIndex;
    std::vector<std::pair<std::string, IndexRows>> _stringIndexTables;
    int _maxStringCacheBytesSize = 0;
};
