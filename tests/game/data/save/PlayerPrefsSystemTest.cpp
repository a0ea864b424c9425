/*
 * Checks that the preference system stores typed values and lists in the engine's KeyValueStore
 * and flushes them when asked. Values go in through the setters, and the tests read them back
 * through the getters or ask the store for its flush count and pending writes. The store is shared
 * state, so the expected counts depend on WorldTest giving every test a fresh one.
 */
#include "game/data/save/PlayerPrefsSystem.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::KeyValueStore;

namespace {

class PlayerPrefsSystemTest : public WorldTest {
protected:
    // Looked up after the world reset, which drops the instance.
    PlayerPrefsSystem& Prefs() { return *PlayerPrefsSystem::Instance(); }
    int Flushes() { return KeyValueStore::Main()->Flushes(); }
};

TEST_F(PlayerPrefsSystemTest, TheKindFollowsTheTypeOfTheDefault) {
    Prefs().SetInt("i", 4, false);
    Prefs().SetFloat("f", 2.5f, false);
    Prefs().SetString("s", "text", false);
    EXPECT_EQ(Prefs().GetValue<int>("i", 0), 4);
    EXPECT_EQ(Prefs().GetValue<float>("f", 0.0f), 2.5f);
    EXPECT_EQ(Prefs().GetValue<std::string>("s", ""), "text");
    // Another kind under the same key reads as absent.
    EXPECT_EQ(Prefs().GetInt("s", -1), -1);
    EXPECT_EQ(Prefs().GetString("i", "none"), "none");

    // Other types are neither read nor stored.
    KeyValueStore::Main()->SetInt("b", 1);
    // The store does hold 1 under this key, but bool isn't a supported type, so the default comes
    // back.
    EXPECT_EQ(Prefs().GetValue<bool>("b", false), false);
    EXPECT_EQ(Prefs().GetValue<double>("f", 9.0), 9.0);
    Prefs().SetValue<double>("d", 1.0, false);
    EXPECT_FALSE(Prefs().HasPref("d"));
}

TEST_F(PlayerPrefsSystemTest, AnImmediateSaveFlushesEvenWhenNothingWasStored) {
    Prefs().SetString("SystemSetting", "{}", false);
    EXPECT_EQ(Flushes(), 0);
    EXPECT_TRUE(KeyValueStore::Main()->HasPendingWrites());
    Prefs().SetString("SystemSetting", "{\"a\":1}", true);
    EXPECT_EQ(Flushes(), 1);
    EXPECT_FALSE(KeyValueStore::Main()->HasPendingWrites());
    // The bool itself isn't stored, yet the immediate flag still flushes, taking the count from 1
    // to 2.
    Prefs().SetValue<bool>("b", true, true);
    EXPECT_EQ(Flushes(), 2);
    Prefs().Save();
    EXPECT_EQ(Flushes(), 3);
}

TEST_F(PlayerPrefsSystemTest, ListsAreOneEntryPerElement) {
    // A count of zero or less gives no list at all, which differs from an empty list.
    EXPECT_FALSE(Prefs().GetValueList("k", 0, 5).has_value());
    EXPECT_FALSE(Prefs().GetValueList("k", -1, 5).has_value());
    EXPECT_EQ(Prefs().GetValueList("k", 3, 5), (std::vector<int>{5, 5, 5}));

    const std::vector<int> values{7, 8};
    Prefs().SetValueList("k", &values, true);
    EXPECT_EQ(Flushes(), 1);
    // Element keys are the list key followed by the index, so "k" spreads over "k0" and "k1".
    EXPECT_EQ(Prefs().GetInt("k0", 0), 7);
    EXPECT_EQ(Prefs().GetInt("k1", 0), 8);
    // Two elements are stored and three are asked for, so the last slot takes the default 0.
    EXPECT_EQ(Prefs().GetValueList("k", 3, 0), (std::vector<int>{7, 8, 0}));

    // A null list returns before the flush even with the immediate flag. The cast is needed
    // because a bare nullptr gives the template no element type to deduce.
    Prefs().SetValueList("k", static_cast<const std::vector<int>*>(nullptr), true);
    EXPECT_EQ(Flushes(), 1);

    const std::vector<std::string> texts{"a", "b"};
    Prefs().SetValueList("t", &texts, false);
    EXPECT_EQ(Flushes(), 1);
    EXPECT_EQ(Prefs().GetValueList("t", 2, std::string()), texts);
    const std::vector<float> floats{0.5f};
    Prefs().SetValueList("f", &floats, false);
    EXPECT_EQ(Prefs().GetValueList("f", 2, 1.0f), (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(PlayerPrefsSystemTest, DeleteClearAndHas) {
    Prefs().SetInt("a", 1, false);
    Prefs().SetInt("b", 2, false);
    EXPECT_TRUE(Prefs().HasPref("a"));
    Prefs().DeletePref("a");
    EXPECT_FALSE(Prefs().HasPref("a"));
    EXPECT_TRUE(Prefs().HasPref("b"));
    Prefs().Clear();
    EXPECT_FALSE(Prefs().HasPref("b"));
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(PlayerPrefsSystemTest, AnImmediateSaveReachesTheFileOfTheNextRun) {
    TempFolder folder;
    folder.UseAsDataFolders();
    KeyValueStore::SetMode(engine::StoreMode::File);
    Prefs().SetString("100", "{\"level\":3}", true);
    Prefs().SetString("RemoteConfig", "{}", false);
    // Setting the mode again drops what is only in memory and starts from the file, so the
    // unflushed RemoteConfig is gone.
    KeyValueStore::SetMode(engine::StoreMode::File);  // a crash, then the next run
    EXPECT_EQ(Prefs().GetString("100", ""), "{\"level\":3}");
    EXPECT_FALSE(Prefs().HasPref("RemoteConfig"));
}

}  // namespace
