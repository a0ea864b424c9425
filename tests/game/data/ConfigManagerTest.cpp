/*
 * Drives ConfigManager through real packed files: the shipped one, an optional update file on top,
 * and damaged forms of both. A test writes the files, calls ReInit, then checks the typed fields,
 * the lookups by name or type, and the error lines in the log. The order matters, since ReInit is
 * what reads the files and binds the fields. Missing or broken input must end in null fields, kept
 * defaults or shipped values, with an error logged.
 */
#include "game/data/ConfigManager.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/Resources.h"
#include "game/assets/ResourceManager.h"
#include "game/data/ConfigSettings.h"
#include "game/data/FuBenStageMapToolsData.h"
#include "game/data/SceneConfig.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// Gives each test its own data folders and manager, so no test sees another's files.
class ConfigManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Must run before a test writes its files, as the paths used below are resolved against
        // these folders.
        folder.UseAsDataFolders();
    }

    void WritePacked(const DataPacker::ConfigsData& configs) {
        WritePackedResource(PathUtils::AllConfigFileResourcePath(), configs);
    }
    // Takes raw bytes rather than configs, so that tests can also write files that are cut short
    // or empty.
    void WriteUpdate(const std::string& bytes) { WriteFileBytes(PathUtils::UpdateConfigPath(), bytes); }

    std::vector<std::string> Errors() const { return ClientLines(log, engine::LogType::Error); }

    TempFolder folder;
    ConfigManager manager;
};

const std::string kClient = R"({"IsEnableDebug":true,"DatumResolution":{"x":720,"y":1280},"MinClickInterval":0.2})";
const std::string kConstants = R"({"CellMaxCount":7,"LevelChestValue":6})";
const std::string kChannel = R"({"ChannelID":3})";

TEST_F(ConfigManagerTest, BindsEachTypedFieldToTheConfigOfItsName) {
    // These seven names are the ones behind the manager's typed fields. Leaving one out would log
    // "Can't read config" and fail the check for errors.
    WritePacked({{"client", kClient}, {"game_constants", kConstants}, {"channel", kChannel}, {"client_game", "{}"},
                 {"UIConfig", "{}"}, {"UIDynamicEffectConfig", "{}"}, {"UIEffectConfig", "{}"}});
    manager.ReInit();
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_TRUE(manager.ClientConfig->IsEnableDebug);
    EXPECT_EQ(manager.ClientConfig->DatumResolution.y, 1280.0f);
    EXPECT_EQ(manager.GameConstantsConfig->CellMaxCount, 7);
    EXPECT_EQ(manager.GameConstantsConfig->LevelChestValue, 6);
    EXPECT_EQ(manager.ChannelConfig->ChannelID, 3);
    // The fields hold the loaded records themselves, the same the lookups give.
    EXPECT_EQ(manager.ClientConfig, manager.GetConfig<ClientConfig>());
    EXPECT_EQ(manager.UIConfig, manager.GetConfig<UIConfig>("UIConfig"));
    EXPECT_EQ(manager.UIEffectConfig, manager.GetConfig(ReflectionUtils::TypeOf<UIEffectConfig>()));
}

TEST_F(ConfigManagerTest, UnregisteredNamesAreStageMapsOrSceneConfigs) {
    const std::vector<std::pair<std::string, const TypeInfo*>> cases{
        {"FuBenMap01", ReflectionUtils::TypeOf<FuBenStageMapToolsData>()},
        {"MapFuBen01", ReflectionUtils::TypeOf<SceneConfig>()},
        {"fubenMap", ReflectionUtils::TypeOf<SceneConfig>()},
        {"Game3D", ReflectionUtils::TypeOf<SceneConfig>()},
        {"client", ReflectionUtils::TypeOf<ClientConfig>()},
        {"UIDynamicEffectConfig", ReflectionUtils::TypeOf<UIDynamicEffectConfig>()},
    };
    DataPacker::ConfigsData configs;
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(ConfigManager::ConfigTypeOf(name), type) << name;
        configs.emplace_back(name, "{}");
    }
    WritePacked(configs);
    manager.ReInit();
    EXPECT_NE(manager.GetConfig<FuBenStageMapToolsData>("FuBenMap01"), nullptr);
    EXPECT_NE(manager.GetConfig<SceneConfig>("MapFuBen01"), nullptr);
    // Asked as another type than it was read as: null.
    EXPECT_EQ(manager.GetConfig<FuBenStageMapToolsData>("Game3D"), nullptr);
}

