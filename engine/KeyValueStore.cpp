/*
 * Keeps int, float and string values by key in memory and saves them in an SQLite table. Opening
 * loads the rows into _values; reads are answered from that map, and changes go to the map and are
 * noted in _dirty or _deleteAll until Flush commits them in one transaction. A damaged file is
 * moved aside for a fresh one, while one that cannot be written is read if possible and then
 * replaced by a database in memory. The value methods and Flush hold _mutex, and the helpers below
 * them rely on that; g_mainMutex guards the choice of main store.
 */
#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// These numbers are stored in the kind column, so changing one would make existing files read back
// wrongly.
enum Kind { IntKind = 0, FloatKind = 1, StringKind = 2 };

// No store file is shorter than one page of the smallest size.
constexpr std::uintmax_t kMinimumFileSize = 512;

// Guards both g_main and g_mode.
std::mutex g_mainMutex;
std::shared_ptr<KeyValueStore> g_main;
StoreMode g_mode = StoreMode::File;

// Codes that say the bytes of the file are not a store we can read, as opposed to a file we
// cannot reach right now (locked, no permission, disk full).
bool IsDamage(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    // SQLITE_ERROR counts as damage because the statements are fixed: a prefs table with other
    // columns, for example, makes the SELECT fail with it.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT;
}

// The message belongs to the connection's latest error, so call this before closing the connection
// or running anything else on it.
std::string Describe(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (" + std::to_string(code) + ")";
}

// Runs a statement without parameters; `firstText` receives the first column of the first row.
int Exec(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Steps through all rows even when only the first is wanted, so the statement finishes and its
    // final code is known. SQLITE_DONE is handed back as SQLITE_OK, and callers compare with that
    // alone.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstText && firstText->empty()) {
            // SQLite owns this text only until the next step, hence the copy.
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            if (text) *firstText = reinterpret_cast<const char*>(text);
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The explicit length keeps NUL bytes inside the text, and SQLITE_TRANSIENT makes SQLite take its
// own copy, so the string need not outlive the call.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Keys and texts may hold any bytes, NUL included, so they are read by length.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The blob is fetched before its size, the order SQLite asks for. A NULL or an empty value
    // gives a null pointer and becomes an empty string.
    const void* bytes = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : _path(std::move(path)) {}

// Closing does not flush: changes still pending here are dropped, so Flush must run before the
// last owner lets go.
KeyValueStore::~KeyValueStore() { Close(); }

// Returns a store in every case; trouble with the file is logged and ends in a store that works in
// memory, with whatever values could be read.
std::shared_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::string& path) {
    std::shared_ptr<KeyValueStore> store(new KeyValueStore(path));
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // An error here is not reported at once: without the folder, the open below fails and takes
    // the Unavailable path.
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string reason;
    // A store in a folder (or a file) that may not be written is read as it is and never
    // written: opening it for writing would fail, and the damage path would start a new player.
    if (fs::is_regular_file(path, ec) &&
        (::access(path.c_str(), W_OK) != 0 || ::access((parent.empty() ? fs::path(".") : parent).c_str(), W_OK) != 0)) {
        if (store->ReadWithoutWriting(reason)) {
            Log::Error("KeyValueStore: " + path + " may not be written; it was read, and the writes of this run stay in memory");
        } else {
            Log::Error("KeyValueStore: cannot read " + path + ": " + reason + "; the values of this run stay in memory");
            // A read that broke off may have loaded some rows; they are dropped so that the run
            // does not start from half a store.
            store->_values.clear();
        }
        // This swaps only the database behind the store; the values just read stay in _values.
        store->FallBackToMemory();
        return store;
    }
    // The smallest store is one page of 512 bytes; SQLite would take a shorter file for an
    // empty one and write over it.
    if (const auto size = fs::file_size(path, ec); !ec && size > 0 && size < kMinimumFileSize) {
        store->ReplaceDamaged("the file holds " + std::to_string(size) + " bytes, too few for a store");
        return store;
    }
    switch (store->Open(store->_values, reason)) {
    case OpenResult::Ok:
        break;
    case OpenResult::Damaged:
        store->ReplaceDamaged(reason);
        break;
    case OpenResult::Unavailable:
        // A file that cannot be opened for writing (a full disk, a file that refuses writes) may
        // still be whole: the player's progress is read rather than started anew.
        const std::string openReason = reason;
        store->_values.clear();
        if (fs::is_regular_file(path, ec) && store->ReadWithoutWriting(reason)) {
            Log::Error("KeyValueStore: " + path + " cannot be opened for writing (" + openReason +
                       "); it was read, and the writes of this run stay in memory");
        } else {
            Log::Error("KeyValueStore: cannot open " + path + ": " + openReason +
                       "; the values of this run stay in memory");
            store->_values.clear();
        }
        store->FallBackToMemory();
        break;
    }
    return store;
}

