#pragma once
// The game's table store: loads the packed table files once at start-up (the update file
// first, then the shipped public, client and language files; the first file that holds a table
// supplies all of it), owns the config manager and the text dictionary, and answers the table
// lookups.
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Routine.h"
#include "game/data/ConfigManager.h"
#include "game/data/TableLoader.h"
#include "game/data/TableStore.h"

class DailyRefreshTimeManager;
class CentreServerDailyRefreshTimeManager;

class DataManager : public TableStore {
public:
    DataManager();
    ~DataManager() override;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Loads every file, then the configs, then runs the post-import steps; ends when all is in.
    engine::Routine RegisterAsync();

    // The first store made, or the one whose registration ran last: the hub's in the game.
    // ManagerMediator reads it.
    static DataManager* Current() { return s_Current; }

    bool IsRegisterComplete() const { return _isRegisterComplete; }
    void SetRegisterComplete(bool complete) { _isRegisterComplete = complete; }
    ::TextDict& TextDict() { return _textDict; }
    ::ConfigManager& ConfigManager() { return _configManager; }

private:
    // Unpacks one file into the tables; the labels name it in the stopwatch lines.
    void OnTableFile(bool ok, const std::shared_ptr<const engine::Bytes>& bytes, const std::string& path);

    ::TextDict _textDict;
    ::ConfigManager _configManager;
    bool _isRegisterComplete = false;
    static inline DataManager* s_Current = nullptr;
};