TEST_F(ConfigManagerTest, LookupsOfConfigsNotLoadedGiveNull) {
    WritePacked({{"client", kClient}});
    manager.ReInit();
    // Only client was packed, so ReInit has already logged the missing others. They are cleared to
    // leave just what the lookups log.
    log.Clear();

    // A lookup by a name that isn't loaded reports it, whereas the lookups by type below return
    // null without a log line.
    EXPECT_EQ(manager.GetConfig<SceneConfig>("Lobby"), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Can't read config Lobby"}));

    log.Clear();
    EXPECT_EQ(manager.GetConfig(ReflectionUtils::TypeOf<SceneConfig>()), nullptr);  // no name for the type
    EXPECT_EQ(manager.GetConfig(nullptr), nullptr);
    EXPECT_EQ(manager.GetConfig<GameConstantsConfig>(), nullptr);  // registered, not loaded
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ConfigManagerTest, UpdateFileReplacesShippedConfigsByName) {
    WritePacked({{"client", R"({"IsEnableDebug":false,"MinClickInterval":0.5})"}, {"game_constants", kConstants}});
    WriteUpdate(PackConfigs({{"client", R"({"IsEnableDebug":true})"}}));
    manager.ReInit();
    // Just two configs are packed, so complaints about the absent ones are expected; any other
    // error would mean the update file was not accepted.
    for (const std::string& e : Errors()) EXPECT_EQ(e.rfind("Can't read config ", 0), 0u) << e;
    EXPECT_TRUE(manager.ClientConfig->IsEnableDebug);
    // Replaced as a whole: nothing of the shipped "client" is merged in.
    EXPECT_EQ(manager.ClientConfig->MinClickInterval, 0.0f);
    // A config that the update file does not name keeps its shipped content.
    EXPECT_EQ(manager.GameConstantsConfig->CellMaxCount, 7);
}

TEST_F(ConfigManagerTest, DamagedUpdateFileIsRefusedAndTheShippedConfigsAreUsed) {
    std::string good = PackConfigs({{"client", R"({"IsEnableDebug":true})"}, {"channel", R"({"ChannelID":9})"}});
    // One file unpacks but holds a config that doesn't parse, one lacks its last six bytes, one
    // has no bytes at all.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a config that does not parse", PackConfigs({{"client", R"({"IsEnableDebug":true})"}, {"channel", "{\"Ch"}})},
        {"cut short", good.substr(0, good.size() - 6)},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Written again in each round, so each case starts from the same shipped values.
        WritePacked({{"client", kClient}, {"channel", kChannel}});
        WriteUpdate(bytes);
        log.Clear();
        manager.ReInit();
        EXPECT_FALSE(Errors().empty());
        EXPECT_TRUE(manager.ClientConfig->IsEnableDebug);  // shipped value
        // The cut file carries channel 9 and the shipped one 3, so 3 shows that the shipped value
        // stayed in force.
        EXPECT_EQ(manager.ChannelConfig->ChannelID, 3);
    }
}

TEST_F(ConfigManagerTest, DamagedConfigLeavesItsFieldNullAndTheOthersStillBind) {
    WritePacked({{"client", R"({"IsEnableDebug":true,)"}, {"game_constants", kConstants}, {"channel", kChannel}});
    manager.ReInit();
    auto errors = Errors();
    ASSERT_FALSE(errors.empty());
    // Only the start is compared, up to the config's name; what follows is left open.
    EXPECT_EQ(errors.front().rfind("无法解析配置文件client ", 0), 0u) << errors.front();
    EXPECT_EQ(manager.ClientConfig, nullptr);
    // The lookup agrees with the field: a config that fails to parse is not handed out half
    // filled.
    EXPECT_EQ(manager.GetConfig<ClientConfig>(), nullptr);
    EXPECT_EQ(manager.GameConstantsConfig->CellMaxCount, 7);
    EXPECT_EQ(manager.ChannelConfig->ChannelID, 3);
}

TEST_F(ConfigManagerTest, FieldOfTheWrongKindKeepsItsDefaultAndIsLogged) {
    WritePacked({{"client", R"({"IsEnableDebug":true,"DatumResolution":"wide","MinClickInterval":"fast"})"}});
    manager.ReInit();
    auto errors = Errors();
    ASSERT_FALSE(errors.empty());
    // All fields of the wrong kind are collected into one line per config. Errors about the
    // configs that weren't packed come after it, which is why the front entry is checked.
    EXPECT_EQ(errors.front(), "配置文件client的字段类型有错, 保留默认值: DatumResolution, MinClickInterval");
    // A field of the right kind is still read from the same record.
    EXPECT_TRUE(manager.ClientConfig->IsEnableDebug);
    EXPECT_EQ(manager.ClientConfig->DatumResolution.x, 0.0f);
    EXPECT_EQ(manager.ClientConfig->MinClickInterval, 0.0f);
}

