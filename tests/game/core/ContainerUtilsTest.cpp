/*
 * Pins down how the container helpers treat edge cases: null pointers, indexes out of range,
 * repeated values and keys present on both sides. The helpers take containers by pointer, and most
 * calls with null here expect a neutral answer instead of an error.
 */
#include "game/core/ContainerUtils.h"

#include <map>

#include "game/core/SerializableDictionary.h"
#include "tests/support/TestWorld.h"

namespace {

using V = std::vector<int>;

TEST(ContainerUtilsTest, ListsAndRanges) {
    V source{1, 2};
    V existing{9, 9, 9};
    // The existing list is emptied, refilled and returned itself, so its three nines must not
    // survive.
    EXPECT_EQ(ContainerUtils::ToList(&source, &existing), &existing);
    EXPECT_EQ(existing, (V{1, 2}));
    EXPECT_FALSE(ContainerUtils::ToList(static_cast<V*>(nullptr)));

    V list{1, 2, 3};
    ContainerUtils::Resize(&list, -1, [] { return 0; });
    EXPECT_EQ(list, (V{1, 2, 3}));
    ContainerUtils::Resize(&list, 5, [] { return 0; });
    EXPECT_EQ(list, (V{1, 2, 3, 0, 0}));
    ContainerUtils::Resize(&list, 1, [] { return 0; });
    EXPECT_EQ(list, (V{1}));

    int calls = 0;
    // The factory without an index is called for the last slot first, so the counter's 1, 2, 3
    // land as 3, 2, 1.
    EXPECT_EQ(ContainerUtils::NewArray<int>(3, [&] { return ++calls; }), (V{3, 2, 1}));
    EXPECT_EQ(ContainerUtils::NewArray<int>(3, [](int i) { return i * 10; }), (V{0, 10, 20}));

    V abcd{1, 2, 3, 4};
    // A negative start moves to 0 without shortening the count, so three elements come back, not
    // one. A count past the end is cut.
    EXPECT_EQ(*ContainerUtils::GetRange(&abcd, -2, 3), (V{1, 2, 3}));
    EXPECT_EQ(*ContainerUtils::GetRange(&abcd, 1, 10), (V{2, 3, 4}));
    EXPECT_TRUE(ContainerUtils::GetRange(&abcd, 1, 0)->empty());

    V two{5, 6};
    V none;
    EXPECT_EQ(ContainerUtils::ElementAt(&two, 2), 0);
    EXPECT_EQ(ContainerUtils::Last(&two), 6);
    EXPECT_EQ(ContainerUtils::Last(&none), 0);
    EXPECT_EQ(ContainerUtils::First(static_cast<V*>(nullptr)), 0);
    EXPECT_EQ(ContainerUtils::Find(&abcd, [](int x) { return x > 2; }), 3);
    EXPECT_TRUE(ContainerUtils::Contains(&abcd, 4));
    EXPECT_FALSE(ContainerUtils::Contains(static_cast<V*>(nullptr), 4));
    // Unlike the lookups above, ForEach does not accept null.
    EXPECT_THROW(ContainerUtils::ForEach(static_cast<V*>(nullptr), [](int) {}), std::invalid_argument);
}

TEST(ContainerUtilsTest, Comparisons) {
    auto diff = [](int a, int b) { return a - b; };
    V empty, one{1}, a{1, 2}, b{1, 2}, c{2, 1};
    EXPECT_TRUE(ContainerUtils::CompareTowListIsEqual(static_cast<V*>(nullptr), &empty, diff));
    EXPECT_FALSE(ContainerUtils::CompareTowListIsEqual(static_cast<V*>(nullptr), &one, diff));
    EXPECT_FALSE(ContainerUtils::CompareTowListIsEqual(&one, static_cast<V*>(nullptr), diff));
    EXPECT_TRUE(ContainerUtils::CompareTowListIsEqual(&a, &b, diff));
    EXPECT_FALSE(ContainerUtils::CompareTowArrayIsEqual(&a, &c, diff));
    V x{1, 1, 2}, y{1, 2, 2};
    // Order is ignored, and so is how often a value occurs: both lists have three elements drawn
    // from 1 and 2.
    EXPECT_TRUE(ContainerUtils::CompareTowListIsEqualUnSorted(&x, &y));
    EXPECT_FALSE(ContainerUtils::CompareTowListIsEqualUnSorted(&a, &one));
}

class SDict : public SerializableDictionary<std::string, int> {};

TEST(ContainerUtilsTest, DictionaryMergesAndText) {
    std::map<std::string, int> source{{"a", 1}}, target{{"a", 2}, {"b", 3}};
    // The first argument receives the entries, and its own value wins for a shared key: a stays 1,
    // and only b is added.
    ContainerUtils::AddRange(&source, &target);
    EXPECT_EQ(source, (std::map<std::string, int>{{"a", 1}, {"b", 3}}));

    SDict s, t;
    s.Add("a", 1);
    t.Add("a", 2);
    t.Add("c", 4);
    ContainerUtils::AddRange(&s, &t);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(s.Values(), (V{1, 4}));
    std::map<std::string, int> fromSerialised;
    ContainerUtils::AddRange(&fromSerialised, &t);
    EXPECT_EQ(fromSerialised.size(), 2u);

    std::map<int, std::string> one{{1, "x"}};
    EXPECT_EQ(ContainerUtils::ToString(&one), "Count:[1]\r\n{K[1]V[x]\r\n");
    EXPECT_EQ(ContainerUtils::ToString(static_cast<std::map<int, std::string>*>(nullptr)), "");
}

}  // namespace
