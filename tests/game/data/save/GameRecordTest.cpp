/*
 * Checks how GameRecord loads and saves the device settings, the account and the player's role as
 * JSON entries in the key-value store. The constructor reads the settings, whose LastAccount
 * selects the account entry; the role is loaded on first use under the id 100. Text that cannot be
 * read in full is copied to an entry marked .unreadable before a save can replace it. The tests
 * write entries with Store, build a GameRecord and then look at its fields, the raw entries and
 * the log; a second GameRecord plays the next start.
 */
#include "game/data/save/GameRecord.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/KeyValueStore.h"
#include "game/core/JsonUtil.h"
#include "game/data/save/RecordRanges.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::KeyValueStore;

namespace {

// Gives every field of a record a value unlike its default and unlike every other field's,
// so a field that is missing, misnamed or read into the wrong member shows in a round trip.
template <class R>
void FillDistinct(R& record, int& seed);
// Values must also lie inside the ranges that loading enforces, or a field would be reset and the
// round trip would fail for the wrong reason.
void Fill(int& v, int& seed) { v = 1000 + seed++; }
// A bool cannot be unique, but flipping the default still shows a field that was not stored.
void Fill(bool& v, int& seed) { v = !v, ++seed; }
void Fill(std::int64_t& v, int& seed) { v = 1'700'000'000'000 + seed++; }
// Quotes, Chinese text and a line break make the round trip depend on correct escaping and
// encoding.
void Fill(std::string& v, int& seed) { v = "text " + std::to_string(seed++) + " \"q\" 中文\n"; }
template <class R>
void Fill(std::shared_ptr<R>& v, int& seed) {
    // A new object is made even where the default is null, so nested records such as SDKData are
    // filled too.
    v = std::make_shared<R>();
    FillDistinct(*v, seed);
}
template <class R>
void FillDistinct(R& record, int& seed) {
    // Walks the record's JSON field list from left to right, so a field added to that list is
    // filled without a change here.
    std::apply([&](const auto&... f) { (Fill(record.*(f.member), seed), ...); }, engine::JsonFieldsOf<R>::Get());
}

std::vector<std::string> KeysOf(const std::string& json) {
    engine::JsonNode root;
    std::string error;
    EXPECT_TRUE(engine::JsonRecord::Parse(json, root, error)) << error;
    return root.keys;
}

class GameRecordTest : public WorldTest {
protected:
    static std::string Stored(const std::string& key) { return KeyValueStore::Main()->GetString(key, "(none)"); }
    static void Store(const std::string& key, const std::string& text) {
        KeyValueStore::Main()->SetString(key, text);
        KeyValueStore::Main()->Flush();
    }
};

TEST_F(GameRecordTest, AFirstStartGivesFreshRecords) {
    GameRecord record;
    auto role = record.Role();
    ASSERT_TRUE(role);
    EXPECT_EQ(record.RoleId(), 100);
    EXPECT_EQ(role->Level, 1);
    EXPECT_TRUE(role->isFirstInstall);
    EXPECT_TRUE(role->HaveNoActionUser);
    EXPECT_EQ(role->todayRewardH, -1);
    EXPECT_EQ(role->Language, "");
    EXPECT_EQ(role->GoldCoin + role->Hint + role->Heart + role->todayAppLaunchCount + role->LTVTotalCount, 0);
    ASSERT_TRUE(role->shop);
    EXPECT_EQ(role->shop->timeCoin, -1);
    EXPECT_EQ(role->shop->ShopGiftTime, -1);
    auto system = record.System();
    EXPECT_TRUE(system->IsUploadLogFiles && system->IsMusicOn && system->IsSoundEffectOn);
    EXPECT_FALSE(system->IsShakeEffectOn);
    ASSERT_TRUE(record.Account());
    EXPECT_EQ(record.Account()->LastChannel, "");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameRecordTest, EveryRecordRoundTripsThroughTheStoreFile) {
    TempFolder folder;
    folder.UseAsDataFolders();
    // The data folder must be set before this, so that the store file is written in the temporary
    // folder.
    KeyValueStore::SetMode(engine::StoreMode::File);

    int seed = 0;
    std::string systemJson, accountJson, roleJson;
    {
        GameRecord record;
        FillDistinct(*record.System(), seed);
        // LastAccount decides which entry the account is saved under and read from, so it gets its
        // value before Save, over the text the fill put there.
        record.System()->LastAccount = "player one";
        FillDistinct(*record.Account(), seed);
        FillDistinct(*record.Role(), seed);
        record.Save();
        systemJson = JsonUtil::ToJson(*record.System());
        accountJson = JsonUtil::ToJson(*record.Account());
        roleJson = JsonUtil::ToJson(*record.Role());
    }
    // Each save flushed: a store reopened without a flush of its own still has them.
    KeyValueStore::SetMode(engine::StoreMode::File);
    GameRecord reloaded;
    EXPECT_EQ(JsonUtil::ToJson(*reloaded.System()), systemJson);
    EXPECT_EQ(JsonUtil::ToJson(*reloaded.Account()), accountJson);
    EXPECT_EQ(JsonUtil::ToJson(*reloaded.Role()), roleJson);
    EXPECT_NE(reloaded.Account()->SDKData->rotate, "0");
    EXPECT_EQ(Stored("SystemSetting"), systemJson);
    EXPECT_EQ(Stored("100"), roleJson);

    const std::vector<std::string> roleKeys = {
        "Level", "PlayLevelTimes", "PiggyCoin", "GoldCoin", "Star", "Hint", "Freeze", "Undo", "Shuffle", "Heart",
        "HaveUseCoin", "HaveUseHint", "HaveUseFreeze", "HaveUseUndo", "HaveUseShuffle", "HaveShowInterAD",
        "HaveGotLevelChest", "MuteMuics", "MuteSoundEffect", "IsShake", "shop", "DailyVideoReward", "HadLogin",
        "isFirstInstall", "todayAppLaunchTime", "todayAppLaunchCount", "todayAddCoinFreeCount",
        "todayAddCoinFreeTime", "HaveNoActionUser", "HaveActivated", "UserChanner", "UserToken", "UserGaid",
        "todayFreeGiftTime", "todayFreeGift", "todayAdTime", "todayAdRevenueTotal", "LunchTime", "NotificationTime",
        "NotificationShortTime", "LTVTotalValue", "LTVTotalCount", "CountryCode", "GuideInfo", "RemoteMessageId",
        "RemoteMessageStatus", "IsRecharge", "RechargeTotal", "HeartRecoverStartTime", "InfiniteHeartStartTime",
        "InfiniteHeartTime", "todayRewardTime", "todayRewardH", "todayRewardIds", "PiggyHaveOpened",
        "RemoveADHaveOpened", "AttributionActived", "Language", "HaveSetLang"};
    // The exact keys are the save format: if a key such as MuteMuics changed, the value already
    // stored under it would no longer be read.
    EXPECT_EQ(KeysOf(roleJson), roleKeys);
    EXPECT_EQ(KeysOf(systemJson), (std::vector<std::string>{"IsShakeEffectOn", "LastAccount", "IsUploadLogFiles",
                                                             "IsMusicOn", "IsSoundEffectOn"}));
    EXPECT_EQ(KeysOf(accountJson), (std::vector<std::string>{"LastChannel", "SDKData"}));
    EXPECT_NE(roleJson.find("\"shop\":{\"specialType\":"), std::string::npos);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(GameRecordTest, AnUnreadableRecordIsKeptAsideBeforeAFreshOneReplacesIt) {
    // An object cut short, text that is not JSON, and valid JSON that is an array and not an
    // object.
    const char* damaged[] = {"{\"Level\":57,\"GoldCoin\":", "not a record", "[57]"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Empties the store, so the .unreadable entry of the last case does not push this one to
        // .unreadable1.
        KeyValueStore::ResetForTests();
        log.Clear();
        Store("100", text);

        GameRecord record;
        auto role = record.Role();
        EXPECT_EQ(role->Level, 1);
        ASSERT_TRUE(role->shop);
        EXPECT_EQ(role->shop->timeCoin, -1);
        EXPECT_EQ(Stored("100.unreadable"), text);
        EXPECT_EQ(log.Count(engine::LogType::Error, "GameRecord cannot read the stored RoleSetting; its text is kept "
                                                    "under 100.unreadable"),
                  1);

        // The game goes on and saves over the entry; the old text stays where it was put.
        role->Level = 2;
        // The fresh record now replaces the damaged entry, which is why the copy had to be made at
        // load time.
        record.SaveRole();
        EXPECT_EQ(JsonUtil::ImportFromJsonContent<RoleSetting>(Stored("100"))->Level, 2);
        EXPECT_EQ(Stored("100.unreadable"), text);
    }

    // A second damaged text does not push the first one out.
    Store("100", "still broken");
    GameRecord again;
    EXPECT_EQ(again.Role()->Level, 1);
    // The store was not reset after the loop, so [57] from its last turn still holds this name and
    // the next text takes a numbered one.
    EXPECT_EQ(Stored("100.unreadable"), "[57]");
    EXPECT_EQ(Stored("100.unreadable1"), "still broken");

    // The same rule holds for the device settings, read by the constructor.
    Store("SystemSetting", "{\"IsMusicOn\":fals");
    GameRecord settings;
    EXPECT_TRUE(settings.System()->IsMusicOn);
    EXPECT_EQ(Stored("SystemSetting.unreadable"), "{\"IsMusicOn\":fals");
}

TEST_F(GameRecordTest, ARecordWithFieldsItCannotTakeKeepsTheRestAndIsKeptAside) {
    struct Case {
        const char* text;
        const char* fields;  // as the log names them
        int level, coins, hearts;
    };
    // A refused field falls back to its default, Level to 1 and the coins and hearts to 0, while
    // its neighbours are kept. Text and arrays do not fit an int, nor do 1e10 and 99999999999.
    // 2147483647 does fit but lies above MaxLevel, 1000000; 0 is below the lowest level, and -3
    // hearts and a LunchTime of -5 are negative. A field inside the shop is logged by its bare
    // name.
    const Case cases[] = {
        {R"({"Level":"seven","GoldCoin":990,"Heart":4})", "Level", 1, 990, 4},
        {R"({"Level":1e10,"GoldCoin":990,"Heart":4})", "Level", 1, 990, 4},
        {R"({"Level":12,"GoldCoin":[1,2],"Heart":4})", "GoldCoin", 12, 0, 4},
        {R"({"Level":2147483647,"GoldCoin":990,"Heart":4})", "Level", 1, 990, 4},
        {R"({"Level":12,"GoldCoin":99999999999,"Heart":-3})", "GoldCoin, Heart", 12, 0, 0},
        {R"({"Level":0,"GoldCoin":990,"Heart":4,"LunchTime":-5})", "Level, LunchTime", 1, 990, 4},
        {R"({"Level":12,"GoldCoin":990,"Heart":4,"shop":{"specialType":"x","isBuyRemoveAD":true}})", "specialType", 12,
         990, 4},
    };
    // The shop case has to stay last, because the check after the loop reads the store it leaves
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KeyValueStore::ResetForTests();
        log.Clear();
        Store("100", c.text);

        GameRecord record;
        auto role = record.Role();
        EXPECT_EQ(role->Level, c.level);
        EXPECT_EQ(role->GoldCoin, c.coins);
        EXPECT_EQ(role->Heart, c.hearts);
        // The copy holds the whole text, the good fields too, so a value that was refused can
        // still be looked up.
        EXPECT_EQ(Stored("100.unreadable"), c.text);
        EXPECT_EQ(log.Count(engine::LogType::Error, std::string("GameRecord cannot read every field of the stored "
                                                                "RoleSetting; its text is kept under 100.unreadable, "
                                                                "and these fields start afresh: ") +
                                                        c.fields),
                  1);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(RecordRanges::ResetOutOfRange(*role).empty()) << "what is kept is in range";
    }
    // The shop's own good fields were read.
    EXPECT_TRUE(GameRecord().Role()->shop->isBuyRemoveAD);

    // The ends of each range are good values, kept without a copy aside.
    KeyValueStore::ResetForTests();
    log.Clear();
    // Limits count as inside the range, so a player at level 1000000 is not reset to 1.
    Store("100", R"({"Level":1000000,"GoldCoin":2147483647,"Heart":0,"todayRewardH":-1,"LunchTime":253402300799999})");
    GameRecord record;
    EXPECT_EQ(record.Role()->Level, RecordRanges::MaxLevel);
    EXPECT_EQ(record.Role()->GoldCoin, 2147483647);
    EXPECT_FALSE(KeyValueStore::Main()->HasKey("100.unreadable"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameRecordTest, AGoodRecordIsReadAndLeftAsItIsAtStart) {
    RoleSetting saved;
    saved.Level = 42;
    saved.GoldCoin = 990;
    saved.isFirstInstall = false;
    saved.shop->isBuyRemoveAD = true;
    std::string text = JsonUtil::ToJson(saved);
    Store("100", text);

    GameRecord record;
    auto role = record.Role();
    EXPECT_EQ(role->Level, 42);
    EXPECT_EQ(role->GoldCoin, 990);
    EXPECT_FALSE(role->isFirstInstall);
    EXPECT_TRUE(role->shop->isBuyRemoveAD);
    // Loading a good record leaves its entry as it was, and a Save without changes gives the same
    // text again.
    EXPECT_EQ(Stored("100"), text);
    EXPECT_FALSE(KeyValueStore::Main()->HasKey("100.unreadable"));
    record.Save();
    EXPECT_EQ(Stored("100"), text);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameRecordTest, NoAccountNameCanOverwriteAnotherEntry) {
    Store("RemoteConfig", "{\"remote\":1}");
    // AccountKey turns an account name into a store key, so that a name equal to another entry's
    // key does not reach that entry.
    std::string alice = GameRecord::AccountKey("alice");
    {
        GameRecord setup;
        setup.Role()->Level = 9;
        setup.SaveRole();
        setup.SaveAccoundInfo("alice", "alice-channel", nullptr);
    }
    // Each name is itself the key of another entry or of a copy set aside. The account must land
    // under a key of its own while the remote entry, the role at level 9 and alice's channel stay
    // as they were.
    const std::string names[] = {"SystemSetting", "100", "RemoteConfig", alice, alice + ".unreadable",
                                 "SystemSetting.unreadable"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameRecord record;
        record.SaveAccoundInfo(name, "channel of " + name, nullptr);

        EXPECT_EQ(Stored("RemoteConfig"), "{\"remote\":1}");
        auto system = JsonUtil::ImportFromJsonContent<SystemSetting>(Stored("SystemSetting"));
        ASSERT_TRUE(system);
        EXPECT_EQ(system->LastAccount, name);
        auto role = JsonUtil::ImportFromJsonContent<RoleSetting>(Stored("100"));
        ASSERT_TRUE(role);
        EXPECT_EQ(role->Level, 9);
        EXPECT_EQ(JsonUtil::ImportFromJsonContent<AccountSetting>(Stored(alice))->LastChannel, "alice-channel");

        GameRecord reloaded;
        EXPECT_EQ(reloaded.Account()->LastChannel, "channel of " + name);
    }
    EXPECT_NE(GameRecord::AccountKey("ab"), GameRecord::AccountKey("a"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(GameRecordTest, SigningInKeepsEachAccountsOwnRecord) {
    GameRecord record;
    auto sdk = std::make_shared<SDKData>();
    sdk->userId = "u-1";
    record.SaveAccoundInfo("first", "google", sdk);
    EXPECT_EQ(record.System()->LastAccount, "first");
    EXPECT_EQ(record.Account()->SDKData->userId, "u-1");

    // The short form keeps the channel and reply already loaded for the account.
    record.SaveAccoundInfo("first");
    EXPECT_EQ(record.Account()->LastChannel, "google");
    EXPECT_EQ(record.Account()->SDKData->userId, "u-1");

    // Another account starts from its own (empty) record, not from the last one's.
    record.SaveAccoundInfo("second");
    EXPECT_EQ(record.System()->LastAccount, "second");
    EXPECT_EQ(record.Account()->LastChannel, "");
    // The second account has no stored reply, so SDKData is null here and must not be followed.
    EXPECT_EQ(record.Account()->SDKData, nullptr);
    GameRecord reloaded;
    EXPECT_EQ(reloaded.Account()->LastChannel, "");
    reloaded.SaveAccoundInfo("first");
    // Read back from the first account's entry, which the switch to second left untouched.
    EXPECT_EQ(reloaded.Account()->SDKData->userId, "u-1");

    // An empty account changes and writes nothing.
    int flushes = KeyValueStore::Main()->Flushes();
    reloaded.SaveAccoundInfo("", "x", nullptr);
    EXPECT_EQ(reloaded.System()->LastAccount, "first");
    EXPECT_EQ(KeyValueStore::Main()->Flushes(), flushes);
}

TEST_F(GameRecordTest, RoleIdRules) {
    GameRecord record;
    // Nothing loaded: nothing to write, nothing to say.
    record.SaveRole();
    record.SaveAccount();
    EXPECT_FALSE(KeyValueStore::Main()->HasKey("100"));
    // Not even the constructor writes: a store without settings is read and left empty.
    EXPECT_EQ(KeyValueStore::Main()->Flushes(), 0);
    EXPECT_TRUE(log.Entries().empty());

    // The first load always takes the id 100.
    record.SetRoleId(200);
    EXPECT_EQ(record.RoleId(), 100);
    record.Role()->Level = 5;
    record.SaveRole();

    // Later ids select their own entry.
    record.SetRoleId(200);
    // No entry 200 exists yet, so the role starts afresh at level 1, and the level 5 saved under
    // 100 stays there.
    EXPECT_EQ(record.Role()->Level, 1);
    record.Role()->Level = 8;
    record.SaveRole();
    EXPECT_EQ(JsonUtil::ImportFromJsonContent<RoleSetting>(Stored("100"))->Level, 5);
    EXPECT_EQ(JsonUtil::ImportFromJsonContent<RoleSetting>(Stored("200"))->Level, 8);

    // An invalid id loads and writes nothing.
    record.SetRoleId(-1);
    // The role in memory stays the one loaded under 200, but with the id at -1 SaveRole refuses to
    // write it.
    EXPECT_EQ(record.Role()->Level, 8);
    record.SaveRole();
    EXPECT_FALSE(KeyValueStore::Main()->HasKey("-1"));
    EXPECT_EQ(ClientLines(log, engine::LogType::Error),
              std::vector<std::string>{"LoadRole _roleId is invalid! id = -1"});
    EXPECT_EQ(ClientLines(log, engine::LogType::Log),
              std::vector<std::string>{"SaveRole _roleId is invalid!（可能调用时机太早）"});
}

}  // namespace
