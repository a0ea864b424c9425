#pragma once
// Which tables the game has and which row type each fills; turns one packed table file into
// rows of the table store, and runs the post-import steps once every file and config is in.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "game/core/ReflectionUtils.h"
#include "game/data/TableStore.h"
#include "game/data/packed/TableUnPacker.h"

class ConfigManager;
class TextDict;

class TableLoader {
public:
    // Table name (compared exactly) to row type.
    using TableDefines = std::map<std::string, const TypeInfo*, std::less<>>;

    static const TableDefines& s_TableDefines();
    static std::vector<std::string> AllTableNames();
    // Null, after the error "find table error", for a name that is not registered.
    static const TypeInfo* TableTemplate(std::string_view keys);

    // Loads every registered table of the file that no earlier file supplied, then marks the
    // file as dealt with on the store. A refused file adds nothing; a bad row is logged and
    // dropped, the first row of an id wins.
    static void LoadTables(TableUnPacker* tableUnPacker, LoadedTables& loadedTables);
    // Post-import over four frames: the row steps, the daily-refresh hooks, the sprite numbers
    // and the log switch of the client config.
    static engine::Routine AllTablePostImportData(LoadedTables& loadedTables);

    // The loading itself, shared with the start-up shell's loader.
    static void LoadTablesWith(const TableDefines& defines, TableUnPacker& tableUnPacker, LoadedTables& loadedTables);
    // PostImportData on every row, tables in loading order, rows by ascending id; a row step
    // that fails is logged and the walk goes on.
    static void PostImportRows(LoadedTables& loadedTables);
};

// A text-key dictionary of text rows; nothing fills it.
class TextDict {
public:
    void ReInit() { _textDict.clear(); }
    bool UnInitOrNull() const { return _textDict.empty(); }
    std::string GetString(std::string_view key) const;

private:
    std::map<std::string, int, std::less<>> _textDict;
};
