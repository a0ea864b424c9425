#pragma once
// The game's table store: loads the packed table files once at start-up (the update file
// first, then the shipped public, client and language files; the first file that holds a table
// supplies all of it), owns the config manager and the text dictionary, and answers the table
// lookups.
#include <functional>
#include <iosfwd>
#include <string>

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
    void OnTableFile(bool ok, std::istream* stream, const std::string& path);

    ::TextDict _textDict;
    ::ConfigManager _configManager;
    bool _isRegisterComplete = false;
};

// SEAM: the service hub's mediator. Until the hub lands, the store registers itself here when
// it is made, and the time services are handed in by whoever owns them.
class ManagerMediator {
public:
    static ::DataManager* DataManager() { return s_DataManager; }
    static ::TextDict* TextDict() { return s_DataManager ? &s_DataManager->TextDict() : nullptr; }
    static ::DailyRefreshTimeManager* DailyRefreshTimeManager() { return s_DailyRefreshTimeManager; }
    static ::CentreServerDailyRefreshTimeManager* CentreServerDailyRefreshTimeManager() {
        return s_CentreServerDailyRefreshTimeManager;
    }
    static void SetDailyRefreshTimeManagers(::DailyRefreshTimeManager* daily,
                                            ::CentreServerDailyRefreshTimeManager* centreServer) {
        s_DailyRefreshTimeManager = daily;
        s_CentreServerDailyRefreshTimeManager = centreServer;
    }

private:
    friend class ::DataManager;
    static inline ::DataManager* s_DataManager = nullptr;
    static inline ::DailyRefreshTimeManager* s_DailyRefreshTimeManager = nullptr;
    static inline ::CentreServerDailyRefreshTimeManager* s_CentreServerDailyRefreshTimeManager = nullptr;
};
