#pragma once
// The key-value preferences store: int, float and text values under text keys, kept in an
// SQLite database.
//
// A write changes the store's memory at once and every read sees it; nothing reaches the
// disk until Flush, which commits every write since the last flush in one transaction. A
// store that goes away without a flush (a crash, a killed process, a closed store) loses
// those writes and keeps everything flushed before. The engine flushes the main store when
// the application quits.
//
// Each key holds one value of one kind; reading it as another kind gives the default.
// A database file that cannot be read is renamed aside (never deleted) with a logged error,
// and a fresh store opens in its place. All operations are thread-safe.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreMode { File, Memory };

class KeyValueStore {
public:
    // The main store's file in the persistent data folder.
    static constexpr const char* FileName = "prefs.db";

    // Opens or creates the database file; never null (see the top comment for damaged files).
    static std::shared_ptr<KeyValueStore> OpenFile(const std::string& path);
    // A store that lives only as long as the object.
    static std::shared_ptr<KeyValueStore> OpenMemory();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store the game and its libraries share, opened at first use: in File mode the file
    // FileName in the persistent data folder, in Memory mode an in-memory one.
    static std::shared_ptr<KeyValueStore> Main();
    // Switches the main store's mode; the current main store is closed without a flush.
    static void SetMode(StoreMode mode);
    static StoreMode Mode();
    // Flushes the main store when one is open (the quit path).
    static void FlushMain();
    // Test-only: a fresh, empty in-memory main store.
    static void ResetForTests();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Commits the writes since the last flush in one transaction. False (with a logged
    // error) when the database refused them; they stay pending for the next flush.
    bool Flush();
    bool HasPendingWrites() const;
    // Flush calls so far, whether or not they had anything to write.
    int Flushes() const;

    // The database file; empty for an in-memory store.
    const std::string& Path() const { return _path; }

private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenResult { Ok, Damaged, Unavailable };

    explicit KeyValueStore(std::string path);
    // Opens the database and loads its entries into `loaded`.
    OpenResult Open(std::map<std::string, Value>& loaded, std::string& reason);
    // Reads the rows of an open database into `loaded`; the last SQLite code.
    static int ReadRows(sqlite3* db, std::map<std::string, Value>& loaded);
    // Reads a file that may not be written, without touching it or its folder.
    bool ReadWithoutWriting(std::string& reason);
    // After a damaged file was found: keeps it aside and opens a fresh database, or falls
    // back to memory when that fails too.
    void ReplaceDamaged(const std::string& reason);
    void FallBackToMemory();
    void Close();
    // Renames the database file and its journal files aside; the new name, or empty.
    std::string KeepAside();
    bool Commit(std::string& reason, int& code);
    void Set(const std::string& key, Value value);

    mutable std::mutex _mutex;
    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, Value> _values;
    // Unflushed writes: the keys set or deleted, and whether everything was deleted first.
    std::map<std::string, bool> _dirty;
    bool _deleteAll = false;
    int _flushes = 0;
};

}  // namespace engine
