/*
 * Checks how ids are packed into the low 32 bits: the kind in bits 24-31, the sub type in bits
 * 16-23 and a counter below them. The tests go from counting and wrapping in the generator,
 * through its state before Init and its handling of unknown kinds, to reading, changing and
 * parsing single ids.
 */
#include "game/core/GuidGenerator.h"

#include "tests/support/TestWorld.h"

namespace {

class GuidTest : public WorldTest {};

TEST_F(GuidTest, IdsCarryKindAndCounterAndWrapInsideTheCounter) {
    GuidGenerator gen;
    gen.Init();
    std::uint64_t first = gen.GenerateGUID(ObjectType::TaskQueue, 0);
    EXPECT_EQ(first, (4ULL << 24) | 1);
    EXPECT_EQ(gen.GenerateGUID(ObjectType::TaskQueue, 0), (4ULL << 24) | 2);
    // Kinds count apart; the sub type goes into bits 16-23 only.
    EXPECT_EQ(gen.GenerateGUID(ObjectType::Actor, u'\x1203'), (1ULL << 24) | (3ULL << 16) | 1);
    // Two ids exist already, so the loop brings the counter to 65535. The next one wraps to 0
    // without a carry into the sub type, and after that ids repeat.
    for (int i = 3; i <= 65535; ++i) gen.GenerateGUID(ObjectType::TaskQueue, 0);
    EXPECT_EQ(gen.GenerateGUID(ObjectType::TaskQueue, 0), 4ULL << 24);
    EXPECT_EQ(gen.GenerateGUID(ObjectType::TaskQueue, 0), first);
}

TEST_F(GuidTest, UndefinedKindAndUnseededGenerator) {
    GuidGenerator gen;
    // Before Init the seeds are invalid: kind bits 255, counters from 0.
    EXPECT_EQ(gen.GenerateGUID(ObjectType::CountDown, 7), (255ULL << 24) | (7ULL << 16));
    EXPECT_EQ(gen.GenerateGUID(ObjectType::CountDown, 0), (255ULL << 24) | 1);
    gen.Init();
    EXPECT_EQ(gen.GenerateGUID(static_cast<ObjectType>(10), 0), GUID::GuidInvalidValue);
    EXPECT_EQ(gen.GenerateGUID(static_cast<ObjectType>(-1), 0), GUID::GuidInvalidValue);
    EXPECT_EQ(gen.GenerateGUID(ObjectType::Matter, 0), 1u);

    GuidGeneratorManager manager;
    manager.Init();
    EXPECT_EQ(manager.GenerateGUID(ObjectType::Observer), (7ULL << 24) | 1);
}

TEST_F(GuidTest, PartsAndTextForms) {
    EXPECT_FALSE(GUID::IsValid(18446744073709551615ULL));
    EXPECT_TRUE(GUID::IsValid(0));
    std::uint64_t v = 5;
    GUID::CleanUp(v);
    EXPECT_EQ(v, GUID::GuidInvalidValue);

    GUID g(u'\x0104', u'\x0002');
    EXPECT_EQ(g.GetValue(), (4ULL << 24) | (2ULL << 16));
    g.SetId(9);
    EXPECT_EQ(g.GetType(), 4);
    EXPECT_EQ(g.GetSubType(), 2);
    EXPECT_EQ(g.GetId(), 9);
    // Changing a part rebuilds the value from its 32 used bits, so the upper half is dropped.
    GUID high(0xFFFFFFFF00000000ULL | 0x01020003ULL);
    high.SetType(7);
    EXPECT_EQ(high.GetValue(), 0x07020003ULL);
    EXPECT_EQ(GUID().GetValue(), GUID::GuidInvalidValue);
    // Both halves enter the hash: 1 from the upper and 2 from the lower give 3.
    EXPECT_EQ(GUID(0x100000002ULL).GetHashCode(), 3);
    EXPECT_EQ(GUID(123), GUID(123));
    EXPECT_EQ(GUID(4278190081ULL).ToString(), "4278190081");

    EXPECT_FALSE(GUID::StringToGUID(""));
    EXPECT_EQ(GUID::StringToGUID("123")->GetValue(), 123u);
    // Text with a letter in it gives the invalid value silently, while a negative number also logs
    // an error.
    EXPECT_EQ(GUID::StringToGUID("12a")->GetValue(), GUID::GuidInvalidValue);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(GUID::StringToGUID("-5")->GetValue(), GUID::GuidInvalidValue);
    EXPECT_EQ(log.Count(engine::LogType::Error, " ToULong error from -5"), 1);
}

}  // namespace
