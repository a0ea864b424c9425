/*
 * Pins down the edge cases of the collection helpers: missing keys, null containers, wrap-around
 * at the end of a list, ranges that run too far, and null objects. Most tests are small tables of
 * inputs and expected results run through one loop. The fixture resets the world around each test,
 * since some of them create scene objects or draw from the engine's shared random sequence.
 */
#include "toolkit/CollectionsExtension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"
#include "toolkit/Compare.h"

using Halvex::CollectionsExtension;
using Strings = std::vector<std::string>;

namespace {

using CollectionsExtensionTest = WorldTest;

TEST_F(CollectionsExtensionTest, DictionaryOperations) {
    std::map<std::string, int> d{{"a", 1}};
    // TryAdd leaves a present key alone, so "a" stays 1 here and not 9; TrySet then makes it 5.
    CollectionsExtension::TryAdd(d, "a", 9);
    // TryAddx gives back the map itself, so the chained index adds "c" to d and not to a copy.
    CollectionsExtension::TryAddx(d, "b", 2)["c"] = 3;
    CollectionsExtension::TrySet(d, "a", 5);
    CollectionsExtension::AddOrReplace(d, "b", 6);
    EXPECT_EQ(d, (std::map<std::string, int>{{"a", 5}, {"b", 6}, {"c", 3}}));

    EXPECT_EQ(CollectionsExtension::TryGet(d, "a"), 5);
    // A missing key gives the value type's default, 0 for int and null for a pointer, unless the
    // call names a fallback.
    EXPECT_EQ(CollectionsExtension::TryGet(d, "x"), 0);
    EXPECT_EQ(CollectionsExtension::TryGet(d, "x", 42), 42);
    const std::map<std::string, int>* none = nullptr;
    EXPECT_EQ(CollectionsExtension::TryGet(none, "a"), 0);
    std::map<int, engine::SceneObject*> empty;
    EXPECT_EQ(CollectionsExtension::TryGet(empty, 3), nullptr);

    std::map<std::string, std::vector<int>> lists;
    // Adds an empty list for a missing key and returns a reference to the stored one, so the
    // second call appends to the same list.
    CollectionsExtension::TryGetInstance(lists, "k").push_back(1);
    CollectionsExtension::TryGetInstance(lists, "k").push_back(2);
    EXPECT_EQ(lists["k"], (std::vector<int>{1, 2}));
}

TEST_F(CollectionsExtensionTest, NextIndexAndCursors) {
    const Strings abc{"a", "b", "c"};
    const struct {
        std::string value;
        int next;
    } byValue[] = {{"a", 1}, {"b", 2}, {"c", 0}, {"x", 0}};
    for (const auto& c : byValue) EXPECT_EQ(CollectionsExtension::GetNextIndex(abc, c.value), c.next) << c.value;
    EXPECT_EQ(CollectionsExtension::GetNextIndex(abc, 1), 2);
    EXPECT_EQ(CollectionsExtension::GetNextIndex(abc, 2), 0);
    // The argument could be a value or an index. As a value, 0 is not in the list and would give
    // 0; the expected 1 shows it is taken as an index.
    EXPECT_EQ(CollectionsExtension::GetNextIndex(std::vector<int>{7, 8, 9}, 0), 1) << "an int list steps by index";

    // Only the size matters: the list is treated as a ring of five positions.
    const std::vector<int> five(5);
    const struct {
        int from, to, count;
        std::vector<int> cursors;
    } rings[] = {{3, 1, 3, {3, 4, 0}}, {1, 3, 2, {1, 2}}, {2, 2, 0, {}}, {4, 0, 1, {4}}, {0, 4, 4, {0, 1, 2, 3}}};
    for (const auto& r : rings) {
        EXPECT_EQ(CollectionsExtension::GetCursorCount(five, r.from, r.to), r.count) << r.from << "->" << r.to;
        EXPECT_EQ(CollectionsExtension::GetCursores(five, r.from, r.to), r.cursors) << r.from << "->" << r.to;
    }
}

TEST_F(CollectionsExtensionTest, IntersectionRangesAndEmptiness) {
    EXPECT_TRUE(CollectionsExtension::isIntersectWith(Strings{"a", "b"}, Strings{"b", "c"}));
    EXPECT_FALSE(CollectionsExtension::isIntersectWith(Strings{"a"}, Strings{"c"}));
    std::vector<engine::SceneObject*> nulls{nullptr};
    EXPECT_FALSE(CollectionsExtension::isIntersectWith(nulls, nulls)) << "a shared null counts as none";

    const std::vector<int> list{0, 1, 2, 3, 4};
    const struct {
        int index, count;
        std::vector<int> range;
    } ranges[] = {{1, 2, {1, 2}}, {3, 2, {3, 4}}, {3, 9, {3, 4}}, {0, 0, {}}};
    for (const auto& r : ranges) EXPECT_EQ(CollectionsExtension::GetRangeSafe(list, r.index, r.count), r.range);

    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(CollectionsExtension::IsNullOrEmpty(none));
    EXPECT_TRUE(CollectionsExtension::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_FALSE(CollectionsExtension::IsNullOrEmpty(list));
}

TEST_F(CollectionsExtensionTest, RandomOperationsKeepTheItems) {
    // A fixed seed makes the draws below the same on each run.
    engine::Random::InitState(11);
    std::vector<int> list;
    CollectionsExtension::RandomAdd(list, 1);
    EXPECT_EQ(list, std::vector<int>{1});
    for (int i = 2; i <= 20; ++i) CollectionsExtension::RandomAdd(list, i);
    // The item 20 was added last, so finding it at the back would mean it had been appended.
    EXPECT_NE(list.back(), 20) << "never added at the end";
    EXPECT_EQ(list.size(), 20u);

    std::vector<int> shuffled = list;
    CollectionsExtension::RandomList(shuffled);
    // Sorted copies are compared, so the order may differ but a lost or doubled item fails the
    // test.
    std::vector<int> a = list, b = shuffled;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);

    // RandomGet takes the item out of the list. The values 1 to 20 are distinct, so a count of 0
    // afterwards proves it; GetRandomItem below leaves its item in place.
    int taken = CollectionsExtension::RandomGet(&list);
    EXPECT_EQ(list.size(), 19u);
    EXPECT_EQ(std::count(list.begin(), list.end(), taken), 0);
    std::vector<int>* none = nullptr;
    EXPECT_EQ(CollectionsExtension::RandomGet(none), 0);
    std::vector<int> empty;
    EXPECT_EQ(CollectionsExtension::RandomGet(&empty), 0);
    int item = CollectionsExtension::GetRandomItem(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), item), 1);
}

