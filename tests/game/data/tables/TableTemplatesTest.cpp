/*
 * Checks the typed rows of the game's data tables: how they read their text cells, and which
 * lists, totals and indexes are built from them afterwards. Most tests feed in a few made-up rows,
 * run the import step they are about, then fetch rows by type and id and compare fields. Loading
 * alone does not build every index, so the import step has to follow it. The indexes are static
 * members of the row types, so a second import in one test needs a reset in between. One test,
 * compiled only when TILEGAME_CONTENT_DIR is set, loads the real content and holds it to what the
 * game code expects.
 */
#include "game/data/tables/TableTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "game/core/PathUtils.h"
#include "game/data/DataManager.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableSerializer.h"
#include "game/level/board/FaceDeal.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

class TableTemplatesTest : public WorldTest {};

using Rewards = std::vector<ItemReward>;

// Only the id, type and coin count vary; the other cells are fixed so that a difference between
// two shop rows comes from these three. All fourteen cells are text, in column order, because the
// row type parses them itself.
DataPacker::Row ShopRow(const std::string& id, const std::string& type, const std::string& coin) {
    return {id, type, "2.99", coin, "0", "0", "0", "0", "1", "p" + id, "0", "30001", "1", "shop"};
}

// Builds eighteen cells: five leading ones, nine reward counts and four closing ones. The shop
// argument is the id of the shop row the pack takes its store price from.
DataPacker::Row GiftRow(const std::string& id, const std::string& shop, const std::string& type,
                        std::vector<std::string> counts) {
    DataPacker::Row row{id, shop, "1.99", type, "0"};
    // Pads a short list with zeros so the closing cells stay in their columns: {"10"} becomes ten
    // coins and eight zeros. A list longer than nine would be cut.
    counts.resize(9, "0");  // coin, infinite heart hours, heart, hint, freeze, undo, shuffle, magnet, clock
    row.insert(row.end(), counts.begin(), counts.end());
    for (const char* tail : {"0", "30004", "1", "gift"}) row.push_back(tail);
    return row;
}

TEST_F(TableTemplatesTest, AWheelWeightThatOverflowsTheTotalIsLoggedAndItsRowDropped) {
    TestDataManager data;
    // The sums sit right at the int limit. 2147483000 + 1000 passes 2147483647, so row 2 must go;
    // 2147483000 + 647 is exactly 2147483647, so row 3 stays. Row 3 only fits if the dropped row
    // has added nothing to the total.
    data.Load({{"zhuan_pan", {{"1", "5", "1", "2147483000"}, {"2", "5", "1", "1000"}, {"3", "5", "1", "647"}}}});
    TableLoader::PostImportRows(data.Tables());
    EXPECT_EQ(TableTemplateZhuanPan::WeightTotle, 2147483647);
    EXPECT_EQ(data.GetTableIds<TableTemplateZhuanPan>(), (std::vector<int>{1, 3}));
    // The message gives the total before the refused weight is added, which is row 1's weight
    // alone.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "Id: 2 PostImportData weight 1000 takes the total 2147483000"), 1);
}

