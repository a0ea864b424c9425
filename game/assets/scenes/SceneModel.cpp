#include "game/assets/scenes/SceneModel.h"

#include "game/frame/ManagerMediator.h"

void SceneModel::SetCurrentSceneId(SceneId id) {
    _currentSceneId = id;
    ::DataManager* data = ManagerMediator::DataManager();
    Template = data ? data->GetTableData<TableTemplateScene>(static_cast<int>(id)) : nullptr;
}
