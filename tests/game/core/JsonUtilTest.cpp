/*
 * Checks JSON import and export with small records whose JsonFields tuple maps keys to members.
 * Import from text drops comment lines and tabs before parsing, while import from a full path
 * parses the file as it stands, so the same "#note" entry is lost on one route and kept on the
 * other. Damaged text throws to the caller, but valid JSON of another shape, an empty file or a
 * missing one gives a null result. Export is compared as exact text, which pins field order and
 * the shortening of decimals as well.
 */
#include "game/core/JsonUtil.h"

#include <filesystem>
#include <fstream>

#include "game/core/FileUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

struct Settings : JsonData {
    int a = 0;
    float ratio = 0;
    std::string text;
    std::vector<float> list;
    // Stored under "#note", which starts with the comment mark, so a line holding it vanishes on
    // text import and the field keeps its default.
    std::string note;
    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("a", &Settings::a), engine::JsonField("ratio", &Settings::ratio),
                               engine::JsonField("text", &Settings::text), engine::JsonField("list", &Settings::list),
                               engine::JsonField("#note", &Settings::note));
    }
};

// Has JsonFields but not the JsonData base, so import by type value must refuse it.
struct NotData {
    int a = 0;
    static auto JsonFields() { return std::make_tuple(engine::JsonField("a", &NotData::a)); }
};

class JsonUtilTest : public WorldTest {};

TEST_F(JsonUtilTest, ImportDropsCommentLinesAndTabs) {
    auto s = JsonUtil::ImportFromJsonContent<Settings>("{\n  \"#note\": \"ignored\",\r\n\"a\": 1\n}");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->a, 1);
    EXPECT_EQ(s->note, "");

    // The tab inside the string is a raw one and goes too, which is why "x\ty" arrives as "xy".
    s = JsonUtil::ImportFromJsonContent<Settings>("{\"text\":\"x\ty\",\t\"a\":2}");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->text, "xy");
    EXPECT_EQ(s->a, 2);
}

TEST_F(JsonUtilTest, ImportByTypeValueGivesOnlyJsonData) {
    // Both types are registered with a constructor and record fields; what differs is the JsonData
    // base, which the refusal of NotData rests on.
    ReflectionUtils::Register<Settings>("Settings").Constructor().Base<JsonData>().JsonRecord();
    ReflectionUtils::Register<NotData>("NotData").Constructor().JsonRecord();
    auto record = JsonUtil::ImportFromJsonContent("{\n\"#note\":\"x\",\n\"a\":4}", ReflectionUtils::TypeOf<Settings>());
    auto* settings = dynamic_cast<Settings*>(record.get());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->a, 4);
    EXPECT_EQ(settings->note, "");
    EXPECT_FALSE(JsonUtil::ImportFromJsonContent("{\"a\":4}", ReflectionUtils::TypeOf<NotData>()));
    EXPECT_THROW(JsonUtil::ImportFromJsonContent("{\"a\":", ReflectionUtils::TypeOf<Settings>()), JsonParseError);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(JsonUtilTest, BareCarriageReturnDoesNotEndALine) {
    // One line: it starts with the comment mark, so all of it goes, the "a" entry with it.
    EXPECT_EQ(JsonUtil::RemoveCommentsAndTabs("\"#x\":1,\r\"a\":2"), "");
    // The line starts with "{", not with the comment mark, so it stays whole, bare carriage
    // returns included.
    EXPECT_EQ(JsonUtil::RemoveCommentsAndTabs("{\r\"#x\":1,\r\"a\":2}"), "{\r\"#x\":1,\r\"a\":2}");
    // "a\r\r\n" loses just the carriage return that belongs to the line end. The tab before the
    // comment mark does not hide it, so the last line goes.
    EXPECT_EQ(JsonUtil::RemoveCommentsAndTabs("a\r\r\nb\n\n\t\"#c\n"), "a\rb");
}