TEST_F(TableTemplatesTest, ShopAndGiftRowsBuildTheirRewardsAndLists) {
    DataManager& data = HubData();
    // Shop row 2 gives coins and ad removal, row 3 ad removal alone. Gift rows 1 and 2 share type
    // 5 to show which one is kept, row 3 names a shop row that does not exist, and row 4 has a
    // type that joins neither of the lists checked below.
    LoadTables(data, {{"shop", {ShopRow("1", "0", "100"), ShopRow("2", "2", "100"), ShopRow("3", "4", "0")}},
               {"shop_gift", {GiftRow("1", "1", "5", {}), GiftRow("2", "1", "5", {"0", "2", "0", "0", "0", "0", "0", "0", "1"}),
                              GiftRow("3", "9", "1", {"10"}), GiftRow("4", "1", "0", {})}}});
    TableLoader::PostImportRows(TablesOf(data));

    auto* ad = data.GetTableData<TableTemplateShop>(2);
    // The type adds the ad removal reward after the coins, with a count of 0, since it is not
    // something counted. For row 3 the coin cell is 0, so no coin reward is made at all.
    EXPECT_EQ(ad->rewardList, (Rewards{{GameItem::Coin, 100}, {GameItem::RevmoveAD, 0}}));
    EXPECT_EQ(TableTemplateShop::SpecialAD, ad);
    EXPECT_EQ(data.GetTableData<TableTemplateShop>(3)->rewardList, (Rewards{{GameItem::RevmoveAD, 0}}));
    EXPECT_EQ(TableTemplateShop::ShopDatas.size(), 3u);

    auto* pack = data.GetTableData<TableTemplateShopgift>(2);
    // Rewards follow the order of the count columns and zeros are skipped: the second cell gives 2
    // hours of infinite heart, the ninth gives 1 clock.
    EXPECT_EQ(pack->rewardList, (Rewards{{GameItem::InfiniteHeart, 2}, {GameItem::Clock, 1}}));
    EXPECT_EQ(TableTemplateShopgift::ItemPackHintFreUndoShu, pack);  // the later of two rows of type 5
    ASSERT_EQ(TableTemplateShopgift::BuyToolList.size(), 1u);
    EXPECT_EQ(TableTemplateShopgift::BuyToolList[0]->TemplateId(), 3);
    EXPECT_TRUE(TableTemplateShopgift::GiftPackList.empty());

    // Until the store reports the shop row's price the table price shows, asked again each time.
    EXPECT_EQ(pack->LocalPrice(), "$1.99");
    // The original price is three times the pack's price, with the currency sign kept: 1.99 * 3 =
    // 5.97.
    EXPECT_EQ(pack->OriginalPrice(), "$5.97");
    auto* shop = data.GetTableData<TableTemplateShop>(1);
    shop->SetLocalPrice("US$ 1.99");
    // The price text and its number are set separately. {199, 2} means 1.99, and tripled it is
    // {597, 2}, shown as 5.97 behind the "US$ " of the text.
    shop->LocalPriceValue = {199, 2};
    EXPECT_EQ(pack->LocalPrice(), "US$ 1.99");
    EXPECT_EQ(pack->OriginalPrice(), "US$ 5.97");
    shop->SetLocalPrice("US$ 2.49");
    EXPECT_EQ(pack->LocalPrice(), "US$ 1.99");  // kept once taken
    EXPECT_EQ(data.GetTableData<TableTemplateShopgift>(3)->LocalPrice(), "$1.99");  // no shop row 9
}

TEST_F(TableTemplatesTest, StorePricesKeepTheirDecimalPlaces) {
    struct Case {
        PriceDecimal value;
        std::string text;
    };
    // The first number holds all the digits and the second says how many stand after the point.
    // {5, 2} needs zeros filled in to give 0.05, {-150, 1} keeps its sign and its last zero, and
    // {7, 0} has no point at all.
    for (const Case& c : {Case{{199, 2}, "1.99"}, Case{{5, 2}, "0.05"}, Case{{-150, 1}, "-15.0"}, Case{{7, 0}, "7"},
                          Case{{0, 2}, "0.00"}, Case{{600, 2}, "6.00"}})
        EXPECT_EQ(c.value.ToString(), c.text);
    // Multiplying changes the digits and leaves the places alone: 200 * 3 is 600, still with two
    // places, so the result is 6.00 and not 6.
    EXPECT_EQ((PriceDecimal{200, 2} * 3).ToString(), "6.00");
}

