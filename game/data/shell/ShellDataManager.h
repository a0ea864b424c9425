#pragma once
// The start-up shell's own small table store, apart from the game's: the one table of shell
// message texts from "Bytes/ShellAllTableData.bytes" and the shell's config manager. Lookups
// and log texts are those of the game's store.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/Routine.h"
#include "game/core/CompositeFormat.h"
#include "game/core/EnumRegistry.h"
#include "game/core/Singleton.h"
#include "game/data/TableLoader.h"
#include "game/data/TableStore.h"
#include "game/data/shell/ConfigManager.h"
#include "game/data/tables/TableTemplateBase.h"

namespace shell {

// The shell's text ids: each value is a row id of the shell text table.
enum class ShellTextDictType : std::int32_t {
    DisconnectWifi = 1, DownloadPatchVersion = 2, HandlePatchVersion = 3, DownloadPatch = 4, DecompressPatch = 5,
    UnpackPatch = 6, UpdatePatchFail = 7, BytesPatch = 8, DownloadAffiche = 9, DownloadServerList = 10,
    LoadingResource = 11, RenewDownload = 12, DownLoadFail = 13,
};
GAME_ENUM(ShellTextDictType, DisconnectWifi, DownloadPatchVersion, HandlePatchVersion, DownloadPatch, DecompressPatch,
          UnpackPatch, UpdatePatchFail, BytesPatch, DownloadAffiche, DownloadServerList, LoadingResource, RenewDownload,
          DownLoadFail)

}  // namespace shell

class TableTemplateShellTextDict : public TableTemplateBase, public ITableTemplateEnum {
public:
    std::string Enum;
    // The message; may hold format placeholders.
    std::string Text;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override {
        TableTemplateBase::MapData(serializer);
        serializer.Parse(_lineIndex, Enum).Parse(_lineIndex, Text);
    }
    std::string EnumString() const override { return Enum; }
    std::string Comment() const override { return Text; }
};

namespace shell {

class TableLoader {
public:
    static const ::TableLoader::TableDefines& s_TableDefines();
    // Empties the tables first, then loads as the game's loader does and marks the shell
    // store's registration complete.
    static void LoadTables(TableUnPacker* tableUnPacker, LoadedTables& loadedTables, bool isAsync);
    static bool IsLoadAsync() { return _isLoadAsync; }

private:
    static inline bool _isLoadAsync = false;
};

class DataManager : public TableStore, public Singleton<DataManager> {
public:
    engine::Routine RegisterAsync(bool isRefresh, bool isAsync);
    // Loads the shell table file in one call; with isRefresh false only the first time.
    void Register(bool isRefresh, bool isAsync);

    // The text of the row whose id is the type's value; with an argument list (also an empty
    // one) its placeholders are filled.
    std::string GetShellTextString(ShellTextDictType shellTextDictType);
    std::string GetShellTextString(ShellTextDictType shellTextDictType, std::span<const FormatArg> param);
    template <class... A>
        requires(sizeof...(A) > 0 && !(std::is_convertible_v<const A&, std::span<const FormatArg>> || ...))
    std::string GetShellTextString(ShellTextDictType shellTextDictType, const A&... param) {
        const FormatArg list[] = {FormatArg(param)...};
        return GetShellTextString(shellTextDictType, std::span<const FormatArg>(list, sizeof...(A)));
    }

    bool IsRegisterComplete() const { return _isRegisterComplete; }
    void SetRegisterComplete(bool complete) { _isRegisterComplete = complete; }
    shell::ConfigManager& ConfigManager() { return _configManager; }

private:
    friend class Singleton<DataManager>;
    DataManager() = default;

    shell::ConfigManager _configManager;
    bool _isRegisterComplete = false;
};

}  // namespace shell
