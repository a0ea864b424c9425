#pragma once
// The two mappings of a level number: to its key in the level catalogue (which layout and how
// many faces) and to its row of the "level_integral" table (clock, type).
namespace LevelKeys {

// The level itself up to the row count; beyond it (level mod count) + 1, so with 200 rows
// level 201 plays key 2 and level 400 key 1.
int CatalogueKey(int level, int rowCount);
// The level up to 30; beyond it the rows 21 to 30 in turn: (level - 21) mod 10 + 21.
int LevelRowId(int level);

}  // namespace LevelKeys