TEST_F(CollectionsExtensionTest, JoinWritesLiveObjectsByName) {
    engine::SceneObject* tile = engine::SceneObject::Create("Tile");
    engine::SceneObject* gone = engine::SceneObject::Create("Gone");
    std::vector<engine::SceneObject*> objects{tile, nullptr, gone};
    engine::Object::DestroyImmediate(gone);
    // The slot still holds the address of the destroyed object, so it is cleared before Join reads
    // the list.
    objects[2] = nullptr;
    const struct {
        std::string joined, expected;
    } cases[] = {
        {CollectionsExtension::Join(std::vector<int>{3, 5}, ","), "3,5"},
        {CollectionsExtension::Join(std::vector<int>{}, ","), ""},
        {CollectionsExtension::Join(Strings{"a"}, ", "), "a"},
        {CollectionsExtension::Join(std::vector<bool>{true, false}, "|"), "True|False"},
        {CollectionsExtension::Join(std::vector<float>{1.5f, 0.1f}, ";"), "1.5;0.1"},
        {CollectionsExtension::Join(objects, ","), "Tile,,"},
        {CollectionsExtension::Join(static_cast<const Strings*>(nullptr), ","), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.joined, c.expected);
}

TEST_F(CollectionsExtensionTest, CompareDrivesAHashedSet) {
    Halvex::Compare<std::string> caseBlind([](const std::string& x, const std::string& y) { return x == y; });
    EXPECT_TRUE(caseBlind.Equals("a", "a"));
    // Items that compare equal must hash alike, or a hashed set would look for them in different
    // buckets.
    EXPECT_EQ(caseBlind.GetHashCode("a"), caseBlind.GetHashCode(std::string("a")));
    // Without a comparison function nothing is equal, not even a value to itself.
    Halvex::Compare<std::string> none;
    EXPECT_FALSE(none.Equals("a", "a"));

    using C = Halvex::Compare<int>;
    C byValue([](const int& x, const int& y) { return x == y; });
    // The hash and equality objects hold a pointer to the comparer, so byValue must outlive the
    // set; being declared first, it is destroyed after it.
    std::unordered_set<int, C::Hash, C::Equal> set(8, C::Hash{&byValue}, C::Equal{&byValue});
    set.insert(3);
    set.insert(3);
    set.insert(4);
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
