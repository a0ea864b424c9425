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

    bool IsRegisterComplete() const { return _isRegisterComplete; }
    void SetRegisterComplete(bool complete) { _isRegisterComplete = complete; }
    ::TextDict& TextDict() { return _textDict; }
    ::ConfigManager& ConfigManager() { return _configManager; }

private:
    // Unpacks one file into the tables; the labels name it in the stopwatch lines.
    void OnTableFile(bool ok, const std::shared_ptr<const engine::Bytes>& bytes, const std::string& path,
                     const std::string& label);

    ::TextDict _textDict;
    ::ConfigManager _configManager;
    bool _isRegisterComplete = false;
};
