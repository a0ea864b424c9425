#pragma once
// The level files: the catalogue (level key to layout file and face count) and one layout per
// map, read from the resource store under their hashed names and deciphered with the platform
// transform; their texts are kept for the run. At every level start it builds the layout of the
// level about to be played. A level whose catalogue row or layout file is missing, does not
// decipher or does not parse is logged (naming the file) and plays catalogue key 1 instead;
// when that fails too, nothing is built and no row is current.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/core/Singleton.h"
#include "game/level/leveldata/LevelRecords.h"

class TableTemplateLevelIntegral;

class GameDataManager : public Singleton<GameDataManager> {
public:
    static constexpr std::string_view CatalogueName = "config";
    static constexpr std::string_view TilesFolder = "Configs/tiles/";

    // "Configs/tiles/" + the lower-case hex MD5 of "pomb" + name + "drave".
    static std::string ResourcePathOf(std::string_view name);
    // The catalogue read from its text (comment lines and tabs dropped); nothing, with the
    // reason in `error`, for a damaged text or one without rows.
    static std::optional<ConfigDataVO> ParseCatalogue(std::string_view text, std::string& error);
    // The text of a level file from its stored bytes; nothing, with the reason, when they do not
    // decipher.
    static std::optional<std::string> DecipherText(std::span<const std::uint8_t> bytes, std::string& error);

    // Reads the catalogue.
    void Init();
    // The text of the level file with that name, cached after the first read; empty (logged)
    // when it is missing or does not decipher.
    std::string GetConfigContent(const std::string& name);
    std::optional<std::string> TryGetConfigContent(const std::string& name);

    // What a level start reads and writes of the game model.
    struct LevelState {
        int& CurrentMapId;
        int& CurrentDifficulty;
        TableTemplateLevelIntegral* LevelRow;  // the level's "level_integral" row, may be null
    };
    // Selects the catalogue row of the player's level and builds its layout into
    // CurrentLevelMap; a new map resets the difficulty step; the level row gets PairCount (tiles
    // / 3) and a clock of at least 12 s per triple. False when nothing could be built.
    bool ResetCurrentData(int playerLevel, LevelState state);

    const LevelObject* CurrentLevelData() const { return _currentLevelData; }
    // The layout of the level in play, built afresh at every start (the board consumes it).
    const std::shared_ptr<MapDataVO>& CurrentLevelMap() const { return _currentLevelMap; }

    int RowCount() const { return _rowCount; }
    // The catalogue row of a key; null when there is none.
    const LevelObject* LevelRow(int key) const;

private:
    // The row and built layout of a key; nothing (logged) when either is missing or bad.
    std::optional<std::pair<const LevelObject*, std::shared_ptr<MapDataVO>>> BuildKey(int key);

    std::map<std::string, std::string, std::less<>> _texts;
    std::map<int, LevelObject> _rows;
    int _rowCount = 0;
    const LevelObject* _currentLevelData = nullptr;
    std::shared_ptr<MapDataVO> _currentLevelMap;
};
