/*
 * Checks that the JSON config records agree with the shipped config files, keep their defaults and
 * take key settings. The round trip finds the reader for a shipped file by its folder and name,
 * reads the text into a fresh record, writes that out again and compares both sides as parsed
 * JSON. The other tests look at single fields of fresh records or of records fed with short texts.
 */
#include "game/data/Configs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>

#include "engine/JsonRecord.h"
#include "game/data/ConfigSettings.h"
#include "game/data/FuBenStageMapToolsData.h"
#include "game/data/SceneConfig.h"
#include "game/data/UIConfigs.h"
#include "game/data/shell/ShellConfigs.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TestWorld.h"

namespace {

class ConfigsTest : public WorldTest {};

// Reads the text into a fresh T and writes it back; the damaged field names land in `damaged`.
template <class T>
std::string ReadAndWrite(const std::string& text, std::vector<std::string>& damaged, bool& parsed) {
    T record;
    // It is not passed to FromJson, so it has to be alive around the call to gather the field
    // names.
    engine::JsonFieldDamage damage;
    // True does not mean undamaged: a field of the wrong kind is named in the damage list while
    // the read still succeeds.
    parsed = engine::JsonRecord::FromJson(text, record);
    damaged = damage.Fields();
    return engine::JsonRecord::ToJson(record);
}

using RoundTrip = std::function<std::string(const std::string&, std::vector<std::string>&, bool&)>;

const std::map<std::string, RoundTrip>& RecordsByFile() {
    // Built on the first call and returned by reference, so iterators from separate calls belong
    // to the same map. Keys are the bare file name for the top folder and folder/name below it,
    // which keeps client and shell/client apart.
    static const std::map<std::string, RoundTrip> records{
        {"client", ReadAndWrite<ClientConfig>},
        {"game_constants", ReadAndWrite<GameConstantsConfig>},
        {"channel", ReadAndWrite<ChannelConfig>},
        {"client_game", ReadAndWrite<ClientGameConfig>},
        {"UIConfig", ReadAndWrite<UIConfig>},
        {"UIDynamicEffectConfig", ReadAndWrite<UIDynamicEffectConfig>},
        {"UIEffectConfig", ReadAndWrite<UIEffectConfig>},
        {"scenes/Game3D", ReadAndWrite<SceneConfig>},
        {"scenes/Hall", ReadAndWrite<SceneConfig>},
        {"scenes/Login", ReadAndWrite<SceneConfig>},
        {"scenes/PresentationDemo", ReadAndWrite<SceneConfig>},
        {"scenes/SceneLoader", ReadAndWrite<SceneConfig>},
        {"shell/client", ReadAndWrite<shell::ClientConfig>},
        {"shell/client_resource", ReadAndWrite<ClientResourceConfig>},
    };
    return records;
}

// The shipped files set every field, so reading one and writing it back must give the same
// JSON: any key the record lacks, misspells or cannot hold shows up as a difference.
TEST_F(ConfigsTest, ShippedFilesRoundTripThroughTheirRecords) {
    std::size_t seen = 0;
    for (const auto& folder : {std::string(), std::string("shell"), std::string("scenes")}) {
        for (const auto& [name, text] : ShippedConfigs(folder)) {
            std::string key = folder.empty() ? name : folder + "/" + name;
            SCOPED_TRACE(key);
            auto it = RecordsByFile().find(key);
            ASSERT_NE(it, RecordsByFile().end()) << "no record for the shipped config";
            std::vector<std::string> damaged;
            bool parsed = false;
            std::string written = it->second(text, damaged, parsed);
            ASSERT_TRUE(parsed);
            // The message is built only on failure, so front() is not called on an empty list.
            EXPECT_TRUE(damaged.empty()) << damaged.front();
            // Parsed values are compared because key order and spacing may differ between the two
            // texts.
            EXPECT_EQ(nlohmann::json::parse(written), nlohmann::json::parse(text));
            ++seen;
        }
    }
    // The loop finds files without a record; this finds the reverse, a record whose file was not
    // listed.
    EXPECT_EQ(seen, RecordsByFile().size());
}

TEST_F(ConfigsTest, FreshRecordsHoldTheirDefaults) {
    GameConstantsConfig constants;
    EXPECT_EQ(constants.LevelChestValue, 5);
    EXPECT_EQ(constants.StarChestValue, 1000);
    EXPECT_EQ(constants.AAddCoinFreeCount, 10);
    EXPECT_EQ(constants.CellMaxCount, 0);

    UIDynamicEffectData effect;
    EXPECT_EQ(effect.UIDynamicEffectNameString, "-1");
    EXPECT_EQ(effect.ControllerData._controllerTypeString, "-1");
    EXPECT_EQ(effect.ControllerData.SameTimeShowMaxCount, -1);
    EXPECT_EQ(effect.SortingLayerTypeString, "Default");

    SceneSetting::RenderSetting render;
    EXPECT_EQ(render.H, 1);
    EXPECT_EQ(render.A.r, 1.0f);

    FuBenStageMapToolsData::FuBenStageToolsData stage;
    EXPECT_EQ(stage.ScreenPosition.size(), 2u);
    EXPECT_EQ(stage.JianTouPosition.size(), 2u);
}

TEST_F(ConfigsTest, KeysMissingFromTheTextKeepDefaultsAndWrongKindsAreNamed) {
    GameConstantsConfig constants;
    engine::JsonFieldDamage damage;
    // One bad field does not stop the rest: the text for CellMaxCount and the fraction for
    // StarChestValue are refused and leave 0 and 1000, while PartsMaxCount between them is stored.
    // LevelChestValue is absent, keeps 5 and is not reported as damage.
    ASSERT_TRUE(engine::JsonRecord::FromJson(
        R"({"CellMaxCount":"seven","PartsMaxCount":3,"StarChestValue":2.5,"ActorLevelGoldCount":"10|20|30"})",
        constants));
    EXPECT_EQ(constants.CellMaxCount, 0);
    EXPECT_EQ(constants.PartsMaxCount, 3);
    EXPECT_EQ(constants.StarChestValue, 1000);
    EXPECT_EQ(constants.LevelChestValue, 5);
    EXPECT_EQ(damage.Fields(), (std::vector<std::string>{"CellMaxCount", "StarChestValue"}));
    EXPECT_EQ(constants.ActorLevelGolds(), (std::vector<std::int32_t>{10, 20, 30}));
}

TEST_F(ConfigsTest, KeySettingsReplaceTheShippedKeysWhenGiven) {
    const std::map<std::string, std::string> environment{{ConfigSettings::AnalyticsKey, "env-analytics"},
                                                         {ConfigSettings::ChannelRegKey, ""}};
    // Gives three kinds of answer: a value, an empty text, and null for a name not in the map. The
    // returned pointers belong to strings in environment, which lives until the test ends.
    ConfigSettings::Load([&](const char* name) -> const char* {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
    GameConstantsConfig constants;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"ANALYTICS_KEY":"shipped","MEDIATION_KEY":"shipped-m"})", constants));
    EXPECT_EQ(constants.ANALYTICS_KEY, "env-analytics");
    EXPECT_EQ(constants.MEDIATION_KEY, "shipped-m");

    // An empty setting is no setting.
    ChannelConfig channel;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"FeiDouThirdRegKey":"shipped-c"})", channel));
    EXPECT_EQ(channel.FeiDouThirdRegKey, "shipped-c");
}

}  // namespace
