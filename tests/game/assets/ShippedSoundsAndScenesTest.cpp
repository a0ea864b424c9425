// The shipped audio table, scene table and templates point at real content.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Resources.h"
#include "engine/Template.h"

#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/assets/scenes/DynamicSceneManager.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"

namespace {

// The tests walk the content itself, through the loaded tables and the resources folder, so a new
// row or template is covered without an edit here.
class ShippedContentTest : public SceneTest {};

TEST_F(ShippedContentTest, EveryAudioRowHasAClipOfItsKind) {
    int rows = 0;
    for (auto* row : data->GetTables<TableTemplateAudio>()) {
        ++rows;
        auto clip = RAudioClipLoader::Load(row->ResourcePath)->Asset();
        // Ends the test on a null clip, since the length checks below dereference it.
        ASSERT_NE(clip, nullptr) << row->ResourcePath;
        EXPECT_GT(clip->Length(), 0.0f);
        // The two limits leave a gap on purpose of neither kind: a clip of 3.5 s fails both as a
        // loop and as a one-shot.
        if (row->IsLoop) {
            EXPECT_GE(clip->Length(), 4.0f) << "a loop this short would be heard to repeat";
        } else {
            EXPECT_LT(clip->Length(), 3.0f) << row->ResourcePath;
        }
    }
    // Without a floor, a table that gave no rows would pass with the loop body never run.
    EXPECT_GE(rows, 21);
}

TEST_F(ShippedContentTest, EverySceneRowBuildsItsDressingWithoutAnError) {
    for (auto* row : data->GetTables<TableTemplateScene>()) {
        SceneModel::Instance()->SetCurrentSceneId(static_cast<SceneId>(row->TemplateId()));
        DynamicSceneManager& dressing = *ManagerMediator::DynamicSceneManager();
        auto h = ContextEntranceUtils::StaticStartRoutine(dressing.PreloadSceneAsync());
        // A preload still running after 20 frames fails the next check instead of hanging the run.
        for (int i = 0; i < 20 && h.IsRunning(); ++i) Frames(1);
        EXPECT_FALSE(h.IsRunning()) << row->SceneName;
        EXPECT_NE(dressing.CurrentSceneConfig(), nullptr) << row->SceneName;
        EXPECT_NE(ManagerMediator::SceneCamera(), mainCamera->GetComponent<engine::Camera>()) << row->SceneName;
        // This loop does not clear the log itself, so read the first failure before the ones that
        // follow it.
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << row->SceneName << testing::PrintToString(log.Messages());
        dressing.Clear();
    }
}

// Templates name component types that register themselves; one whose file nothing else calls
// must still be known, or the screen silently loses it.
TEST_F(ShippedContentTest, EveryShippedTemplateBuildsWithoutAnError) {
    const std::filesystem::path root = engine::Resources::ResourcesFolder();
    int templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".prefab") continue;
        // Load takes a path relative to the root, with forward slashes and no extension:
        // UI/Panel.prefab under the root becomes UI/Panel.
        std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        // Limits the error count below to this one template.
        log.Clear();
        EXPECT_TRUE(engine::Resources::Load<engine::Template>(path)) << path;
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << path << testing::PrintToString(log.Messages());
        ++templates;
    }
    EXPECT_GE(templates, 70);
}

}  // namespace