TEST_F(JsonUtilTest, DamagedTextFailsToTheCallerAndAnotherShapeIsNull) {
    // Empty text throws here, although an empty file read by path gives null. A stray closing
    // brace after a complete object counts as damage too.
    for (const char* damaged : {"{\"a\":", "", "{\"a\":1}}", "not json"})
        EXPECT_THROW(JsonUtil::ImportFromJsonContent<Settings>(damaged), JsonParseError) << damaged;
    EXPECT_FALSE(JsonUtil::ImportFromJsonContent<Settings>("[1,2]"));
    EXPECT_FALSE(JsonUtil::ImportFromJsonContent<Settings>("12"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(JsonUtilTest, ImportFromFullPathReadsTheTextUnchanged) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("jsonutil-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "s.json").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it.
    std::ofstream(path) << "{\n\"#note\":\"kept\",\n\"a\":3}";
    auto s = JsonUtil::ImportFromJsonFullPath<Settings>(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->note, "kept");
    EXPECT_EQ(s->a, 3);
    // Opening for output cuts the file to zero length.
    std::ofstream(path).close();
    EXPECT_FALSE(JsonUtil::ImportFromJsonFullPath<Settings>(path));
    EXPECT_FALSE(JsonUtil::ImportFromJsonFullPath<Settings>((dir / "missing.json").string()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(JsonUtilTest, ToJsonShortensDecimalsOutsideStrings) {
    Settings s;
    s.a = 3;
    s.ratio = 0.123456f;
    s.text = "a:1.2345,b";
    EXPECT_EQ(JsonUtil::ToJson(s), R"({"a":3,"ratio":0.12,"text":"a:1.2345,b","list":[],"#note":""})");
    EXPECT_EQ(JsonUtil::ToJson(s, true), R"({"a":3,"ratio":0.123456,"text":"a:1.2345,b","list":[],"#note":""})");
    s.ratio = 2.5f;
    s.list = {0.123456f, 0.654321f, 0.5f};
    // A number is shortened when it follows a colon or a comma. The first list element follows "["
    // and keeps all its digits, while the second becomes 0.65.
    EXPECT_EQ(JsonUtil::ToJson(s), R"({"a":3,"ratio":2.5,"text":"a:1.2345,b","list":[0.123456,0.65,0.5],"#note":""})");
}

TEST_F(JsonUtilTest, LimitDecimalsRounding) {
    struct Case {
        const char* in;
        bool high;
        const char* out;
    };
    // The limit is two decimals, or seven with the high flag. Ties go away from zero (-0.125 gives
    // -0.13), trailing zeros are dropped (99.999 gives 100), and -0.001 loses its sign with its
    // digits. Numbers with an exponent are left alone, and an escaped quote does not end a string.
    const Case cases[] = {
        {R"({"v":1.23456})", false, R"({"v":1.23})"},   {R"({"v":0.995})", false, R"({"v":1})"},
        {R"({"v":-0.125})", false, R"({"v":-0.13})"},   {R"({"v":2.0})", false, R"({"v":2})"},
        {R"({"v":1e-05})", false, R"({"v":1e-05})"},    {R"({"v":1.5e+20})", false, R"({"v":1.5e+20})"},
        {R"({"v":-0.001})", false, R"({"v":0})"},       {R"({"v":12345.678})", false, R"({"v":12345.68})"},
        {R"({"v":0.12345678})", true, R"({"v":0.1234568})"}, {R"({"v":99.999})", false, R"({"v":100})"},
        {R"({"a\"b":0.555,"c":"x\"0.555,"})", false, R"({"a\"b":0.56,"c":"x\"0.555,"})"},
        {"0.123", false, "0.123"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonUtil::LimitDecimals(c.in, c.high), c.out) << c.in;
}

}  // namespace

namespace {

TEST_F(JsonUtilTest, TheExportBreaksALineAfterEveryCommaUnderTheProjectsResources) {
    TempFolder folder;
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(folder / "Assets/Resources/Configs");
    std::filesystem::current_path(folder / "");
    // The relative path is resolved under Assets/Resources of the current directory, hence the
    // switch above.
    JsonUtil::ExportToJsonFromContent(R"({"a":1,"b":[2,3]})", "Configs/x.json");
    // Put back before the check, so that later tests start from the original directory.
    std::filesystem::current_path(before);
    EXPECT_EQ(FileUtils::ReadAllText(folder / "Assets/Resources/Configs/x.json"), "{\"a\":1,\n\"b\":[2,\n3]}");
}

}  // namespace