TEST_F(ConfigManagerTest, WithoutThePackedFileEveryFieldStaysNull) {
    manager.ReInit();
    auto errors = Errors();
    ASSERT_GE(errors.size(), 3u);
    // The three load failures come first and in this order, from reading the bytes up to
    // unpacking. Complaints about single configs follow, so only the first three are compared as a
    // list.
    EXPECT_EQ(std::vector<std::string>(errors.begin(), errors.begin() + 3),
              (std::vector<std::string>{"file[Bytes/AllConfigData.bytes] fail to LoadToBytes",
                                        "file[Bytes/AllConfigData.bytes] fail to LoadToMemory",
                                        "读取解压配置文件失败:Bytes/AllConfigData.bytes"}));
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Can't read config game_constants"), errors.end());
    EXPECT_EQ(manager.ChannelConfig, nullptr);
    EXPECT_EQ(manager.ClientConfig, nullptr);
    EXPECT_EQ(manager.ClientGameConfig, nullptr);
    EXPECT_EQ(manager.GameConstantsConfig, nullptr);
    EXPECT_EQ(manager.UIConfig, nullptr);
    EXPECT_EQ(manager.UIDynamicEffectConfig, nullptr);
    EXPECT_EQ(manager.UIEffectConfig, nullptr);
}

TEST_F(ConfigManagerTest, ReInitForgetsConfigsThatAreGone) {
    WritePacked({{"client", kClient}, {"Game3D", "{}"}});
    manager.ReInit();
    ASSERT_TRUE(manager.ClientConfig->IsEnableDebug);
    // The new file has neither client nor Game3D, so anything still found under those names would
    // be left over from the first load.
    WritePacked({{"game_constants", kConstants}});
    // Parked loaders and the store keep a read file until the collection passes let it go.
    ResourceManager::Collect();
    engine::Resources::UnloadUnusedAssets();
    manager.ReInit();
    // Both the typed field and the store behind the lookups have to be emptied.
    EXPECT_EQ(manager.ClientConfig, nullptr);
    EXPECT_EQ(manager.GetConfig<SceneConfig>("Game3D"), nullptr);
}

TEST_F(ConfigManagerTest, ShippedConfigsLoadWithoutErrors) {
    WritePacked(ShippedGameConfigs());
    manager.ReInit();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_TRUE(ClientLines(log, engine::LogType::Exception).empty());
    // Asking for the IData base matches whichever type a config was read as, so one loop covers
    // them all.
    for (const auto& [name, text] : ShippedGameConfigs()) EXPECT_NE(manager.GetConfig<IData>(name), nullptr) << name;
    // Scene configs are packed under their resource path, not their bare file name.
    auto scene = manager.GetConfig<SceneConfig>("Configs/Scenes/Game3D");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->D.Instances.OneDCount(), 3);
}

TEST_F(ConfigManagerTest, KeysNeverReachTheLog) {
    const std::string secret = "k3y-0f-the-service";
    const std::map<std::string, std::string> environment{{ConfigSettings::AttributionKey, "env-" + secret}};
    // Load takes the function that reads variables, so the test supplies a key without touching
    // the real environment.
    ConfigSettings::Load([&](const char* name) -> const char* {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
    // The configs reach different error paths: client ends inside the key, channel has a field of
    // the wrong kind beside it, and game_constants has a key without quotes.
    WritePacked({
        // Cut inside the key: the parser's error would quote it.
        {"client", R"({"SocialAppSecret":")" + secret},
        {"channel", R"({"FeiDouThirdRegKey":")" + secret + R"(","ChannelID":"one"})"},
        {"game_constants", R"({"ANALYTICS_KEY":")" + secret + R"(","CellMaxCount":[],"MEDIATION_KEY":)" + secret + "}"},
    });
    // The doubled quote makes this config unparsable, so the update file's error path is covered
    // as well.
    WriteUpdate(PackConfigs({{"game_constants", R"({"ATTRIBUTION_KEY":")" + secret + "\"\"}"}}));
    manager.ReInit();
    manager.GetConfig<ClientConfig>(secret);  // even a caller's wrong name is a name, not a key
    // Without any entries the loop below would pass without having checked anything.
    ASSERT_FALSE(log.Entries().empty());
    for (const engine::LogEntry& e : log.Entries()) {
        if (e.message.find("Can't read config " + secret) != std::string::npos) continue;
        EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("env-"), std::string::npos) << e.message;
    }
    // The key itself is still loaded, although another field of the same config was of the wrong
    // kind.
    EXPECT_EQ(manager.ChannelConfig->FeiDouThirdRegKey, secret);
}

}  // namespace
