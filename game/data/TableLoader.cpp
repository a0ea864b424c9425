/*
 * Turns packed table files into typed rows and finishes those rows after loading. The table
 * registry links each table name to a row type, and that type is used both to create rows and to
 * recognise a table already loaded. LoadTables appends to a shared LoadedTables list, one complete
 * table at a time. AllTablePostImportData runs after the files are in: it finishes the rows first,
 * then lets the dependent managers and sprite numbering catch up, spread over frames.
 */
#include "game/data/TableLoader.h"

#include <exception>
#include <memory>

#include "engine/Application.h"
#include "game/data/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/data/tables/TableSerializer.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/DailyRefreshTimeManager.h"

namespace {

// Registers the int constructor and the base class that LoadTablesWith relies on when it creates a
// row from its TypeInfo alone.
template <class T>
const TypeInfo* RowType(const char* name) {
    ReflectionUtils::Register<T>(name).template Constructor<int>().template Base<TableTemplateBase>();
    return ReflectionUtils::TypeOf<T>();
}

// Matches by row type, not by table name, so two names sharing a row type would count as one
// table.
LoadedTable* FindLoaded(LoadedTables& loadedTables, std::type_index type) {
    for (LoadedTable& table : loadedTables)
        if (table.Type == type) return &table;
    return nullptr;
}

}  // namespace

const TableLoader::TableDefines& TableLoader::s_TableDefines() {
    // Built once, on the first call, which is also when these row types get registered. A new
    // table needs an entry here, or LoadTablesWith passes over it silently.
    static const TableDefines defines = {
        {"animation", RowType<TableTemplateAnimation>("TableTemplateAnimation")},
        {"audio", RowType<TableTemplateAudio>("TableTemplateAudio")},
        {"effect", RowType<TableTemplateEffect>("TableTemplateEffect")},
        {"language_country", RowType<TableTemplateLanguageCountry>("TableTemplateLanguageCountry")},
        {"level_integral", RowType<TableTemplateLevelIntegral>("TableTemplateLevelIntegral")},
        {"loading", RowType<TableTemplateLoading>("TableTemplateLoading")},
        {"message_box", RowType<TableTemplateMessageBox>("TableTemplateMessageBox")},
        {"scene", RowType<TableTemplateScene>("TableTemplateScene")},
        {"sprite", RowType<TableTemplateSprite>("TableTemplateSprite")},
        {"channel", RowType<TableTemplateChannel>("TableTemplateChannel")},
        {"function", RowType<TableTemplateFunction>("TableTemplateFunction")},
        {"language", RowType<TableTemplateLanguage>("TableTemplateLanguage")},
        {"item", RowType<TableTemplateItem>("TableTemplateItem")},
        {"item_buy", RowType<TableTemplateItemBuy>("TableTemplateItemBuy")},
        {"zhuan_pan", RowType<TableTemplateZhuanPan>("TableTemplateZhuanPan")},
        {"sevenday", RowType<TableTemplateSevenday>("TableTemplateSevenday")},
        {"Mahjong", RowType<TableTemplateMahjong>("TableTemplateMahjong")},
        {"shop", RowType<TableTemplateShop>("TableTemplateShop")},
        {"shop_gift", RowType<TableTemplateShopgift>("TableTemplateShopgift")},
        {"win_streak", RowType<TableTemplateWinstreak>("TableTemplateWinstreak")},
    };
    return defines;
}

std::vector<std::string> TableLoader::AllTableNames() {
    std::vector<std::string> names;
    for (const auto& [name, type] : s_TableDefines()) names.push_back(name);
    return names;
}

const TypeInfo* TableLoader::TableTemplate(std::string_view keys) {
    // The name's case matters: "Mahjong" is found, "mahjong" is not.
    auto it = s_TableDefines().find(keys);
    if (it != s_TableDefines().end()) return it->second;
    LogManager::LogError("find table error");
    return nullptr;
}

void TableLoader::LoadTables(TableUnPacker* tableUnPacker, LoadedTables& loadedTables) {
    LogManager::Log("Begin Load Tables");
    // A null file returns before the completion mark below is set.
    if (!tableUnPacker) return;
    try {
        LoadTablesWith(s_TableDefines(), *tableUnPacker, loadedTables);
    } catch (const std::exception& e) {
        // Tables appended before the exception stay in the store; the one being read is lost
        // whole.
        LogManager::LogError(e.what());
    }
    // Reached after a caught failure as well, so the mark means the file was handled, not that its
    // tables loaded.
    if (DataManager* data = ManagerMediator::DataManager()) data->SetRegisterComplete(true);
}

