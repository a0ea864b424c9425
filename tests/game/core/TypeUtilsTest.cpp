/*
 * Checks the enum tables registered through GAME_ENUM, the TypeUtils queries that read them, and
 * the trimming of type names. The small enums each provoke one case: a declared -1, negatives and
 * shared values, no members, no -1, nesting in a struct. Walk records the order in which
 * ForeachEnum visits the members, so that order can be compared as a list.
 */
#include "game/core/TypeUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

enum class Kind { None = -1, A = 0, B = 1 };
GAME_ENUM(Kind, None, A, B)

// Declared out of value order, with a shared value and two negatives.
enum class Mixed : int { Neg100 = -100, Z = 2, Y = 0, Alias = 2, M1 = -1, X = 7 };
GAME_ENUM(Mixed, Neg100, Z, Y, Alias, M1, X)

enum class Empty {};
GAME_ENUM(Empty, )

enum class NoInvalid { First = 3, Second = 4 };
GAME_ENUM(NoInvalid, First, Second)

struct Outer {
    enum class Inner { P = 0, Q = 1 };
};
// A nested enum is registered from outside its struct, by qualified name.
GAME_ENUM(Outer::Inner, P, Q)

template <class E>
std::vector<E> Walk() {
    std::vector<E> seen;
    TypeUtils::ForeachEnum<E>([&](E e) { seen.push_back(e); });
    return seen;
}

TEST(TypeUtilsTest, InvalidIsMinusOneForEveryEnum) {
    // The invalid value is a plain -1 cast to the enum. Whether it is also a declared member
    // differs: Kind has one, NoInvalid does not.
    EXPECT_EQ(static_cast<int>(TypeUtils::GetEnumInvalid<NoInvalid>()), -1);
    EXPECT_FALSE(TypeUtils::IsEnumDefined(TypeUtils::GetEnumInvalid<NoInvalid>()));
    EXPECT_TRUE(TypeUtils::IsEnumDefined(TypeUtils::GetEnumInvalid<Kind>()));
    EXPECT_TRUE(TypeUtils::IsEnumDefined(NoInvalid::Second));
    EXPECT_FALSE(TypeUtils::IsEnumDefined(static_cast<NoInvalid>(5)));
}

TEST(TypeUtilsTest, WalksByUnsignedValueWithTheNegativesLast) {
    // Read as unsigned, -1 is the largest value, so None comes last although it is declared first.
    // It still counts as a member.
    EXPECT_EQ(Walk<Kind>(), (std::vector<Kind>{Kind::A, Kind::B, Kind::None}));
    EXPECT_EQ(TypeUtils::GetEnumHead<Kind>(), Kind::A);
    EXPECT_EQ(TypeUtils::GetEnumCount<Kind>(), 3);
    // Z and Alias share the value 2 and are both visited. Among the negatives, -100 is the smaller
    // unsigned number and precedes -1.
    EXPECT_EQ(Walk<Mixed>(),
              (std::vector<Mixed>{Mixed::Y, Mixed::Z, Mixed::Alias, Mixed::X, Mixed::Neg100, Mixed::M1}));
    EXPECT_EQ(TypeUtils::GetEnumCount<Mixed>(), 6);
    EXPECT_EQ(TypeUtils::GetEnumHead<Mixed>(), Mixed::Y);
    EXPECT_EQ(TypeUtils::GetEnumHead<NoInvalid>(), NoInvalid::First);
}

TEST(TypeUtilsTest, AnEnumWithoutMembers) {
    EXPECT_EQ(TypeUtils::GetEnumCount<Empty>(), 0);
    // With no first member to return, the head falls back to the invalid value.
    EXPECT_EQ(TypeUtils::GetEnumHead<Empty>(), TypeUtils::GetEnumInvalid<Empty>());
    EXPECT_TRUE(Walk<Empty>().empty());
}

TEST(TypeUtilsTest, SortedDictionaryIsOrderedByName) {
    const auto& dict = TypeUtils::GetEnumSortedDictionary<Mixed>();
    std::vector<std::string> names;
    for (const auto& [name, value] : dict) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alias", "M1", "Neg100", "X", "Y", "Z"}));
    // A shared value keeps an entry under each of its names.
    EXPECT_EQ(dict.at("Alias"), Mixed::Z);
}

TEST(TypeUtilsTest, TheGameEnumsAreRegistered) {
    EXPECT_EQ(TypeUtils::GetEnumCount<ClientLogType>(), 5);
    EXPECT_EQ(EnumTableOf<ClientLogType>().Names(),
              (std::vector<std::string>{"Error", "Assert", "Warning", "Log", "Exception"}));
    EXPECT_EQ(TypeUtils::GetEnumCount<Entrance>(), 2);
    EXPECT_EQ(TagName(Tag::UIRoot), "UIRoot");
    EXPECT_EQ(TagName(Tag::ColliderTrigger), "ColliderTrigger");
    EXPECT_EQ(Walk<Outer::Inner>(), (std::vector<Outer::Inner>{Outer::Inner::P, Outer::Inner::Q}));
}

TEST(TypeUtilsTest, TypeNameWithoutNamespace) {
    // Everything up to the last dot is cut, while the plus of a nested type stays. A name ending
    // in a dot leaves nothing.
    EXPECT_EQ(TypeUtils::GetTypeNameWithoutNamespace("Quenn.Game.Outer+Inner"), "Outer+Inner");
    EXPECT_EQ(TypeUtils::GetTypeNameWithoutNamespace("GameRoot"), "GameRoot");
    EXPECT_EQ(TypeUtils::GetTypeNameWithoutNamespace("Broken."), "");
    EXPECT_EQ(TypeUtils::GetTypeNameWithoutNamespace(""), "");
    EXPECT_EQ(TypeUtils::GetTypeNameWithoutNamespace<LogManager>(), "LogManager");
    EXPECT_EQ(TypeUtils::GetTypeNameWithoutNamespace<engine::Vector3>(), "Vector3");
}

}  // namespace
