/*
 * Checks the conversion between plain records and JSON text. A record lists its members in
 * JsonFields(), and that table drives both directions: writing follows its order, and reading
 * looks up its keys. Reading is lenient about values, so a missing or unfitting one leaves the
 * member as it was, but strict about the text, where any damage rejects the whole input before a
 * member changes. Records may have callbacks that convert between live and stored state, and a
 * JsonFieldDamage scope collects the names of fields that were skipped.
 */
#include "engine/JsonRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "engine/Log.h"

namespace {

// The values have gaps and a negative one, because enums are stored as their number: Heart must be
// written as 9, not as a position in the list.
enum class Kind : int { None = 0, Coin = 1, Heart = 9, Broken = -1 };

struct Inner {
    // The defaults are neither zero nor empty, so a test can tell a member that was left alone
    // from one that was reset.
    int id = 7;
    std::string label = "x";
    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("id", &Inner::id), engine::JsonField("label", &Inner::label));
    }
};

struct Base {
    int baseValue = 1;
    static auto JsonFields() { return std::make_tuple(engine::JsonField("baseValue", &Base::baseValue)); }
};

struct Everything : Base {
    bool flag = false;
    int count = 5;
    std::int64_t big = 0;
    std::uint64_t guid = 0;
    float ratio = 0.25f;
    double precise = 0;
    std::string name = "default";
    Kind kind = Kind::None;
    engine::Vector2 pos;
    engine::Vector3 dir;
    engine::Color tint;
    Inner inner;
    std::vector<int> ints;
    // std::vector<bool> hands out proxy objects instead of references to bool, so it cannot be
    // read element by element in the way the other lists are.
    std::vector<bool> flags;
    std::vector<Inner> inners;
    std::vector<std::vector<float>> grid;

    static auto JsonFields() {
        using engine::JsonField;
        using E = Everything;
        // The base record's table comes first, which puts baseValue at the front of the output.
        return std::tuple_cat(
            Base::JsonFields(),
            std::make_tuple(JsonField("flag", &E::flag), JsonField("count", &E::count), JsonField("big", &E::big),
                            JsonField("guid", &E::guid), JsonField("ratio", &E::ratio),
                            JsonField("precise", &E::precise), JsonField("name", &E::name),
                            JsonField("kind", &E::kind), JsonField("pos", &E::pos), JsonField("dir", &E::dir),
                            JsonField("tint", &E::tint), JsonField("inner", &E::inner), JsonField("ints", &E::ints),
                            JsonField("flags", &E::flags), JsonField("inners", &E::inners),
                            JsonField("grid", &E::grid)));
    }
};

// Counts its callbacks; the list is what gets stored.
struct WithCallbacks {
    std::vector<int> stored;
    int live = 0;
    int before = 0;
    int after = 0;
    void OnBeforeSerialize() {
        ++before;
        // Replaces the list instead of adding to it, so writing twice does not pile up values.
        stored = {live};
    }
    void OnAfterDeserialize() {
        ++after;
        // An empty list is turned into -1, which shows that the callback ran even when there was
        // nothing to read.
        live = stored.empty() ? -1 : stored[0];
    }
    static auto JsonFields() { return std::make_tuple(engine::JsonField("stored", &WithCallbacks::stored)); }
};

// Compares floats by representation: == would treat -0.0 and 0.0 as equal.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(JsonRecordTest, WritesEveryFieldKindInTableOrder) {
    Everything e;
    e.baseValue = 2;
    e.flag = true;
    e.count = -3;
    e.big = -9000000000LL;
    // The largest unsigned 64-bit value; passing it through a signed integer or a double would
    // change it.
    e.guid = 18446744073709551615ULL;
    e.ratio = 0.1f;
    e.precise = 0.1;
    e.name = "a\"b\\c\n\t\x01";
    e.kind = Kind::Heart;
    e.pos = {1.5f, -2};
    e.dir = {0, 1, 0};
    e.tint = {1, 0.5f, 0, 1};
    e.inner = {3, "in"};
    e.ints = {1, 2};
    e.flags = {true, false};
    e.inners = {{1, "a"}, {2, "b"}};
    e.grid = {{0.5f}, {}};
    EXPECT_EQ(engine::JsonRecord::ToJson(e),
              R"({"baseValue":2,"flag":true,"count":-3,"big":-9000000000,"guid":18446744073709551615,)"
              R"("ratio":0.1,"precise":0.1,"name":"a\"b\\c\n\t\u0001","kind":9,"pos":{"x":1.5,"y":-2},)"
              R"("dir":{"x":0,"y":1,"z":0},"tint":{"r":1,"g":0.5,"b":0,"a":1},"inner":{"id":3,"label":"in"},)"
              R"("ints":[1,2],"flags":[true,false],"inners":[{"id":1,"label":"a"},{"id":2,"label":"b"}],)"
              R"("grid":[[0.5],[]]})");
}

