/*
 * Holds the state through which the switch commands and the loading screen work together: the
 * commands write it as a switch moves on, and the screen reads it to draw progress.
 */
#pragma once
// What the scene context knows: the current scene and its row, the scenes left by forward
// switches (with the screens they had open), the running load and its flags.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/IModelSingleton.h"
#include "game/frame/time/TaskQueue.h"

class SceneModel : public Singleton<SceneModel>, public IModelSingleton {
public:
    // A snapshot of one scene left by a forward switch, used to bring its screens back on a
    // return.
    struct OpenedSceneData {
        ::SceneId SceneId = static_cast<::SceneId>(-1);
        std::vector<UIDefine::Name> FullScreenUINames;
        std::map<UIDefine::Name, std::vector<UIDefine::Name>> PopupUINames;

        static void SetValue(OpenedSceneData& data, ::SceneId sceneId, const std::vector<UIDefine::Name>& fullScreenUINames,
                             const std::map<UIDefine::Name, std::vector<UIDefine::Name>>& popupUINames) {
            data.SceneId = sceneId;
            data.FullScreenUINames = fullScreenUINames;
            data.PopupUINames = popupUINames;
        }
        // Adds to what the caller passes in: full-screen names are appended, while a popup list
        // replaces any list already under the same name.
        void GetValue(std::vector<UIDefine::Name>& fullScreenUINames,
                      std::map<UIDefine::Name, std::vector<UIDefine::Name>>& popupUINames) const {
            fullScreenUINames.insert(fullScreenUINames.end(), FullScreenUINames.begin(), FullScreenUINames.end());
            for (const auto& [name, list] : PopupUINames) popupUINames[name] = list;
        }
    };

    std::vector<OpenedSceneData> OpenedScenes;
    std::map<std::string, bool> PreloadedPrefabPools;
    bool IsChangeScene = false;
    // Belongs to the current id and is null when that id has no row, so change the id only through
    // SetCurrentSceneId.
    TableTemplateScene* Template = nullptr;
    // Set only while a load runs; null tells the loading screen there is no progress to follow.
    std::shared_ptr<TaskQueue> LoadSceneTaskQueue;
    bool IsPreloadSceneComplete = false;
    bool IsPreloadOtherComplete = false;
    // True when the switch was requested with no valid current scene; the loading screen is then
    // not opened.
    bool IsFirstEnterScene = false;
    float NextLoadingCloseDelayTime = 0;
    // Lets the next loading screen go on from the stored progress instead of 0.
    bool NextIsNotResetScrollValue = false;

    SceneId CurrentSceneId() const { return _currentSceneId; }
    // Also takes the scene table's row of the id (null when there is none).
    void SetCurrentSceneId(SceneId id);
    // Gives -1 without a row, so callers need a default case.
    SceneType CurrentSceneType() const { return Template ? Template->SceneType : static_cast<SceneType>(-1); }
    bool IsPreloadComplete() const { return IsPreloadSceneComplete && IsPreloadOtherComplete; }
    void UsePreloadedPrefabPool(const std::string& name) { PreloadedPrefabPools[name] = true; }

    void Init() override { _currentSceneId = static_cast<SceneId>(-1); }
    void Clear() override {}
    void OnLoadData() override {}
    void OnHumanLoginBefore() override {}
    void OnHumanLogin() override {}
    void OnHumanLoginAfter() override {}
    void AfterEnterHallScene() override {}
    void Tick(float) override {}

private:
    friend class Singleton<SceneModel>;
    SceneModel() = default;
    SceneId _currentSceneId = static_cast<SceneId>(-1);
};
