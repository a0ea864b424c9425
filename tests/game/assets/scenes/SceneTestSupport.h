#pragma once
// The scene tests run on the build's content: its tables, its packed configs, its templates.
// The fixture starts the hub's table store, an entrance root for routines, a main camera and the
// scene-service hub, and steps frames the way the game root does.
#include <filesystem>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "game/core/PathUtils.h"
#include "game/data/DataManager.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TestWorld.h"

struct SceneTestHost : engine::Script {};

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        engine::Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "tilegame-no-update").string());
        PathUtils::ResetForTests();
        data = &HubData();
        ASSERT_TRUE(RunToEnd(data->RegisterAsync()));
        ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("EntranceRoot")->AddComponent<SceneTestHost>());
        mainCamera = engine::SceneObject::Create("Main Camera");
        mainCamera->SetTag("MainCamera");
        mainCamera->AddComponent<engine::Camera>();
        hub = ClientSDKManager::Instance();
        log.Clear();
    }
    // Frames of 0.02 s with the service hubs' ticks, as the game root runs them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Runtime().Step(0.02f);
            CommonManager::Instance()->Tick(0.02f);
            hub->Tick(0.02f);
        }
    }
    DataManager* data = nullptr;  // the hub's store, which the scene code reads
    engine::SceneObject* mainCamera = nullptr;
    ClientSDKManager* hub = nullptr;
};
