/*
 * Wraps level numbers that run past their data; the row count test also prevents modulo by zero.
 */
#include "game/level/leveldata/LevelKeys.h"

namespace LevelKeys {

int CatalogueKey(int level, int rowCount) {
    if (rowCount > 0 && level > rowCount) return level % rowCount + 1;
    return level;
}

int LevelRowId(int level) { return level <= 30 ? level : (level - 21) % 10 + 21; }

}  // namespace LevelKeys