TEST(JsonRecordTest, RoundTripGivesTheSameRecord) {
    Everything e;
    e.flag = true;
    // The lowest 64-bit value has no positive counterpart in its type, so a reader that parses the
    // digits first and negates afterwards would overflow.
    e.big = std::numeric_limits<std::int64_t>::min();
    e.guid = 4278190081ULL;
    e.ratio = 1.0f / 3.0f;
    e.precise = 1.0 / 3.0;
    e.name = "héllo \"world\"";
    e.kind = Kind::Broken;
    e.pos = {3.14159274f, 1e-7f};
    e.inner.label = "nested";
    e.ints = {-1, 0, 2147483647};
    e.inners = {{9, "z"}};
    e.grid = {{1, 2}, {3}};
    std::string text = engine::JsonRecord::ToJson(e);

    Everything back;
    ASSERT_TRUE(engine::JsonRecord::FromJson(text, back));
    // Comparing the two texts covers the whole field table at once; the checks below look at the
    // members themselves, where equal text could hide a loss.
    EXPECT_EQ(engine::JsonRecord::ToJson(back), text);
    EXPECT_EQ(Bits(back.ratio), Bits(e.ratio));
    EXPECT_EQ(back.precise, e.precise);
    EXPECT_EQ(back.big, e.big);
    EXPECT_EQ(back.guid, e.guid);
    EXPECT_EQ(back.kind, Kind::Broken);
    EXPECT_EQ(back.name, e.name);
    EXPECT_EQ(Bits(back.pos.y), Bits(1e-7f));
    ASSERT_EQ(back.inners.size(), 1u);
    EXPECT_EQ(back.inners[0].label, "z");
}

TEST(JsonRecordTest, FloatsAreTheShortestTextThatReadsBackTheSame) {
    struct Case {
        float value;
        const char* text;
    };
    // Besides everyday values the table holds negative zero, the change to exponent form, 2^24,
    // and the smallest normal and the largest finite float.
    const Case cases[] = {
        {0.1f, "0.1"},          {0.123456f, "0.123456"}, {2.5f, "2.5"},    {3.0f, "3"},
        {-0.0f, "-0.0"},          {1e-5f, "1e-05"},        {1e20f, "1e+20"}, {16777216.0f, "16777216"},
        {0.3f, "0.3"},          {1.17549435e-38f, "1.1754944e-38"},        {3.40282347e38f, "3.4028235e+38"},
        {0.0f, "0"},
    };
    struct One {
        float f = 0;
        static auto JsonFields() { return std::make_tuple(engine::JsonField("f", &One::f)); }
    };
    for (const auto& c : cases) {
        One o{c.value};
        EXPECT_EQ(engine::JsonRecord::ToJson(o), std::string("{\"f\":") + c.text + "}") << c.text;
        // Starts from a value that is not in the table, so a field that was not read would be
        // noticed.
        One back{123};
        ASSERT_TRUE(engine::JsonRecord::FromJson(engine::JsonRecord::ToJson(o), back));
        EXPECT_EQ(Bits(back.f), Bits(c.value)) << c.text;
    }
    // Read straight from the text, not through a double: this one rounds differently.
    One o;
    // The text lies just above the midpoint between 1 and the next float. As a double it would
    // round to the midpoint itself, and from there to the even neighbour, 1.0; read directly it
    // rounds up to 1.00000012.
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"f":1.00000005960464477539062500000000001})", o));
    EXPECT_EQ(Bits(o.f), Bits(1.00000012f));
}

TEST(JsonRecordTest, MissingKeysAndValuesOfAnotherKindKeepTheDefaults) {
    Everything e;
    ASSERT_TRUE(engine::JsonRecord::FromJson(
        R"({"unknown":{"deep":[1,2]},"count":"five","flag":1,"ratio":null,"name":7,)"
        R"("pos":{"y":4},"inner":[1],"ints":[1,"x",3],"big":1.5,"kind":99999999999})",
        e));
    EXPECT_EQ(e.count, 5);
    EXPECT_FALSE(e.flag);
    EXPECT_EQ(e.ratio, 0.25f);
    EXPECT_EQ(e.name, "default");
    EXPECT_EQ(e.pos.x, 0);
    EXPECT_EQ(e.pos.y, 4);
    EXPECT_EQ(e.inner.id, 7);
    // A list element of another kind keeps its place as 0, so the elements after it do not shift.
    EXPECT_EQ(e.ints, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(e.big, 0);
    // The number does not fit the enum's int type, so the member is kept rather than truncated.
    EXPECT_EQ(e.kind, Kind::None);

    // Out of range for the field's type: the field stays as it was.
    struct Small {
        std::uint8_t b = 1;
        int i = 2;
        float f = 3;
        static auto JsonFields() {
            return std::make_tuple(engine::JsonField("b", &Small::b), engine::JsonField("i", &Small::i),
                                   engine::JsonField("f", &Small::f));
        }
    } s;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"b":256,"i":2147483648,"f":1e50})", s));
    // 256 is one above the limit of the type and would wrap to 0; the float 1e50 would likewise
    // become infinity.
    EXPECT_EQ(s.b, 1);
    EXPECT_EQ(s.i, 2);
    EXPECT_EQ(s.f, 3);
}

