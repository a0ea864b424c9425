/*
 * Selects the UI language and turns text ids into strings in that language. SetLanguage takes the
 * name from the player record and ChangeLanguage maps it to the static LanguageType, which
 * ToContent reads on each call. GetText adds the markup conversion and the arguments, and SetText
 * puts the result on a label. The state is static, so one language holds for the whole program,
 * and SetLanguage needs the player record's role to be there first.
 */
#include "game/data/language/LanguageManager.h"

#include <cctype>
#include <map>

#include "engine/SystemInfo.h"
#include "engine/Text.h"
#include "game/core/StringUtils.h"
#include "game/data/DataManager.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/ITableSerializer.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

// Searches the row map itself instead of calling GetTableData, so a missing id is not logged here
// and each caller decides how to answer it.
const TableTemplateLanguage* Row(int id) {
    DataManager* store = ManagerMediator::DataManager();
    const TableRows* table = store ? store->GetTable<TableTemplateLanguage>() : nullptr;
    if (!table) return nullptr;
    auto it = table->find(id);
    return it == table->end() ? nullptr : dynamic_cast<const TableTemplateLanguage*>(it->second.get());
}

std::string ToUpper(std::string text) {
    // std::toupper is undefined for negative values other than EOF, which a plain char above 127
    // can be, hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void LanguageManager::SetLanguage() {
    GameRecord* record = ManagerMediator::GameRecord();
    std::shared_ptr<RoleSetting> role = record ? record->Role() : nullptr;
    if (!role) {
        LogManager::LogError("LanguageManager SetLanguage without a player save");
        return;
    }
    // Only an empty choice is filled, so a language chosen earlier wins over the device's. Upper
    // case is needed because LanguageTypeOf compares exactly: "Japanese" becomes "JAPANESE", which
    // is found.
    if (role->Language.empty()) role->Language = ToUpper(engine::SystemInfo::Facts().systemLanguage);
    ChangeLanguage(role->Language);
}

::LanguageType LanguageManager::LanguageTypeOf(const std::string& name) {
    // English has no entry: "ENGLISH" reaches it through the same fallback as an unknown name.
    static const std::map<std::string, ::LanguageType, std::less<>> byName{
        {"CHINESESIMPLIFIED", ::LanguageType::SimplifiedChinese},
        {"CHINESETRADITIONAL", ::LanguageType::TraditionalChinese},
        {"JAPANESE", ::LanguageType::Japanese},
        {"SPANISH", ::LanguageType::XiBanYa},
        {"PORTUGUESE", ::LanguageType::BaXi},
        {"KOREAN", ::LanguageType::HanGuo},
        {"INDONESIAN", ::LanguageType::YinNi},
        {"RUSSIAN", ::LanguageType::Russian},
        {"THAI", ::LanguageType::Thai},
        {"MALAY", ::LanguageType::Malay},
        {"VIETNAMESE", ::LanguageType::Yuenan},
        {"TURKISH", ::LanguageType::Turkish},
        {"FRENCH", ::LanguageType::France},
        {"GERMAN", ::LanguageType::German},
    };
    auto it = byName.find(name);
    return it == byName.end() ? ::LanguageType::English : it->second;
}

void LanguageManager::ChangeLanguage(const std::string& name) {
    LogManager::LogWarning("Language = ", name);
    // Set before the message is sent, so a receiver that asks for texts gets the new language.
    LanguageType = LanguageTypeOf(name);
    // The first choice of the run is the start-up one: nothing is showing that must follow it.
    if (!haveInit) {
        haveInit = true;
        return;
    }
    Message::Send(MsgType::ChangeLanguage);
}

// Sends no message and leaves haveInit and the record alone, so a first ChangeLanguage after it
// still counts as the silent start-up one.
void LanguageManager::SwitchLanguage(::LanguageType languageType) { LanguageType = languageType; }

std::string LanguageManager::ToContent(int id) {
    // Answered before the table is touched, so -1 works as "no text" even when no table is loaded.
    if (id == -1) return {};
    const TableTemplateLanguage* row = Row(id);
    if (!row) return "Not " + std::to_string(id);
    return row->GetContent(LanguageType);
}

// Unlike ToContent, this gives -1 no special treatment: without such a row it is logged and
// answered with false.
bool LanguageManager::IsContainsContent(int id) {
    if (Row(id)) return true;
    LogManager::LogError("TableTemplateLanguage not id: ", id);
    return false;
}

// An id without a row gives a single part, such as "Not 7".
std::vector<std::string> LanguageManager::ToContentArray(int id) { return ITableSerializer::SplitCell(ToContent(id)); }

std::vector<std::string> LanguageManager::ToContentArray(std::span<const int> ids) {
    std::vector<std::string> texts;
    texts.reserve(ids.size());
    // One unsplit text per id, in the order given; an id without a row still fills its place, so
    // indexes match those of ids.
    for (int id : ids) texts.push_back(ToContent(id));
    return texts;
}

std::vector<std::string> LanguageManager::ToContentArray(std::span<const LanguageId> ids) {
    std::vector<std::string> texts;
    texts.reserve(ids.size());
    for (LanguageId id : ids) texts.push_back(ToContent(id));
    return texts;
}

std::string LanguageManager::GetText(int id) {
    return StringUtils::TransformString(StringUtils::UITextToRichText(ToContent(id)));
}

std::string LanguageManager::GetText(int id, std::span<const FormatArg> args) {
    // Markup is converted before the arguments go in, so an "&n" inside an argument is not turned
    // into a line break.
    return CompositeFormat::Format(GetText(id), args);
}

void LanguageManager::SetText(engine::Text* label, const std::string& text) {
    if (!engine::IsLive(label)) return;
    label->SetText(StringUtils::TransformString(StringUtils::UITextToRichText(text)));
}

void LanguageManager::SetText(engine::Text* label, int id, std::span<const FormatArg> args) {
    if (!engine::IsLive(label)) return;
    // Without arguments the format step is skipped, so braces in the text are not read as
    // placeholders.
    label->SetText(args.empty() ? GetText(id) : GetText(id, args));
}

void LanguageManager::ResetForTests() {
    LanguageType = ::LanguageType::English;
    // Makes the next ChangeLanguage the silent first one again.
    haveInit = false;
}
