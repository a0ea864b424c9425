/*
 * Checks what the scene-service hub sets up at creation and what its Init adds from the game's
 * configs. Configs are packed into a temporary folder and reloaded through the common hub's table
 * store, and Init then passes the design resolution to the screen device and corrects the hall
 * camera's field of view. The order matters: screen size and configs must be in place before Init,
 * which reads both. Init also ends as done when configs are missing, but then leaves the screen as
 * it was.
 */
#include "game/frame/ClientSDKManager.h"

#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class ClientSDKManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
    }
    // The game's configs as the table store loads them, with this client and hall camera.
    void LoadConfigs(const std::string& client, const std::string& clientGame) {
        WritePackedResource(PathUtils::AllConfigFileResourcePath(), {{"client", client}, {"client_game", clientGame}});
        // The store is made to read again, so that it takes in the package just written.
        CommonManager::Instance()->DataManager()->ConfigManager().ReInit();
    }

    TempFolder folder;
};

TEST_F(ClientSDKManagerTest, CreationTakesTheSharedInputDevice) {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    ASSERT_NE(hub->InputDevice.Get(), nullptr);
    EXPECT_EQ(hub->InputDevice.Get(), InputDevice::Instance());
    // The screen device exists from creation on, before Init has given it a design resolution.
    ASSERT_NE(hub->ScreenDevice, nullptr);
}

TEST_F(ClientSDKManagerTest, InitLoadsTheScreenDeviceWithTheClientDesignResolution) {
    engine::Screen::SetResolution(1080, 2340, true);
    LoadConfigs(R"({"DatumResolution":{"x":720,"y":1280}})", "{}");
    ClientSDKManager* hub = ClientSDKManager::Instance();
    hub->Init();
    EXPECT_EQ(hub->ScreenDevice->DatumResolution.x, 720.0f);
    EXPECT_EQ(hub->ScreenDevice->DatumResolution.y, 1280.0f);
    // Loading sets the render size one pixel below the screen's.
    EXPECT_EQ(engine::Screen::Width(), 1079);
    EXPECT_TRUE(hub->IsInited());
}

// Missing configs are no error here: Init still counts as done, logs no error and does not take
// the one pixel off the width.
TEST_F(ClientSDKManagerTest, WithoutConfigsInitLeavesTheScreenAlone) {
    engine::Screen::SetResolution(1080, 2340, true);
    ClientSDKManager* hub = ClientSDKManager::Instance();
    hub->Init();
    EXPECT_TRUE(hub->IsInited());
    EXPECT_EQ(engine::Screen::Width(), 1080);
    EXPECT_EQ(hub->ScreenDevice->DatumResolution.x, 0.0f);
    EXPECT_TRUE(ClientLines(log, engine::LogType::Error).empty());
}

TEST_F(ClientSDKManagerTest, AMissingClientConfigLeavesTheScreenDeviceUnloaded) {
    engine::Screen::SetResolution(1080, 2340, true);
    // The package is present but lacks the client entry, so there is no design resolution to load,
    // unlike the case with no package at all.
    WritePackedResource(PathUtils::AllConfigFileResourcePath(), {{"client_game", "{}"}});
    CommonManager::Instance()->DataManager()->ConfigManager().ReInit();
    ClientSDKManager* hub = ClientSDKManager::Instance();
    hub->Init();
    EXPECT_EQ(engine::Screen::Width(), 1080) << "no 0 x 0 design was loaded";
    EXPECT_EQ(hub->ScreenDevice->DatumResolution.x, 0.0f);
    EXPECT_EQ(log.Count(engine::LogType::Log, "screen device loaded"), 0);
}

TEST_F(ClientSDKManagerTest, HallCameraWidensOnScreensTallerThanTheDesign) {
    struct Case {
        int width, height;
        float fieldOfView;
    };
    // The design's ratio is 720 / 1280 = 0.5625, and the angle changes by ten times the distance
    // from it. For 1080 x 2340 the ratio is 0.4615, giving 40 + 1.01 = 41.01; for 2048 x 1536 it
    // is 1.3333, giving 40 - 7.71 = 32.29.
    const Case cases[] = {
        {720, 1280, 40},                                           // the design itself
        {1080, 2340, 40 + (0.5625f - 1080.0f / 2340.0f) * 10},     // taller: wider
        {2048, 1536, 40 + (0.5625f - 2048.0f / 1536.0f) * 10},     // wider: narrower
    };
    LoadConfigs(R"({"DatumResolution":{"x":720,"y":1280}})", R"({"HallCameraFieldOfView":40})");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height, true);
        // Init runs again on the same hub and config for each case, so the corrected angle must
        // come from the configured 40 and not from the previous result.
        ClientSDKManager::Instance()->Init();
        EXPECT_NEAR(ManagerMediator::ConfigManager()->ClientGameConfig->HallCameraAmendFieldOfView(), c.fieldOfView, 1e-4f);
    }
}

}  // namespace
