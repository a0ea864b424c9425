/*
 * Tests a dictionary that can be searched by key or by value, and one whose key is an ordered
 * pair. The two-way one keeps both sides unique: Add and construction throw on a repeat, while Set
 * returns false and leaves the entries as they were. Adding a taken pair key is refused with
 * false, but AddAll overwrites.
 */
#include "game/core/PairKeyDictionary.h"
#include "game/core/TwoWayDictionary.h"

#include "tests/support/TestWorld.h"

namespace {

class KeyedDictionaryTest : public WorldTest {};

TEST_F(KeyedDictionaryTest, TwoWayRefusesRepeatsInEitherDirection) {
    TwoWayDictionary<std::string, int> d{{"a", 1}};
    EXPECT_THROW(d.Add("b", 1), DuplicateKeyError);
    EXPECT_THROW(d.Add("a", 2), DuplicateKeyError);
    EXPECT_EQ(d.Count(), 1u);
    std::string key;
    EXPECT_TRUE(d.TryGetKey(1, key));
    EXPECT_EQ(key, "a");
    EXPECT_FALSE(d.ContainsValue(2));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // Value 1 belongs to "a". Set reports this by its result and one log entry, whereas the
    // throwing Add calls above logged nothing.
    EXPECT_FALSE(d.Set("b", 1));
    EXPECT_FALSE(d.ContainsKey("b"));
    EXPECT_EQ(log.Count(engine::LogType::Error, "An item with the same key has already been added."), 1);

    // Replacing a key's own value must also drop the old reverse entry, or value 1 would still
    // lead to "a".
    EXPECT_TRUE(d.Set("a", 2));
    EXPECT_FALSE(d.TryGetKey(1, key));
    EXPECT_TRUE(d.TryGetKey(2, key));
    EXPECT_EQ(d["a"], 2);
    EXPECT_EQ(d["missing"], 0);
}

TEST_F(KeyedDictionaryTest, TwoWayBuiltFromPairsWithARepeatedValueFails) {
    using D = TwoWayDictionary<std::string, int>;
    // The extra parentheses stop the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_THROW((D{{"a", 1}, {"b", 1}}), DuplicateKeyError);
    EXPECT_THROW((D{{"a", 1}, {"a", 2}}), DuplicateKeyError);
}

TEST_F(KeyedDictionaryTest, TwoWaySetOntoAnotherKeysValueKeepsTheEntry) {
    TwoWayDictionary<std::string, int> d{{"a", 1}, {"b", 2}};
    EXPECT_FALSE(d.Set("a", 2));
    EXPECT_EQ(d["a"], 1);
    EXPECT_EQ(d["b"], 2);
    std::string key;
    EXPECT_TRUE(d.TryGetKey(1, key));
    EXPECT_EQ(key, "a");
    EXPECT_EQ(d.Count(), 2u);
}

TEST_F(KeyedDictionaryTest, TwoWayRemovals) {
    TwoWayDictionary<std::string, int> d{{"a", 1}, {"b", 2}};
    EXPECT_TRUE(d.Remove(std::pair<std::string, int>{"a", 5}));  // the value is not compared
    EXPECT_FALSE(d.ContainsValue(1));
    EXPECT_FALSE(d.RemoveValue(7));
    // Contains compares the value as well, unlike the removal by pair above.
    EXPECT_FALSE(d.Contains({"b", 3}));
    EXPECT_TRUE(d.Contains({"b", 2}));
    EXPECT_TRUE(d.RemoveValue(2));
    EXPECT_FALSE(d.ContainsKey("b"));
    EXPECT_EQ(d.Count(), 0u);
}

TEST_F(KeyedDictionaryTest, PairKeys) {
    PairKeyDictionary<std::string, std::string, int> d;
    EXPECT_TRUE(d.Add("x", "y", 1));
    EXPECT_TRUE(d.Add("y", "x", 2));
    EXPECT_FALSE(d.Add("x", "y", 3));
    EXPECT_EQ(d.size(), 2u);
    int v = 0;
    EXPECT_FALSE(d.TryGetValue("x", "z", v));
    EXPECT_EQ(d.At("x", "y"), 1);
    EXPECT_THROW(d.At("x", "z"), std::out_of_range);

    PairKeyDictionary<std::string, std::string, int> other;
    other.Add("x", "y", 10);
    other.Add("q", "r", 11);
    // The entry for ("x", "y") goes from 1 to 10. A null source is ignored.
    d.AddAll(&other);
    d.AddAll(nullptr);
    EXPECT_EQ(d.At("x", "y"), 10);
    EXPECT_EQ(d.At("q", "r"), 11);
    EXPECT_TRUE(d.Remove("q", "r"));
    EXPECT_FALSE(d.Remove("q", "r"));

    OrderredPairKeyDictionary<int, int, int> o;
    o.Add(2, 1, 0);
    o.Add(1, 9, 0);
    o.Add(1, 3, 0);
    // Keys come sorted by first part, then by second, whatever the order of adding.
    auto keys = o.Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], (PairKey<int, int>{1, 3}));
    EXPECT_EQ(keys[1], (PairKey<int, int>{1, 9}));
    EXPECT_EQ(keys[2], (PairKey<int, int>{2, 1}));
}

}  // namespace
