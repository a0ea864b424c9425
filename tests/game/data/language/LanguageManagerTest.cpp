/*
 * Checks how the current language is chosen and announced, and how texts are looked up by id in
 * that language. The language is static state of LanguageManager, so a test that needs a known
 * start sets or resets it first. Texts come from rows put into the hub's table store, while the
 * start-up choice is fed through the game record and replaced device facts. Counts of log entries
 * tell a quiet fallback from a reported one.
 */
#include "game/data/language/LanguageManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/SystemInfo.h"
#include "engine/Text.h"
#include "game/core/TypeUtils.h"
#include "game/data/DataManager.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TestWorld.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

// The hub's table store, holding only the language rows a test gives.
class LanguageRows {
public:
    // Looked up on each call: the fixture's world starts after the members are made.
    // The row's text in English and in French.
    void Add(int id, std::string english, std::string french = "fr") {
        LoadedTables& _loadedDatas = TablesOf(HubData());
        // The language table is made on the first call and is taken to be entry 0 from then on, so
        // no other table may be loaded into the hub's store before it.
        if (_loadedDatas.empty()) _loadedDatas.push_back({typeid(TableTemplateLanguage), "TableTemplateLanguage", {}});
        // Rows are numbered in the order they are added: the count before insertion gives 0, then
        // 1.
        auto row = std::make_shared<TableTemplateLanguage>(static_cast<int>(_loadedDatas[0].Rows.size()));
        row->SetTemplateId(id);
        // Filling every language first makes a read from the wrong column show up as "other". The
        // two real texts must be written after this loop.
        for (std::string& text : row->Contents) text = "other";
        row->Contents[static_cast<int>(LanguageType::English)] = std::move(english);
        row->Contents[static_cast<int>(LanguageType::France)] = std::move(french);
        _loadedDatas[0].Rows[id] = row;
    }
};

class LanguageManagerTest : public WorldTest {
protected:
    // The base set-up has to run first, because the record is fetched from the world it starts.
    void SetUp() override {
        WorldTest::SetUp();
        record = ManagerMediator::GameRecord();
        auto onChange = [this](const std::any&) { ++changes; };
        Message::AddListener(MsgType::ChangeLanguage, engine::Delegate<void(const std::any&)>::WithToken(this, onChange));
    }

    LanguageRows rows;
    GameRecord* record = nullptr;
    int changes = 0;
};