void TableLoader::LoadTablesWith(const TableDefines& defines, TableUnPacker& tableUnPacker,
                                 LoadedTables& loadedTables) {
    // Has to come first, as the names, contents and string cache are read from the unpacked file.
    tableUnPacker.UnpackAll();
    const auto& names = tableUnPacker.TableNames();
    // Names and contents are parallel lists, so t must index both.
    for (std::size_t t = 0; t < names.size(); ++t) {
        auto define = defines.find(names[t]);
        if (define == defines.end() || !define->second) continue;
        const TypeInfo* rowType = define->second;
        // The first file to supply a table wins, and later copies are not merged into it.
        if (FindLoaded(loadedTables, rowType->Id)) continue;
        TableSerializer serializer(names[t], tableUnPacker.TableContents()[t], tableUnPacker.StringCache());
        if (serializer.RowCount() == 0) {
            LogManager::LogError(names[t], ": invalid row count [", serializer.RowCount(), "]");
            // Nothing is appended for a table without rows, so a later file can still supply it.
            continue;
        }
        TableRows rows;
        for (int line = 0; line < serializer.RowCount(); ++line) {
            if (!serializer.CheckRow(line)) continue;
            // The constructor takes the line number, not the id. The std::any must hold an int to
            // fit the registered constructor.
            auto row = ReflectionUtils::New<TableTemplateBase>(rowType, {std::any(line)});
            if (!row) {
                LogManager::LogError("没有注册表格", names[t]);
                continue;
            }
            try {
                row->MapData(serializer);
            } catch (const std::exception& e) {
                LogManager::LogException("table[", names[t], "] row[", line, "] ", e.what());
                continue;
            }
            // Read only after MapData has filled the row from its line.
            int id = row->TemplateId();
            if (rows.contains(id)) {
                LogManager::LogError("表格存在相同Id table :", names[t], "  Id: ", id);
                continue;
            }
            rows.emplace(id, row);
            row->OnAddedToTable();
        }
        // Appended even when every row was dropped; such an empty table still blocks the same
        // table from later files.
        loadedTables.push_back({rowType->Id, rowType->FullName, std::move(rows)});
    }
}

void TableLoader::PostImportRows(LoadedTables& loadedTables) {
    for (LoadedTable& table : loadedTables) {
        // A row whose step failed is half set up: it leaves the table.
        for (auto it = table.Rows.begin(); it != table.Rows.end();) {
            try {
                it->second->PostImportData();
                // Advances only after success, because a failed row is erased and erase already
                // returns the next one. With ids 1, 2, 3 and a failure at 2, the walk goes on at
                // 3.
                ++it;
            } catch (const std::exception& e) {
                LogManager::LogException("表格", table.TypeName, " Id: ", it->first, " PostImportData ", e.what());
                it = table.Rows.erase(it);
            }
        }
    }
}

// Does nothing outside play mode. The rows come first so that the later steps work on finished
// rows, with the failed ones already removed. Each manager is optional, and a missing one skips
// only its own step.
engine::Routine TableLoader::AllTablePostImportData(LoadedTables& loadedTables) {
    if (!engine::Application::IsPlaying()) co_return;
    PostImportRows(loadedTables);
    if (TextDict* textDict = ManagerMediator::TextDict()) textDict->ReInit();
    co_await engine::NextFrame{};
    if (DailyRefreshTimeManager* daily = ManagerMediator::DailyRefreshTimeManager()) daily->OnLoadTable();
    co_await engine::NextFrame{};
    if (CentreServerDailyRefreshTimeManager* daily = ManagerMediator::CentreServerDailyRefreshTimeManager())
        daily->OnLoadTable();
    co_await engine::NextFrame{};
    // Placed after PostImportRows, so sprite rows dropped there are no longer in the table.
    TableTemplateSprite::CalcSpriteIndex();
    if (DataManager* data = ManagerMediator::DataManager()) {
        if (auto client = data->ConfigManager().ClientConfig)
            LogManager::Instance()->DebugLogInReleaseBuild = client->DebugLogInReleaseBuild;
    }
    co_await engine::NextFrame{};
}

// Goes from key to row id to the row's text in the current language. An unknown key, a missing
// DataManager or a missing row all give an empty string.
std::string TextDict::GetString(std::string_view key) const {
    auto it = _textDict.find(key);
    if (it == _textDict.end()) return {};
    DataManager* data = ManagerMediator::DataManager();
    auto* row = data ? data->GetTableData<TableTemplateTextDict>(it->second) : nullptr;
    return row ? row->GetText(LanguageManager::LanguageType) : std::string();
}
