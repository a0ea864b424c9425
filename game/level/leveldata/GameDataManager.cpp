/*
 * Turns a player level into a playable layout. Init reads the catalogue into _rows;
 * ResetCurrentData then maps the level to a key, and BuildKey goes from that key's row to the
 * layout text, the parsed map and a tile count check. Both paths get their text through
 * TryGetConfigContent, which hashes the name, loads the asset, deciphers it and keeps the result
 * in _texts. Init has to run before the first ResetCurrentData, since without rows no key
 * resolves.
 */
#include "game/level/leveldata/GameDataManager.h"

#include <algorithm>

#include "engine/Asset.h"
#include "engine/Resources.h"
#include "game/core/JsonUtil.h"
#include "game/core/StringUtils.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/log/LogManager.h"
#include "game/level/leveldata/LayoutReader.h"
#include "game/level/leveldata/LevelKeys.h"
#include "game/services/userreport/HalvexUtils.h"

// The name is wrapped in two fixed strings before hashing, so changing either one moves the path
// of each level file, the catalogue included.
std::string GameDataManager::ResourcePathOf(std::string_view name) {
    return std::string(TilesFolder) + StringUtils::GetMD5("pomb" + std::string(name) + "drave");
}

std::optional<ConfigDataVO> GameDataManager::ParseCatalogue(std::string_view text, std::string& error) {
    std::string json = JsonUtil::RemoveCommentsAndTabs(text);
    ConfigDataVO catalogue;
    engine::JsonNode root;
    if (!engine::JsonRecord::Parse(json, root, error)) return std::nullopt;
    std::size_t cursor = 0;
    // The tree is checked before the typed read so that a missing, non-array or empty "LevelObjs"
    // gets its own reason; zero rows count as a failure, not as an empty catalogue.
    const engine::JsonNode* rows = root.kind == engine::JsonNode::Kind::Object ? root.Find("LevelObjs", cursor) : nullptr;
    if (!rows || rows->kind != engine::JsonNode::Kind::Array || rows->items.empty()) {
        error = "the catalogue has no rows in \"LevelObjs\"";
        return std::nullopt;
    }
    if (!engine::JsonRecord::TryFromJson(json, catalogue, error)) return std::nullopt;
    return catalogue;
}

std::optional<std::string> GameDataManager::DecipherText(std::span<const std::uint8_t> bytes, std::string& error) {
    auto plain = ThirdInnerSdk::Base::HalvexUtils::findAnotherByte(bytes);
    if (!plain) {
        // The level files are enciphered when the content is built; other cipher settings make every
        // one of them unreadable, so the line names the settings.
        error = "it does not decipher with HALVEX_AES_KEY and HALVEX_AES_IV; they must match the ones the level "
                "files were built with";
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

void GameDataManager::Init() {
    LogManager::LogWarning("Game Data Init Finish");
    // Clearing first means a failed read leaves no rows and a count of 0. _texts is kept, so a
    // second Init parses the cached catalogue text again.
    _rows.clear();
    _rowCount = 0;
    auto text = TryGetConfigContent(std::string(CatalogueName));
    if (!text) return;
    std::string error;
    auto catalogue = ParseCatalogue(*text, error);
    if (!catalogue) {
        LogManager::LogError("GameDataManager: level file \"", CatalogueName, "\" (", ResourcePathOf(CatalogueName),
                             ") does not parse: ", error);
        return;
    }
    _rowCount = static_cast<int>(catalogue->LevelObjs.size());
    // For a repeated ID the later row wins, while _rowCount counts both entries.
    for (const LevelObject& row : catalogue->LevelObjs) _rows[row.ID] = row;
}

std::optional<std::string> GameDataManager::TryGetConfigContent(const std::string& name) {
    // Only deciphered texts enter the cache. A failed name is loaded, and logged, again at the
    // next call.
    if (auto cached = _texts.find(name); cached != _texts.end()) return cached->second;
    std::string path = ResourcePathOf(name);
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) {
        LogManager::LogError("GameDataManager: level file \"", name, "\" (", path, ") is missing");
        return std::nullopt;
    }
    std::string error;
    auto text = DecipherText(asset->GetBytes(), error);
    if (!text) {
        LogManager::LogError("GameDataManager: level file \"", name, "\" (", path, ") is refused: ", error);
        return std::nullopt;
    }
    return _texts.emplace(name, std::move(*text)).first->second;
}

// A failed read and a file with empty text look the same here; callers that must tell them apart
// use TryGetConfigContent.
std::string GameDataManager::GetConfigContent(const std::string& name) { return TryGetConfigContent(name).value_or(""); }

const LevelObject* GameDataManager::LevelRow(int key) const {
    auto it = _rows.find(key);
    return it == _rows.end() ? nullptr : &it->second;
}

// The returned row pointer points into _rows, so it holds only until Init clears that map. The
// layout is a new object at each call, built from the cached text.
std::optional<std::pair<const LevelObject*, std::shared_ptr<MapDataVO>>> GameDataManager::BuildKey(int key) {
    const LevelObject* row = LevelRow(key);
    if (!row) {
        LogManager::LogError("GameDataManager: the level catalogue has no row for key ", key);
        return std::nullopt;
    }
    // The row's Map number in decimal is the file name: Map 12 reads the level file "12".
    std::string name = std::to_string(row->Map);
    auto text = TryGetConfigContent(name);
    if (!text) return std::nullopt;
    std::string error;
    auto map = LayoutReader::Parse(*text, error);
    if (!map) {
        LogManager::LogError("GameDataManager: level file \"", name, "\" (", ResourcePathOf(name), ") does not parse: ", error);
        return std::nullopt;
    }
    // With fewer than three tiles PairCount would come out as 0, so such a layout is refused like
    // a damaged one.
    if (map->TileCount() < 3) {
        LogManager::LogError("GameDataManager: level file \"", name, "\" (", ResourcePathOf(name), ") holds no triple");
        return std::nullopt;
    }
    return std::make_pair(row, std::make_shared<MapDataVO>(std::move(*map)));
}

bool GameDataManager::ResetCurrentData(int playerLevel, LevelState state) {
    int key = LevelKeys::CatalogueKey(playerLevel, _rowCount);
    auto built = BuildKey(key);
    // Key 1 is not tried again when it was the key that failed.
    if (!built && key != 1) {
        LogManager::LogError("GameDataManager: level ", playerLevel, " (key ", key, ") plays key 1 instead");
        built = BuildKey(1);
    }
    if (!built) {
        LogManager::LogError("GameDataManager: level ", playerLevel, " has no playable layout");
        _currentLevelData = nullptr;
        _currentLevelMap = nullptr;
        return false;
    }
    _currentLevelData = built->first;
    _currentLevelMap = built->second;
    // Replaying the same map keeps the difficulty step reached so far. LevelState is passed by
    // value, but its references and pointer carry these writes to the caller.
    if (_currentLevelData->Map != state.CurrentMapId) {
        state.CurrentMapId = _currentLevelData->Map;
        state.CurrentDifficulty = 1;
    }
    if (state.LevelRow) {
        // Integer division drops leftover tiles: 100 tiles give 33 triples and a clock of at least
        // 396 s. A row that already holds 500 s keeps it.
        state.LevelRow->PairCount = _currentLevelMap->TileCount() / 3;
        state.LevelRow->Seconds = std::max(state.LevelRow->Seconds, state.LevelRow->PairCount * 12);
    }
    return true;
}
