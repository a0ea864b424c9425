/*
 * Loads the shell's text table into its own store and answers text lookups from it. RegisterAsync
 * drives the start-up: Register unpacks the file and passes it to TableLoader, which sets the
 * completion flag the routine waits for; the configs are read next, and the rows' post-import step
 * comes last. Failures are logged and still complete the registration, so the shell goes on with
 * missing texts instead of hanging.
 */
#include "game/data/shell/ShellDataManager.h"

#include <exception>
#include <sstream>

#include "engine/Application.h"
#include "game/core/PathUtils.h"
#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/shell/RTextAssetLoader.h"

namespace shell {

const ::TableLoader::TableDefines& TableLoader::s_TableDefines() {
    // A local static runs its initializer once, on the first call, so the row type is registered
    // before TypeOf asks for it and never twice.
    static const ::TableLoader::TableDefines defines = [] {
        ReflectionUtils::Register<TableTemplateShellTextDict>("TableTemplateShellTextDict")
            .Constructor<int>()
            .Base<TableTemplateBase>();
        return ::TableLoader::TableDefines{{"shell_text_dict", ReflectionUtils::TypeOf<TableTemplateShellTextDict>()}};
    }();
    return defines;
}

void TableLoader::LoadTables(TableUnPacker* tableUnPacker, LoadedTables& loadedTables, bool isAsync) {
    LogManager::Log("Begin Load Tables");
    // Only recorded for IsLoadAsync to report; the tables are loaded within this call either way.
    _isLoadAsync = isAsync;
    loadedTables.clear();
    if (!tableUnPacker) return;
    // A bad file or row must not leave the shell waiting for its tables for good.
    try {
        ::TableLoader::LoadTablesWith(s_TableDefines(), *tableUnPacker, loadedTables);
    } catch (const std::exception& e) {
        LogManager::LogError(e.what());
    }
    // Reached after a caught exception too, since RegisterAsync loops until this flag is set.
    DataManager::Instance()->SetRegisterComplete(true);
}

void DataManager::Register(bool isRefresh, bool isAsync) {
    LogManager* log = LogManager::Instance();
    log->PrintWatch("ConfigManager.ReInit");
    // Keeps loaded tables unless a refresh is asked for. After a load that left the store empty, a
    // call without isRefresh tries again.
    if (!_loadedDatas.empty() && !isRefresh) return;
    const std::string& path = PathUtils::ShellAllTableFileResourcePath;
    RTextAssetLoader::Stream bytes = RTextAssetLoader::LoadToMemory(path);
    if (!bytes) {
        LogManager::LogError("读取表格文件失败", path);
        // Ends the wait in RegisterAsync although nothing was loaded. Tables from an earlier load
        // survive, as they are cleared only further down.
        _isRegisterComplete = true;
        return;
    }
    log->PrintWatch("UnpackTable");
    // Built from a range, so zero bytes in the binary data are kept. The stream is declared before
    // the unpacker that reads it and therefore outlives it.
    std::istringstream stream(std::string(bytes->begin(), bytes->end()));
    _isRegisterComplete = false;
    _loadedDatas.clear();
    _tempTemplateIds = {};
    TableUnPacker unPacker(stream);
    TableLoader::LoadTables(&unPacker, _loadedDatas, isAsync);
    log->PrintWatch("LoadTables");
}

engine::Routine DataManager::RegisterAsync(bool isRefresh, bool isAsync) {
    co_await engine::NextFrame{};
    Register(isRefresh, isAsync);
    // Gives up at least one frame even when Register has already finished, which it normally has.
    do {
        co_await engine::NextFrame{};
    } while (!_isRegisterComplete);
    _configManager.ReInit();
    co_await engine::NextFrame{};
    if (engine::Application::IsPlaying()) ::TableLoader::PostImportRows(_loadedDatas);
}

std::string DataManager::GetShellTextString(ShellTextDictType shellTextDictType) {
    // The enum value is the row id: DisconnectWifi looks up row 1. A missing row gives an empty
    // text, and placeholders are returned as written.
    auto* row = GetTableData<TableTemplateShellTextDict>(static_cast<int>(shellTextDictType));
    return row ? row->Text : std::string();
}

std::string DataManager::GetShellTextString(ShellTextDictType shellTextDictType, std::span<const FormatArg> param) {
    auto* row = GetTableData<TableTemplateShellTextDict>(static_cast<int>(shellTextDictType));
    return row ? StringUtils::FormatUIString(row->Text, param) : std::string();
}

}  // namespace shell
