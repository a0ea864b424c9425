#include "game/assets/scenes/SceneModel.h"

#include "game/frame/ManagerMediator.h"

void SceneModel::SetCurrentSceneId(SceneId id) {
    _currentSceneId = id;
    ::DataManager* data = ManagerMediator::DataManager();
    // The invalid id is the board the boot shows, which has no row.
    Template = data && id != static_cast<SceneId>(-1) ? data->GetTableData<TableTemplateScene>(static_cast<int>(id)) : nullptr;
}