TEST_F(TableTemplatesTest, SpriteIndexesCountRunsOfOneAtlas) {
    DataManager& data = HubData();
    // The cells are id, name and atlas. Atlas A comes back after B, and the name "a" appears in
    // both atlases, which are the two cases checked below.
    LoadTables(data, {{"sprite", {{"1", "a", "A"}, {"2", "b", "A"}, {"3", "a", "B"}, {"4", "c", "A"}, {"5", "d", "A"}}}});
    TableTemplateSprite::CalcSpriteIndex();
    std::vector<int> indexes;
    for (auto* sprite : data.GetTables<TableTemplateSprite>()) indexes.push_back(sprite->SpriteIndex);
    // The index counts up while the atlas stays the same and restarts at 0 when it changes. Rows 4
    // and 5 therefore get 0 and 1, although atlas A already had two sprites before B.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 0, 0, 1}));
    // Rows 1 and 3 are both named "a"; the first one keeps the name.
    EXPECT_EQ(TableTemplateSprite::SpriteNameIds.at("a"), 1);
    EXPECT_TRUE(TableTemplateSprite::IsExist("d"));
    EXPECT_FALSE(TableTemplateSprite::IsExist("e"));
}

TEST_F(TableTemplatesTest, RowsReadTheirColumnsInOrder) {
    DataManager& data = HubData();
    LoadTables(data, {{"message_box", {{"3", "SeverClose", "MatchMessageBox", "t", "10005", "c", "10006", "", "", "-1", "w", "12",
                                 "ok", "10026", "no", "10027", "true"}}},
               {"scene", {{"2", "Login", "Configs/Scenes/Login", "Login", "Morning", "Bgm", "Button", "x", "", ""},
                          {"4", "Game3D", "c", "Combat", "Night", "Bgm", "Nope", "x", "big", "small"}}},
               {"effect", {{"10002", "Other_BaoDou", "burst", "Prefabs/Effects/Other_BaoDou", "BornInWorld", "CloseUp",
                            "0.1", "1.2", "0", "1", "2", "1", "Prefabs/Cameras/Shake", "0.3"}}},
               {"audio", {{"200008", "PickUp", "UI/UI_PickUp", "UI", "true", "false", "true", "0.5"}}},
               {"sevenday", {{"1", "2", "1", "Icon_140_Prompt"}, {"2", "1", "100", "NoSuchSprite"}}}});
    // "Nope" and "NoSuchSprite" are no names of their enums, yet reading them logs no error; the
    // fields get the enum's invalid value instead. This check has to come before the short row at
    // the end, which does log one.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    auto* box = data.GetTableData<TableTemplateMessageBox>(3);
    EXPECT_EQ(box->UIName, UIDefine::Name::MatchMessageBox);
    EXPECT_EQ(box->TitleId, 10005);
    EXPECT_EQ(box->Content1Id, 10006);
    EXPECT_EQ(box->Content2Id, -1);
    EXPECT_EQ(box->WarningContentId, 12);
    EXPECT_EQ(box->ConfirmTextId, 10026);
    EXPECT_EQ(box->CancelTextId, 10027);
    EXPECT_TRUE(box->IsClose);

    auto* login = data.GetTableData<TableTemplateScene>(2);
    EXPECT_EQ(login->SceneType, SceneType::Login);
    EXPECT_EQ(login->SpecialBgmAudioId, AudioId::Button);
    auto* board = data.GetTableData<TableTemplateScene>(4);
    EXPECT_EQ(board->DayType, DayType::Night);
    EXPECT_EQ(board->SpecialBgmAudioId, TypeUtils::GetEnumInvalid<AudioId>());
    EXPECT_EQ(board->SmallEntranceAnimationPath, "small");
    // Row 2 is a Login scene, so the first row of type Combat is row 4.
    EXPECT_EQ(TableTemplateScene::GetFirstCombatScene(), static_cast<SceneId>(4));

    auto& effect = *data.GetTableData<TableTemplateEffect>(10002)->EffectDatabaseValue;
    EXPECT_EQ(effect.EffectResourcePath, "Prefabs/Effects/Other_BaoDou");
    EXPECT_EQ(effect._bodyPointString, "CloseUp");
    EXPECT_FLOAT_EQ(effect.DurationTime, 1.2f);
    // The offset is read from three cells in a row, "0", "1" and "2", so a shift by one column
    // would show up in z.
    EXPECT_FLOAT_EQ(effect.PositionOffset.z, 2.0f);
    EXPECT_TRUE(effect.IsFadeOut());
    EXPECT_FLOAT_EQ(effect.CameraShakeTime, 0.3f);

    auto* pickUp = data.GetTableData<TableTemplateAudio>(static_cast<int>(AudioId::PickUp));
    // The cell holds the path below the audio folder; the row puts "Audios/" in front.
    EXPECT_EQ(pickUp->ResourcePath, "Audios/UI/UI_PickUp");
    EXPECT_EQ(pickUp->AudioType, AudioManager::AudioTypeSource::AudioType::UI);
    EXPECT_TRUE(pickUp->IsFadeOut);

    EXPECT_EQ(data.GetTableData<TableTemplateSevenday>(1)->Icon, SpriteId::Icon_140_Prompt);
    EXPECT_EQ(data.GetTableData<TableTemplateSevenday>(2)->Icon, TypeUtils::GetEnumInvalid<SpriteId>());

    // A message box row of 16 cells is short one flag.
    TestDataManager shortBox;  // a store of its own: the rows need no other table
    shortBox.Load({{"message_box", {DataPacker::Row(16, "1")}}});
    EXPECT_EQ(log.Count(engine::LogType::Error, "max column count[16]"), 1);
}

