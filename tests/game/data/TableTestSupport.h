#pragma once
// Table stores filled straight from packed bytes, and a store registration run to its end.
#include <sstream>
#include <string>

#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/data/DataManager.h"
#include "game/data/TableLoader.h"
#include "tests/game/data/packed/PackedBytes.h"

// The game's store with its tables open to the test.
class TestDataManager : public DataManager {
public:
    LoadedTables& Tables() { return _loadedDatas; }
    // Loads the tables as one packed file, through the game's registry.
    void Load(const DataPacker::TablesData& tables) {
        std::istringstream bytes(PackTables(tables));
        TableUnPacker unPacker(bytes);
        TableLoader::LoadTables(&unPacker, _loadedDatas);
    }
};

struct RoutineHost : engine::Script {};

// Steps frames until the routine ends; false when it is still running after the frames.
inline bool RunToEnd(engine::Routine routine, int frames = 40) {
    auto* host = engine::SceneObject::Create("host")->AddComponent<RoutineHost>();
    engine::RoutineHandle handle = host->StartRoutine(std::move(routine));
    for (int i = 0; i < frames && handle.IsRunning(); ++i) engine::Runtime::Get().Step(0.02f);
    return !handle.IsRunning();
}
