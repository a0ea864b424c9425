#pragma once
// Table stores filled straight from packed bytes, and a store registration run to its end.
#include <sstream>
#include <string>

#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/data/DataManager.h"
#include "game/data/TableLoader.h"
#include "game/frame/CommonManager.h"
#include "tests/game/data/packed/PackedBytes.h"

// The tables of any store, the service hub's among them.
inline LoadedTables& TablesOf(TableStore& store) {
    struct Open : TableStore {
        static LoadedTables TableStore::*Member() { return &Open::_loadedDatas; }
    };
    return store.*Open::Member();
}

// Loads the tables as one packed file into the store, through the game's registry.
inline void LoadTables(TableStore& store, const DataPacker::TablesData& tables) {
    std::istringstream bytes(PackTables(tables));
    TableUnPacker unPacker(bytes);
    TableLoader::LoadTables(&unPacker, TablesOf(store));
}

// The service hub's store, which the game's code reaches through the locator.
inline DataManager& HubData() { return *CommonManager::Instance()->DataManager(); }

// The game's store with its tables open to the test.
class TestDataManager : public DataManager {
public:
    LoadedTables& Tables() { return _loadedDatas; }
    void Load(const DataPacker::TablesData& tables) { LoadTables(*this, tables); }
};

struct RoutineHost : engine::Script {};

// Steps frames until the routine ends; false when it is still running after the frames.
inline bool RunToEnd(engine::Routine routine, int frames = 40) {
    auto* host = engine::SceneObject::Create("host")->AddComponent<RoutineHost>();
    engine::RoutineHandle handle = host->StartRoutine(std::move(routine));
    for (int i = 0; i < frames && handle.IsRunning(); ++i) engine::Runtime::Get().Step(0.02f);
    return !handle.IsRunning();
}