TEST(JsonRecordTest, KeysInAnyOrderAndDuplicatesTakeTheFirst) {
    Inner in;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"label":"b","id":4,"id":5})", in));
    EXPECT_EQ(in.id, 4);
    EXPECT_EQ(in.label, "b");
}

TEST(JsonRecordTest, DamagedTextIsALoggedErrorAndChangesNothing) {
    // Besides broken syntax the list has valid JSON whose root is not an object, text after the
    // closing brace, and bytes that are not valid UTF-8.
    const char* damaged[] = {"", "{", R"({"count":})", R"({"count":5,})", "[1,2]", "5", R"({"a":1} x)",
                             "{\"name\":\"\xff\xfe\"}"};
    for (const char* text : damaged) {
        engine::LogCapture log;
        Everything e;
        e.count = 11;
        EXPECT_FALSE(engine::JsonRecord::FromJson(text, e)) << text;
        // The text {"count":5,} is the telling case: the 5 can be read before the fault appears,
        // yet count stays 11, so parsing has to finish before any field is written.
        EXPECT_EQ(e.count, 11) << text;
        EXPECT_EQ(log.Count(engine::LogType::Error, "JsonRecord: "), 1) << text;
    }
    // Recursing a hundred thousand levels could exhaust the stack, so the parser has to stop at a
    // depth limit. Called directly, Parse reports this through the error string.
    std::string deep(100000, '[');
    std::string error;
    engine::JsonNode node;
    EXPECT_FALSE(engine::JsonRecord::Parse(deep, node, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST(JsonRecordTest, CallbacksRunAroundTheRecordsOwnFields) {
    WithCallbacks w;
    w.live = 42;
    // The list is empty until the callback fills it from live, so the 42 proves that the callback
    // ran before the fields were written.
    EXPECT_EQ(engine::JsonRecord::ToJson(w), R"({"stored":[42]})");
    EXPECT_EQ(w.before, 1);

    WithCallbacks back;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"stored":[8]})", back));
    EXPECT_EQ(back.after, 1);
    EXPECT_EQ(back.live, 8);

    // A nested record gets its own callbacks; a damaged text calls none.
    struct Outer {
        std::vector<WithCallbacks> list;
        static auto JsonFields() { return std::make_tuple(engine::JsonField("list", &Outer::list)); }
    } outer;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"list":[{"stored":[1]},{}]})", outer));
    ASSERT_EQ(outer.list.size(), 2u);
    EXPECT_EQ(outer.list[0].live, 1);
    // The element {} is still a record: its list stays empty, the callback runs all the same and
    // sets -1.
    EXPECT_EQ(outer.list[1].live, -1);
    engine::LogCapture log;
    WithCallbacks untouched;
    EXPECT_FALSE(engine::JsonRecord::FromJson(R"({"stored":[)", untouched));
    EXPECT_EQ(untouched.after, 0);
}

}  // namespace

namespace {

TEST(JsonRecordTest, FieldDamageNamesFieldsKeptForAValueOfAnotherKind) {
    Everything e;
    engine::JsonFieldDamage outer;
    {
        engine::JsonFieldDamage inner;
        ASSERT_TRUE(engine::JsonRecord::FromJson(
            R"({"flag":1,"count":"5","ratio":0.5,"pos":[1,2],"inner":{"id":"seven","label":"y"},"ints":{},"kind":2.5})", e));
        // The names come in table order, not text order: kind is last in the text but stands
        // before pos here. A nested member appears under its bare name, id. The fitting values
        // ratio and label are not listed, and neither are keys that the text leaves out.
        EXPECT_EQ(inner.Fields(), (std::vector<std::string>{"flag", "count", "kind", "pos", "id", "ints"}));
    }
    EXPECT_FALSE(e.flag);
    EXPECT_EQ(e.count, 5);
    EXPECT_EQ(e.ratio, 0.5f);
    EXPECT_EQ(e.inner.id, 7);
    EXPECT_EQ(e.inner.label, "y");
    // The inner scope collected them all; the outer one saw nothing.
    EXPECT_TRUE(outer.Fields().empty());

    // Integers out of range are of another kind too; without a scope nothing is collected.
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"count":4294967296})", e));
    engine::JsonFieldDamage after;
    // 4294967296 is 2^32, which would be cut to 0 in 32 bits. A null counts as a value of another
    // kind, unlike a key that is absent.
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"count":4294967296,"name":null})", e));
    EXPECT_EQ(after.Fields(), (std::vector<std::string>{"count", "name"}));
}

}  // namespace
