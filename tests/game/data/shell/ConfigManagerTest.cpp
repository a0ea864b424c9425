/*
 * Checks how the shell's config manager turns one packed file into typed config objects and passes
 * the client resource settings on to ResourceManager. A test writes the pack, or leaves it out,
 * and then calls ReInit, which reads it. The results show up in the manager's fields, in the error
 * lines of the log and in the record that ResourceManager holds.
 */
#include "game/data/shell/ConfigManager.h"

#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/data/FuBenStageMapToolsData.h"
#include "game/data/SceneConfig.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class ShellConfigManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        // Holding the old record keeps its address from being reused, so the pointer comparison in
        // HandedOver can't mistake a new record for it.
        before = ResourceManager::Instance()->ClientResourceConfig;
    }

    // What the resource manager holds; null while it still has its own record.
    std::shared_ptr<ClientResourceConfig> HandedOver() const {
        auto held = ResourceManager::Instance()->ClientResourceConfig;
        return held == before ? nullptr : held;
    }

    std::vector<std::string> Errors() const { return ClientLines(log, engine::LogType::Error); }

    TempFolder folder;
    shell::ConfigManager manager;
    std::shared_ptr<ClientResourceConfig> before;
};

TEST_F(ShellConfigManagerTest, BindsItsConfigsAndHandsOverTheResourceSettings) {
    WritePackedResource(PathUtils::ShellAllConfigFileResourcePath,
                        {{"client", R"({"ChannelID":2,"DatumResolution":{"x":720,"y":1280}})"},
                         {"client_resource", R"({"IsLoadAssetBundle":true,"IsShowLog":true})"},
                         {"Configs/FuBen/Map01", "{}"},
                         {"Configs/Scenes/Login", "{}"},
                         {"Configs/UIs/UIConfig", "{}"}});
    manager.ReInit();
    // Four of the five entries have a type to bind to. The UI entry has none, so it is reported
    // and the others still load.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"没有注册配置文件Configs/UIs/UIConfig"}));
    EXPECT_EQ(manager.ClientConfig->ChannelID, 2);
    // This compares pointers: the field and the lookup by type must give the same object, not two
    // equal copies.
    EXPECT_EQ(manager.ClientConfig, manager.GetConfig<shell::ClientConfig>());
    EXPECT_TRUE(manager.ClientResourceConfig->IsLoadAssetBundle);
    EXPECT_EQ(HandedOver(), manager.ClientResourceConfig);
    EXPECT_NE(manager.GetConfig<FuBenStageMapToolsData>("Configs/FuBen/Map01"), nullptr);
    EXPECT_NE(manager.GetConfig<SceneConfig>("Configs/Scenes/Login"), nullptr);
    // Drops the registration error, so the next check sees only the line from the failed lookup.
    log.Clear();
    EXPECT_EQ(manager.GetConfig<SceneConfig>("Configs/UIs/UIConfig"), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Can't read config Configs/UIs/UIConfig"}));
}

TEST_F(ShellConfigManagerTest, DamagedConfigLeavesItsFieldNullAndTheOtherBinds) {
    WritePackedResource(PathUtils::ShellAllConfigFileResourcePath,
                        {{"client_resource", R"({"IsLoadAssetBundle":tru})"}, {"client", R"({"ChannelID":2})"}});
    manager.ReInit();
    // Stops here when there is no error, because front() on an empty vector is undefined.
    ASSERT_FALSE(Errors().empty());
    // Searching backwards from position 0 is a prefix test, so whatever follows the config name is
    // left unchecked.
    EXPECT_EQ(Errors().front().rfind("无法解析配置文件client_resource ", 0), 0u) << Errors().front();
    EXPECT_EQ(manager.ClientConfig->ChannelID, 2);
    EXPECT_EQ(manager.ClientResourceConfig, nullptr);
    EXPECT_EQ(HandedOver(), nullptr);
}

TEST_F(ShellConfigManagerTest, MissingFileIsLoggedAndNothingIsHandedOver) {
    manager.ReInit();
    // No pack was written, and one missing file gives three lines, as the bytes read, the memory
    // read and the unpacking each report their own failure.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"file[Bytes/ShellAllConfigData.bytes] fail to LoadToBytes",
                                                  "file[Bytes/ShellAllConfigData.bytes] fail to LoadToMemory",
                                                  "读取解压配置文件失败:Bytes/ShellAllConfigData.bytes"}));
    EXPECT_EQ(HandedOver(), nullptr);
    EXPECT_EQ(manager.ClientResourceConfig, nullptr);
    EXPECT_EQ(manager.ClientConfig, nullptr);
}

TEST_F(ShellConfigManagerTest, ShippedConfigsLoadWithoutErrors) {
    WritePackedResource(PathUtils::ShellAllConfigFileResourcePath, ShippedConfigs("shell"));
    manager.ReInit();
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(manager.ClientConfig->DatumResolution.x, 720.0f);
    EXPECT_EQ(manager.ClientConfig->DatumResolution.y, 1280.0f);
    EXPECT_NE(manager.GetConfig<ClientResourceConfig>(), nullptr);
}

}  // namespace