std::shared_ptr<KeyValueStore> KeyValueStore::OpenMemory() {
    std::shared_ptr<KeyValueStore> store(new KeyValueStore(""));
    store->FallBackToMemory();
    return store;
}

// Opens the database at _path, or one in memory when _path is empty, and leaves it ready for
// Commit. On any failure the connection is closed again, and the result tells the caller whether
// to replace the file or leave it in place.
KeyValueStore::OpenResult KeyValueStore::Open(std::map<std::string, Value>& loaded, std::string& reason) {
    const bool memory = _path.empty();
    // SQLite usually gives a handle even when opening fails, so the failure path can still
    // describe the error and must close it. NOMUTEX means SQLite does not guard the connection
    // itself; calls on it must be serialised by the store.
    int rc = sqlite3_open_v2(memory ? ":memory:" : _path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        reason = Describe(_db, code);
        Close();
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // From here on codes may be extended ones, which is why IsDamage masks them.
    sqlite3_extended_result_codes(_db, 1);
    // Waits up to two seconds for another connection's lock before giving up with a busy code,
    // which counts as Unavailable and not as damage.
    sqlite3_busy_timeout(_db, 2000);
    if (!memory) {
        std::string journal;
        // WAL mode keeps -wal and -shm files beside the database; KeepAside has to move them along
        // with it.
        if ((rc = Exec(_db, "PRAGMA journal_mode=WAL", &journal)) != SQLITE_OK) return fail(rc);
        // A committed transaction is on the disk before the flush returns.
        if ((rc = Exec(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    }
    rc = Exec(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return fail(rc);
    std::string check;
    if ((rc = Exec(_db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    // The check can find damage and still run successfully, reporting it in its rows, so the text
    // must be compared as well as the code.
    if (check != "ok") {
        reason = "integrity check: " + check;
        Close();
        return OpenResult::Damaged;
    }

    // ReadRows ends with SQLITE_DONE when all went well, unlike Exec.
    if ((rc = ReadRows(_db, loaded)) != SQLITE_DONE) return fail(rc);

    // Both statements are prepared once, after the table is sure to exist, and Commit reuses them
    // for each key. Replacing the whole row lets a key change its kind.
    if ((rc = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                                 &_upsert, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr)) != SQLITE_OK)
        return fail(rc);
    return OpenResult::Ok;
}

// Borrows _db for a read-only connection and closes it on every path, so the caller can open the
// memory database next. True means _values holds the rows read.
bool KeyValueStore::ReadWithoutWriting(std::string& reason) {
    // Writes a killed run left in the journal cannot be replayed without writing; they stay on
    // the disk for a run that can write.
    std::error_code ec;
    if (const auto wal = fs::file_size(_path + "-wal", ec); !ec && wal > 0)
        Log::Warning("KeyValueStore: " + _path + "-wal holds writes that are read only by a run that can write");
    // Immutable: no lock, journal or shared-memory file is made beside it.
    const std::string uri = "file:" + _path + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        std::string check;
        rc = Exec(_db, "PRAGMA quick_check", &check);
        if (rc == SQLITE_OK && check != "ok") {
            reason = "integrity check: " + check;
            Close();
            return false;
        }
        // A failed check skips the read, and its code falls through to the common error exit
        // below.
        if (rc == SQLITE_OK) rc = ReadRows(_db, _values);
        if (rc == SQLITE_DONE) {
            Close();
            return true;
        }
    }
    reason = Describe(_db, rc);
    Close();
    return false;
}

// Fills the map and returns SQLITE_DONE on success or the error code; after an error part way the
// map may hold some of the rows. Entries that cannot be represented are logged and skipped without
// failing the load.
int KeyValueStore::ReadRows(sqlite3* db, std::map<std::string, Value>& loaded) {
    int rc = SQLITE_OK;
    sqlite3_stmt* select = nullptr;
    if ((rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr)) != SQLITE_OK)
        return rc;
    // Cleared only once the query has compiled, so a failed prepare leaves the map as it was.
    loaded.clear();
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        const int kind = sqlite3_column_int(select, 1);
        if (kind == IntKind) {
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // SQLite integers have 64 bits: a stored 3000000000 would change its value in the cast
            // to a 32-bit int.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                Log::Error("KeyValueStore: the entry " + key + " is out of the int range; skipped");
                continue;
            }
            loaded[key] = static_cast<int>(v);
        } else if (kind == FloatKind) {
            // SQLite keeps a NaN as NULL.
            loaded[key] = sqlite3_column_type(select, 2) == SQLITE_NULL
                              ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(sqlite3_column_double(select, 2));
        } else if (kind == StringKind) {
            loaded[key] = ColumnText(select, 2);
        } else {
            Log::Error("KeyValueStore: the entry " + key + " has the unknown kind " + std::to_string(kind) + "; skipped");
        }
    }
    sqlite3_finalize(select);
    return rc;
}

// Moves the bad file away and opens a new one at the same path, or falls back to memory if either
// step fails. It leaves _values alone, which lets Flush write them all into the new database.
void KeyValueStore::ReplaceDamaged(const std::string& reason) {
    // The connection must be closed before the rename, or it would go on using the moved file and
    // its journal.
    Close();
    std::string aside = KeepAside();
    if (aside.empty()) {
        Log::Error("KeyValueStore: " + _path + " cannot be read: " + reason +
                   "; it cannot be moved aside either, so the values of this run stay in memory");
        FallBackToMemory();
        return;
    }
    Log::Error("KeyValueStore: " + _path + " cannot be read: " + reason + "; kept aside as " + aside +
               ", a fresh store opens");
    // The rows of the new file go into a throwaway map, since loading them into _values would wipe
    // what memory holds.
    std::map<std::string, Value> none;
    std::string again;
    if (Open(none, again) != OpenResult::Ok) {
        Log::Error("KeyValueStore: a fresh " + _path + " cannot be opened: " + again +
                   "; the values of this run stay in memory");
        FallBackToMemory();
    }
}

// Clearing _path is what marks the store as one in memory: Open then uses :memory:, and Flush no
// longer tries to replace a file. _values and the pending marks are kept.
void KeyValueStore::FallBackToMemory() {
    Close();
    _path.clear();
    std::map<std::string, Value> none;
    std::string reason;
    if (Open(none, reason) != OpenResult::Ok) Log::Error("KeyValueStore: cannot open a store in memory: " + reason);
}

// May be called at any time and more than once, since finalizing a null statement does nothing.
// Statements go before the connection they belong to, and the pointers are nulled so that Commit
// can tell there is no database.
void KeyValueStore::Close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Returns the new name, or an empty string if the database file could not be moved.
std::string KeyValueStore::KeepAside() {
    std::error_code ec;
    std::string aside = _path + ".damaged";
    // Tries .damaged, then .damaged-2, .damaged-3 and so on. A leftover -wal also makes a name
    // taken, so an earlier rescued journal is not overwritten.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = _path + ".damaged-" + std::to_string(n);
    fs::rename(_path, aside, ec);
    if (ec) return {};
    // The journal files belong to the old file: a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fs::exists(_path + suffix, ec)) continue;
        fs::rename(_path + suffix, aside + suffix, ec);
        // If the journal cannot follow its file, it is deleted rather than left for the fresh
        // database.
        if (ec) fs::remove(_path + suffix, ec);
    }
    return aside;
}

// ---------------------------------------------------------------------------------------------
// The main store

std::shared_ptr<KeyValueStore> KeyValueStore::Main() {
    // Held while the store opens too, so two threads asking at once cannot open the same file
    // twice.
    std::lock_guard lock(g_mainMutex);
    if (g_main) return g_main;
    if (g_mode == StoreMode::Memory) {
        g_main = OpenMemory();
    } else if (const std::string& folder = Application::PersistentDataPath(); folder.empty()) {
        Log::Error("KeyValueStore: the persistent data folder is not set; the values of this run stay in memory");
        g_main = OpenMemory();
    } else {
        g_main = OpenFile((fs::path(folder) / FileName).string());
    }
    return g_main;
}

// Forgets the current store, even when the mode stays the same; the next Main call opens one.
// Callers still holding the old pointer keep using the old store.
void KeyValueStore::SetMode(StoreMode mode) {
    std::lock_guard lock(g_mainMutex);
    g_mode = mode;
    g_main.reset();
}

StoreMode KeyValueStore::Mode() {
    std::lock_guard lock(g_mainMutex);
    return g_mode;
}

void KeyValueStore::FlushMain() {
    // The pointer is copied under the lock and flushed after it is released: a slow disk does not
    // block Main, and the copy keeps the store alive if SetMode drops it meanwhile.
    std::shared_ptr<KeyValueStore> main;
    {
        std::lock_guard lock(g_mainMutex);
        main = g_main;
    }
    if (main) main->Flush();
}

void KeyValueStore::ResetForTests() { SetMode(StoreMode::Memory); }

// ---------------------------------------------------------------------------------------------
// Values

bool KeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.count(key) != 0;
}

// The stored type must match exactly: a key set as a float or string gives the default here, with
// no conversion. The other getters do the same.
int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    const int* v = it == _values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    const float* v = it == _values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

// Returns a copy, so the text stays valid after the lock is released and another thread changes
// the key.
std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    const std::string* v = it == _values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) { Set(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void KeyValueStore::Set(const std::string& key, Value value) {
    std::lock_guard lock(_mutex);
    _values[key] = std::move(value);
    // True means write the value, false means delete the row. Only the last state of a key counts:
    // setting it to 1 and then 2 leads to one write of 2, and deleting it after that turns the
    // mark to false.
    _dirty[key] = true;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    // Memory mirrors the file plus the pending writes, so an absent key is absent there too.
    if (_values.erase(key) != 0) _dirty[key] = false;
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
    // Earlier marks are pointless once the table is emptied. Keys set after this call are marked
    // anew, and Commit writes them after the deletion.
    _dirty.clear();
    _deleteAll = true;
}

bool KeyValueStore::HasPendingWrites() const {
    std::lock_guard lock(_mutex);
    return _deleteAll || !_dirty.empty();
}

int KeyValueStore::Flushes() const {
    std::lock_guard lock(_mutex);
    return _flushes;
}

// Returns true when nothing is left pending. The marks are cleared only after a successful commit,
// so a failed flush can be tried again later.
bool KeyValueStore::Flush() {
    std::lock_guard lock(_mutex);
    // Counts calls, including those that find nothing to write and those that fail.
    ++_flushes;
    if (!_deleteAll && _dirty.empty()) return true;
    std::string reason;
    int code = SQLITE_OK;
    // Only damage to a real file leads to replacement; a locked file or a full disk goes to the
    // other branch, which leaves the file and the marks in place.
    if (!Commit(reason, code) && IsDamage(code) && !_path.empty()) {
        // The file went bad under us. Memory holds every value, so a fresh file gets them all.
        ReplaceDamaged(reason);
        _dirty.clear();
        // The new database is empty, so unchanged keys must be written as well. Old delete marks
        // and _deleteAll have nothing left to remove.
        for (const auto& [key, value] : _values) _dirty[key] = true;
        _deleteAll = false;
        if (!Commit(reason, code)) {
            Log::Error("KeyValueStore: flush failed: " + reason + "; the writes stay pending");
            return false;
        }
    } else if (code != SQLITE_OK) {
        Log::Error("KeyValueStore: flush failed: " + reason + "; the writes stay pending");
        return false;
    }
    _dirty.clear();
    _deleteAll = false;
    return true;
}

// Writes all pending changes or none of them. It leaves _dirty and _deleteAll to Flush, which
// clears them on success.
bool KeyValueStore::Commit(std::string& reason, int& code) {
    code = SQLITE_OK;
    if (!_db) {
        reason = "no database";
        code = SQLITE_MISUSE;
        return false;
    }
    auto failed = [&](int rc) {
        code = rc;
        // Described first, because the resets and the rollback may replace the connection's error
        // message.
        reason = Describe(_db, rc);
        sqlite3_reset(_upsert);
        sqlite3_reset(_delete);
        // Some errors make SQLite roll back by itself; a second ROLLBACK would then fail, so it
        // runs only while a transaction is open.
        if (!sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so a busy file shows here, before any row has
    // been touched.
    int rc = Exec(_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return failed(rc);
    // Must come before the loop, or it would wipe the values set since DeleteAll.
    if (_deleteAll && (rc = Exec(_db, "DELETE FROM prefs")) != SQLITE_OK) return failed(rc);
    for (const auto& [key, present] : _dirty) {
        sqlite3_stmt* stmt = present ? _upsert : _delete;
        BindText(stmt, 1, key);
        if (present) {
            // The key is sure to be there: Set fills _values along with a true mark, and DeleteKey
            // and DeleteAll take that mark back when they remove values.
            const Value& value = _values.at(key);
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 2, IntKind);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(stmt, 2, FloatKind);
                // Every float fits a double exactly, so the value survives the round trip; a NaN
                // is stored as NULL, which ReadRows turns back into NaN.
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                sqlite3_bind_int(stmt, 2, StringKind);
                BindText(stmt, 3, std::get<std::string>(value));
            }
        }
        rc = sqlite3_step(stmt);
        // Reset and cleared before the result is checked, so the shared statement is ready for the
        // next key and carries no value over from this one.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    // A failed COMMIT can leave the transaction open, so it takes the same rollback path as a
    // failed row.
    if ((rc = Exec(_db, "COMMIT")) != SQLITE_OK) return failed(rc);
    return true;
}

}  // namespace engine
