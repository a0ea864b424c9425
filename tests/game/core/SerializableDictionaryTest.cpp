/*
 * Tests dictionaries whose JSON form is a list of keys beside a list of values, matched by
 * position. The plain and two-way kinds keep the order of insertion, while the sorted kind writes
 * its pairs in key order and rebuilds them when it is read.
 */
#include "game/core/SerializableDictionary.h"

#include "tests/support/TestWorld.h"

namespace {

class IntDict : public SerializableDictionary<std::string, int> {};
class SortedDict : public QuickSerializableSortedDictionary<std::string, int> {};
class IntTwoWay : public SerializableTwoWayDictionary<int, std::string> {};

class SerializableDictionaryTest : public WorldTest {};

TEST_F(SerializableDictionaryTest, ListsAreTheDictionary) {
    IntDict d;
    d.Add("a", 1);
    // Adding a key that exists overwrites its value and does not fail.
    d.Add("a", 2);
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_EQ(d["a"], 2);
    EXPECT_FALSE(d.Remove("zz"));
    d.Add("b", 3);
    EXPECT_EQ(engine::JsonRecord::ToJson(d), R"({"_keys":["a","b"],"_values":[2,3]})");
    // Key and value leave their lists together, so the remaining positions still match.
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_EQ(engine::JsonRecord::ToJson(d), R"({"_keys":["b"],"_values":[3]})");

    // Stored lists of unequal length: a key without a value is not found.
    IntDict stored;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"_keys":["a","b"],"_values":[1]})", stored));
    EXPECT_TRUE(stored.ContainsKey("a"));
    EXPECT_FALSE(stored.ContainsKey("b"));
    int v = 5;
    EXPECT_FALSE(stored.TryGetValue("b", v));
    // A failed lookup resets the output to the default, so the 5 is lost.
    EXPECT_EQ(v, 0);
    // The count follows the keys, including the one without a value.
    EXPECT_EQ(stored.Count(), 2u);
}

TEST_F(SerializableDictionaryTest, TwoWayReverseLookupsTakeTheFirstPosition) {
    IntTwoWay d;
    d.Add(1, "x");
    d.Add(2, "x");
    int key = 0;
    EXPECT_TRUE(d.TryGetKey("x", key));
    EXPECT_EQ(key, 1);
    // Removes the first match only, so key 2 with the same value stays.
    EXPECT_TRUE(d.RemoveValue("x"));
    EXPECT_EQ(d.Keys(), (std::vector<int>{2}));
    // Removing a pair needs both the key and the value to match.
    EXPECT_FALSE(d.Remove(std::pair<int, std::string>{2, "y"}));
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_TRUE(d.Remove(std::pair<int, std::string>{2, "x"}));
    EXPECT_FALSE(d.TryGetKey("x", key));
    EXPECT_FALSE(d.ContainsValue("x"));
}

TEST_F(SerializableDictionaryTest, SortedDictionaryStoresItsPairsInKeyOrder) {
    SortedDict d;
    d["b"] = 2;
    d["a"] = 1;
    d["c"] = 3;
    EXPECT_EQ(engine::JsonRecord::ToJson(d), R"({"_keys":["a","b","c"],"_values":[1,2,3]})");

    SortedDict back;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"_keys":["a","b"],"_values":[1]})", back));
    // A key without a value is dropped on reading.
    EXPECT_EQ(back.size(), 1u);
    EXPECT_EQ(back.at("a"), 1);

    SortedDict twice;
    try {
        engine::JsonRecord::FromJson(R"({"_keys":["a","b","a","c"],"_values":[1,2,3,4]})", twice);
        ADD_FAILURE() << "a repeated stored key was accepted";
    } catch (const DuplicateKeyError& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: a");
    }
    // The pairs before the repeated key stay, here a and b; reading stops there, so c is never
    // added.
    EXPECT_EQ(twice.size(), 2u);
    EXPECT_FALSE(twice.contains("c"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