TEST_F(LanguageManagerTest, NamesSelectTheirLanguageExactlyAndAnythingElseIsEnglish) {
    struct Case {
        std::string name;
        LanguageType type;
    };
    const Case cases[] = {
        {"CHINESESIMPLIFIED", LanguageType::SimplifiedChinese},
        {"CHINESETRADITIONAL", LanguageType::TraditionalChinese},
        {"JAPANESE", LanguageType::Japanese}, {"SPANISH", LanguageType::XiBanYa}, {"PORTUGUESE", LanguageType::BaXi},
        {"KOREAN", LanguageType::HanGuo}, {"INDONESIAN", LanguageType::YinNi}, {"RUSSIAN", LanguageType::Russian},
        {"THAI", LanguageType::Thai}, {"MALAY", LanguageType::Malay}, {"VIETNAMESE", LanguageType::Yuenan},
        {"TURKISH", LanguageType::Turkish}, {"FRENCH", LanguageType::France}, {"GERMAN", LanguageType::German},
        {"ENGLISH", LanguageType::English}, {"French", LanguageType::English}, {"", LanguageType::English},
        {"FRENCH ", LanguageType::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Thai is set before each name, so an expected English can only come from the call and not
        // be left over from an earlier case.
        LanguageManager::SwitchLanguage(LanguageType::Thai);
        LanguageManager::ChangeLanguage(c.name);
        EXPECT_EQ(LanguageManager::LanguageType, c.type);
    }
    // The logged text is matched in part: "FRENCH" and "FRENCH " both count, while "French"
    // differs in case.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Language = FRENCH"), 2);
    EXPECT_EQ(TypeUtils::GetEnumCount<LanguageType>(), LanguageManager::LanguageTypeCount);
}

// The first ChangeLanguage sets the language and haveInit without a message; later calls send one
// each.
TEST_F(LanguageManagerTest, OnlyChangesAfterTheFirstAreAnnounced) {
    EXPECT_EQ(LanguageManager::LanguageType, LanguageType::English);
    LanguageManager::ChangeLanguage("FRENCH");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(LanguageManager::haveInit);
    // Choosing the same name twice still gives two announcements, so listeners must cope with a
    // change to the language already in use.
    LanguageManager::ChangeLanguage("GERMAN");
    LanguageManager::ChangeLanguage("GERMAN");
    EXPECT_EQ(changes, 2);
    LanguageManager::SwitchLanguage(LanguageType::Thai);
    EXPECT_EQ(changes, 2) << "a switch is silent";
    EXPECT_EQ(LanguageManager::LanguageType, LanguageType::Thai);
}

// With an empty saved choice, the system name is put in upper case, selected and stored in the
// record, so "French" becomes "FRENCH". A name that matches no language is stored all the same:
// "Unknown" leaves "UNKNOWN" in the record while the language is English.
TEST_F(LanguageManagerTest, TheSavedChoiceWinsOverTheSystemLanguage) {
    struct Case {
        std::string saved, system;
        LanguageType type;
        std::string savedAfter;
    };
    const Case cases[] = {
        {"", "French", LanguageType::France, "FRENCH"},
        {"", "ChineseSimplified", LanguageType::SimplifiedChinese, "CHINESESIMPLIFIED"},
        {"", "Unknown", LanguageType::English, "UNKNOWN"},
        {"GERMAN", "French", LanguageType::German, "GERMAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved + " / " + c.system);
        // Without the reset, the second case would count as a later change and be announced, and
        // the final check for 0 changes would fail.
        LanguageManager::ResetForTests();
        record->Role()->Language = c.saved;
        engine::DeviceFacts facts = engine::SystemInfo::Facts();
        facts.systemLanguage = c.system;
        engine::SystemInfo::SetFacts(facts);
        LanguageManager::SetLanguage();
        EXPECT_EQ(LanguageManager::LanguageType, c.type);
        EXPECT_EQ(record->Role()->Language, c.savedAfter);
        EXPECT_EQ(GameRecord().Role()->Language, "") << "the record is not saved here";
    }
    EXPECT_EQ(changes, 0) << "each start-up choice is the first of its run";
}

TEST_F(LanguageManagerTest, TextsFollowTheLanguageAndMissingIdsAnswerPlainly) {
    rows.Add(500, "Start", "Commencer");
    rows.Add(523, "Hard level");
    rows.Add(700, "one||three");
    EXPECT_EQ(LanguageManager::ToContent(LanguageId::StartGame), "Start");
    LanguageManager::ChangeLanguage("FRENCH");
    EXPECT_EQ(LanguageManager::ToContent(500), "Commencer");
    // The remaining expectations are English texts, so the language goes back first.
    LanguageManager::SwitchLanguage(LanguageType::English);

    EXPECT_EQ(LanguageManager::ToContent(-1), "");
    EXPECT_EQ(LanguageManager::ToContent(999999), "Not 999999");
    // Both names must lead to row 523. An id without a row would read "Not" and its number
    // instead.
    EXPECT_EQ(LanguageManager::ToContent(LanguageId::HardLevel),
              LanguageManager::ToContent(LanguageId::AddCoinFreeNotCount));
    // The text is split at each "|" and empty pieces are kept, so positions in the array stay
    // fixed.
    EXPECT_EQ(LanguageManager::ToContentArray(700), (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(LanguageManager::ToContentList(std::vector<int>{500, -1, 12}),
              (std::vector<std::string>{"Start", "", "Not 12"}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "missing texts are no error";

    // Unlike ToContent, this query logs an error for a missing id, so the check for zero errors
    // has to come before it.
    EXPECT_TRUE(LanguageManager::IsContainsContent(LanguageId::StartGame));
    EXPECT_FALSE(LanguageManager::IsContainsContent(12));
    EXPECT_EQ(log.Count(engine::LogType::Error, "TableTemplateLanguage not id: 12"), 1);
}

// "&n" becomes a line break with or without arguments, but "{0}" and "{1}" stay as written unless
// arguments are given.
TEST_F(LanguageManagerTest, LabelTextsTurnMarkupIntoLinesAndFillNumberedArguments) {
    rows.Add(100, "Level {0}&nof {1}");
    EXPECT_EQ(LanguageManager::GetText(100), "Level {0}\nof {1}");
    const FormatArg args[] = {FormatArg(3), FormatArg(std::string("ten"))};
    EXPECT_EQ(LanguageManager::GetText(LanguageId::LEVEL, args), "Level 3\nof ten");

    auto* label = engine::SceneObject::Create("Label")->AddComponent<engine::Text>();
    LanguageManager::SetText(label, LanguageId::LEVEL, args);
    EXPECT_EQ(label->text(), "Level 3\nof ten");
    LanguageManager::SetText(label, "Tap&nhere");
    EXPECT_EQ(label->text(), "Tap\nhere");
    // A null label must be passed over; the test only needs the call to return.
    LanguageManager::SetText(nullptr, "skipped");
}

TEST_F(LanguageManagerTest, TheTextIdsAreTheNamedRows) {
    const auto& table = EnumTableOf<LanguageId>();
    // Names and values are counted apart, so adding or removing a text id means changing both
    // numbers.
    EXPECT_EQ(table.Names().size(), 102u);
    EXPECT_EQ(table.Values().size(), 102u);
    EXPECT_EQ(*table.NameOf(LanguageId::NotificationInfo5), "NotificationInfo5");
    EXPECT_EQ(static_cast<int>(LanguageId::HardLevel), 523);
}

}  // namespace
