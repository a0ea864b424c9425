#pragma once
// The face deal of a level: which faces a level may use (the whole face table, or the face
// list of a hard pattern), how many distinct faces it deals at a difficulty step, and the faces
// handed to the triples in turn. Draws use the engine's seedable Random, so a seed replays a
// deal exactly. GameModel keeps a FaceDealer for the level in play; the level tool's solver
// deals with the same code.
#include <array>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

class TableTemplateMahjong;

namespace board {

// One row of the "Mahjong" face table, as the deal reads it.
struct FaceRow {
    int TemplateId = 0;
    int UnlockLevel = 0;
    int Type = 0;
};

// The rows of TableTemplateMahjong::MahjongTemplates, in their (ascending id) order.
std::vector<FaceRow> FaceRowsOf(std::span<TableTemplateMahjong* const> templates);

// The hard-level face patterns, in pattern order.
inline constexpr std::array<std::string_view, 12> HardLevelPatterns = {
    "7", "2", "4+6", "8", "10", "11", "12", "6+4", "5+28", "16+32", "3+9", "9+3"};

// Level row types.
inline constexpr int LevelTypeHard = 2;

// The pattern a hard level of this player level uses: ((level - 5) / 10) mod 12.
int HardPatternIndex(int playerLevel);
// The face list of a pattern: faces whose decimal Type stands before a "+" go to the front
// (so they end up in descending id order), those after a "+" to the end; with neither, every
// face whose Type occurs anywhere in the pattern. Plain substring matches, as shipped.
std::vector<int> BuildHardPatternFaces(std::string_view pattern, std::span<const FaceRow> faces);

// The number of faces unlocked at the player level: 1 + the last position whose UnlockLevel is
// at most the level; `previous` when no face qualifies.
int UnlockCardCount(std::span<const FaceRow> faces, int playerLevel, int previous);

// The number of distinct faces a level deals at a difficulty step: the catalogue's Difficulty,
// one less at step 3, and Difficulty - step + 1 from step 4 on while that stays above 5.
int FaceCountForStep(int difficulty, int difficultyStep);

// The faces a level may draw from, and how many of them are drawable.
struct LevelFaceList {
    std::vector<int> Faces;
    int Drawable = 0;
};

// The face list of a level row type: the whole table with `unlockCardCount` drawable for types
// 0 and 1, the pattern's list for a hard level; nothing for any other type (the list in use
// stays). `hardLists` caches the pattern lists for the run (built on first use). A pattern that no
// face of the table fits (logged once) deals from the whole table, so its levels stay playable.
std::optional<LevelFaceList> ChooseLevelFaces(int levelType, int playerLevel, std::span<const FaceRow> faces,
                                              int unlockCardCount,
                                              std::array<std::optional<std::vector<int>>, 12>& hardLists);

// The faces of a level handed out triple by triple.
class FaceDealer {
public:
    // A new face list for the level; the faces drawn so far are forgotten.
    void SetLevelFaces(LevelFaceList list);
    bool HasLevelFaces() const { return _hasList; }
    // Empties the dealt faces and starts the hand-out again.
    void ClearTemplates();
    // The face of the next triple. The first call after a clear deals `faceCount` faces: the
    // first ones of the list for types 1 and 2, random distinct draws from the drawable faces for
    // the others; then the dealt faces are handed out in turn. A face count outside 1 .. the list
    // length is clamped (logged); with no face to deal the answer is 0 (logged).
    int NextFace(int levelType, int faceCount);

    const LevelFaceList& LevelFaces() const { return _list; }
    const std::vector<int>& Dealt() const { return _dealt; }
    int CurrentIndex() const { return _index; }

private:
    LevelFaceList _list;
    bool _hasList = false;
    std::set<int> _drawn;
    std::vector<int> _dealt;
    int _index = -1;
};

}  // namespace board