TEST_F(TableTemplatesTest, UnregisteredRowTypesReadTheirColumns) {
    std::vector<std::string> pool = {"9", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
    // The grid holds positions in the string pool, not values. Column 0 points at "9", which
    // becomes the id, and column 9 points at "19", which becomes the last audio id.
    DataPacker::IndexRows grid = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    TableSerializer reader("model_audio", grid, pool);
    TableTemplateModelAudio audio(0);
    // Called directly because this row type is not loaded through the data manager here. The id 0
    // given to the constructor is replaced by the 9 that is read.
    audio.MapData(reader);
    EXPECT_EQ(audio.TemplateId(), 9);
    EXPECT_EQ(audio.GetAudioId(TableTemplateModelAudio::AudioType::ShaChe), static_cast<AudioId>(19));
    // This 9 is an audio type outside the enum and has nothing to do with the template id 9 above.
    // It gives the invalid id and one logged error.
    EXPECT_EQ(audio.GetAudioId(static_cast<TableTemplateModelAudio::AudioType>(9)), TypeUtils::GetEnumInvalid<AudioId>());
    EXPECT_EQ(log.Count(engine::LogType::Error, "Invalid audio type 9"), 1);
}

TEST_F(TableTemplatesTest, PostImportIsSpreadOverFourFrames) {
    DataManager& data = HubData();
    LoadTables(data, {{"level_integral", {{"1", "8", "130", "1"}}}, {"sprite", {{"0", "hand", "UI/Atlases/Game"}}}});
    auto* host = engine::SceneObject::Create("host")->AddComponent<RoutineHost>();
    auto handle = host->StartRoutine(TableLoader::AllTablePostImportData(TablesOf(data)));
    // The routine runs up to its first wait as soon as it is started, so the level index is filled
    // before any frame has been stepped.
    EXPECT_EQ(TableTemplateLevelIntegral::LevelDatas.size(), 1u);
    Runtime().Step(0.02f);
    Runtime().Step(0.02f);
    // Two frames in, the sprite names are still missing; the third frame brings them and the
    // fourth only ends the routine. Code that needs an index must wait for the routine to finish.
    EXPECT_TRUE(TableTemplateSprite::SpriteNameIds.empty());
    Runtime().Step(0.02f);
    EXPECT_EQ(TableTemplateSprite::SpriteNameIds.size(), 1u);
    EXPECT_TRUE(handle.IsRunning());
    Runtime().Step(0.02f);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(data.TextDict().UnInitOrNull());
    // With no language rows loaded, a lookup gives an empty text instead of failing.
    EXPECT_EQ(data.TextDict().GetString("any"), "");

    // Outside play (tool use) nothing is imported.
    TableTemplates::ResetIndexesForTests();
    engine::Application::SetPlaying(false);
    EXPECT_TRUE(RunToEnd(TableLoader::AllTablePostImportData(TablesOf(data)), 1));
    // The playing flag is global, so it is put back at once.
    engine::Application::SetPlaying(true);
    EXPECT_TRUE(TableTemplateLevelIntegral::LevelDatas.empty());
}

#ifdef TILEGAME_CONTENT_DIR
TEST_F(TableTemplatesTest, TheShippedFilesLoadEveryTableWithoutAnError) {
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    engine::Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "tilegame-no-update").string());
    PathUtils::ResetForTests();
    // An update table file in this folder would mean the test is not looking at the shipped tables
    // alone, so it stops here if one exists.
    ASSERT_FALSE(std::filesystem::exists(PathUtils::UpdateTableDataPath()));

    DataManager& data = HubData();
    // Reads the tables and builds their indexes in one go, so PostImportRows is not called here.
    ASSERT_TRUE(RunToEnd(data.RegisterAsync()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
    for (const std::string& name : TableLoader::AllTableNames())
        EXPECT_GT(data.GetTableRowCount(TableLoader::TableTemplate(name)), 0) << name;

    // The client config's log switch reaches the client log after the tables.
    EXPECT_FALSE(LogManager::Instance()->DebugLogInReleaseBuild);

    // The indexes the game reads once the tables are in.
    for (int level = 1; level <= 30; ++level) EXPECT_TRUE(TableTemplateLevelIntegral::LevelDatas.contains(level)) << level;
    for (AudioId id : {AudioId::Button, AudioId::PickUp, AudioId::Merge2, AudioId::PassLevel, AudioId::TickTime})
        EXPECT_TRUE(data.IsTableContainsRow<TableTemplateAudio>(static_cast<int>(id)));
    // A name is held once even if several rows use it, so 172 counts different names, not rows.
    // Adding or removing a sprite name in the content means changing this number.
    EXPECT_EQ(TableTemplateSprite::SpriteNameIds.size(), 172u);
    for (const auto& name : EnumTableOf<SpriteId>().Names()) EXPECT_TRUE(TableTemplateSprite::IsExist(name)) << name;
    EXPECT_EQ(TableTemplateScene::GetFirstCombatScene(), static_cast<SceneId>(4));
    ASSERT_NE(TableTemplateShop::SpecialAD, nullptr);
    ASSERT_NE(TableTemplateShop::PiggyData, nullptr);
    EXPECT_FALSE(TableTemplateShop::SpecialList.empty());
    EXPECT_EQ(TableTemplateShop::ShopDatas.size(), static_cast<std::size_t>(data.GetTableRowCount<TableTemplateShop>()));
    EXPECT_NE(TableTemplateShopgift::ItemPackHintFreUndoShu, nullptr);
    EXPECT_EQ(TableTemplateShopgift::ItemPackMagnetClock, nullptr);  // no pack of boosters the game lacks
    EXPECT_NE(TableTemplateShopgift::ItemPackHeart, nullptr);
    EXPECT_EQ(TableTemplateLanguageCountry::DataList.size(), 15u);
    EXPECT_EQ(TableTemplateWinstreak::DataList.size(), 4u);
    for (auto* streak : TableTemplateWinstreak::DataList) EXPECT_FALSE(streak->RewardList.empty());
    EXPECT_EQ(TableTemplateSevenday::SevenDayTemplats.size(), 7u);
    EXPECT_FALSE(TableTemplateSevenday::SevenDayRed.empty());
    EXPECT_GT(TableTemplateZhuanPan::WeightTotle, 0);
    ASSERT_FALSE(TableTemplateMahjong::MahjongTemplates.empty());
    // Neighbours are compared in pairs, hence the start at 1. Ids must rise strictly, while
    // several faces may unlock at the same level.
    for (std::size_t i = 1; i < TableTemplateMahjong::MahjongTemplates.size(); ++i) {
        EXPECT_LT(TableTemplateMahjong::MahjongTemplates[i - 1]->TemplateId(), TableTemplateMahjong::MahjongTemplates[i]->TemplateId());
        EXPECT_LE(TableTemplateMahjong::MahjongTemplates[i - 1]->UnlockLevel, TableTemplateMahjong::MahjongTemplates[i]->UnlockLevel);
    }
    // Every hard pattern deals from faces of its own types, never from the whole table's fallback.
    const auto faces = board::FaceRowsOf(TableTemplateMahjong::MahjongTemplates);
    for (std::string_view pattern : board::HardLevelPatterns)
        EXPECT_FALSE(board::BuildHardPatternFaces(pattern, faces).empty()) << pattern;
    // The loop above tries each pattern by itself; this one goes the way a level does, from its
    // number to a pattern index to the faces, for the rows marked hard.
    for (const auto& [level, row] : TableTemplateLevelIntegral::LevelDatas)
        if (row->Type == board::LevelTypeHard) {
            std::string_view pattern = board::HardLevelPatterns[static_cast<std::size_t>(board::HardPatternIndex(level))];
            EXPECT_FALSE(board::BuildHardPatternFaces(pattern, faces).empty()) << "level " << level << " " << pattern;
        }
    // Every audio id and every text id the code names has its row.
    for (AudioId id : EnumTableOf<AudioId>().Values())
        EXPECT_TRUE(data.IsTableContainsRow<TableTemplateAudio>(static_cast<int>(id))) << static_cast<int>(id);
    for (LanguageId id : EnumTableOf<LanguageId>().Values())
        EXPECT_TRUE(data.IsTableContainsRow<TableTemplateLanguage>(static_cast<int>(id))) << static_cast<int>(id);
    // Every text id the message boxes name is in the language table.
    for (auto* box : data.GetTables<TableTemplateMessageBox>())
        for (int id : {box->TitleId, box->Content1Id, box->ConfirmTextId, box->CancelTextId})
            EXPECT_TRUE(data.IsTableContainsRow<TableTemplateLanguage>(id)) << box->TemplateId() << " " << id;
}
#endif

TEST_F(TableTemplatesTest, MessageBoxAndItemTextsComeFromTheLanguageTable) {
    DataManager& data = HubData();
    DataPacker::Row title{"10005"}, name{"20001"};
    // A language row is an id followed by one text for each language. Filling them all with the
    // same text keeps the result independent of the language in use.
    for (int c = 0; c < TableTemplateLanguage::LanguageTypeCount; ++c) {
        title.push_back("Out of moves");
        name.push_back("Coins");
    }
    // Text id 10005 has a language row and 10006 does not, while the item's second text id is -1,
    // so the getters below meet a found text, a missing one and none.
    LoadTables(data, {{"language", {title, name}},
               {"message_box", {{"3", "OutOfBox", "MatchMessageBox", "", "10005", "", "10006", "", "", "-1", "", "-1",
                                 "", "-1", "", "-1", "true"}}},
               {"item", {{"1", "", "20001", "", "-1", "Icon_140_Gold", "Icon_140_Gold", "Coin"}}}});
    auto* box = data.GetTableData<TableTemplateMessageBox>(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Title(), "Out of moves");
    EXPECT_EQ(box->Content1(), "Not 10006");  // no such row
    EXPECT_EQ(box->Comment(), box->Content1());
    EXPECT_EQ(box->Content2(), "");  // -1 is no text
    auto* coin = data.GetTableData<TableTemplateItem>(1);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coins");
    EXPECT_EQ(coin->Describe(), "");
}

}  // namespace
