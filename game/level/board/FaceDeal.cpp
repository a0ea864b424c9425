/*
 * Builds the face list of a level and hands its faces out, one per triple. ChooseLevelFaces yields
 * a list with a drawable count, SetLevelFaces stores it, and the first NextFace after
 * ClearTemplates fixes the dealt faces that later calls walk round. A new list alone leaves the
 * dealt faces standing, so it takes effect only after a clear.
 */
#include "game/level/board/FaceDeal.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/Random.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/log/LogManager.h"

namespace board {

std::vector<FaceRow> FaceRowsOf(std::span<TableTemplateMahjong* const> templates) {
    std::vector<FaceRow> rows;
    rows.reserve(templates.size());
    for (const TableTemplateMahjong* t : templates) rows.push_back({t->TemplateId(), t->UnlockLevel, t->Type});
    return rows;
}

int HardPatternIndex(int playerLevel) {
    // Division truncates toward zero, so levels 5 to 14 give 0; level 27 gives 22 / 10 = 2, the
    // pattern "4+6", and level 125 wraps to 0.
    int index = ((playerLevel - 5) / 10) % static_cast<int>(HardLevelPatterns.size());
    return index < 0 ? index + static_cast<int>(HardLevelPatterns.size()) : index;
}

std::vector<int> BuildHardPatternFaces(std::string_view pattern, std::span<const FaceRow> faces) {
    std::deque<int> list;
    for (const FaceRow& face : faces) {
        std::string type = std::to_string(face.Type);
        // With "4+6", faces 1, 2, 3 of types 4, 6, 4 end up as 3, 1, 2.
        if (pattern.find(type + "+") != std::string_view::npos) list.push_front(face.TemplateId);
        else if (pattern.find("+" + type) != std::string_view::npos) list.push_back(face.TemplateId);
    }
    // A pattern without "+" always ends here; "10" then takes types 1, 0 and 10.
    if (list.empty())
        for (const FaceRow& face : faces)
            if (pattern.find(std::to_string(face.Type)) != std::string_view::npos) list.push_back(face.TemplateId);
    return {list.begin(), list.end()};
}

int UnlockCardCount(std::span<const FaceRow> faces, int playerLevel, int previous) {
    int count = previous;
    // The scan never stops early: unlock levels 1, 9, 3 at player level 5 give 3, so the locked
    // middle row counts too.
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i].UnlockLevel <= playerLevel) count = static_cast<int>(i) + 1;
    return count;
}

int FaceCountForStep(int difficulty, int difficultyStep) {
    if (difficultyStep == 3) return difficulty - 1;
    // Difficulty 10 gives 9 at step 3, 7 at step 4 and 6 at step 5; step 6 would give 5, so it
    // returns to 10.
    if (difficultyStep > 3 && difficulty - difficultyStep + 1 > 5) return difficulty - difficultyStep + 1;
    return difficulty;
}

std::optional<LevelFaceList> ChooseLevelFaces(int levelType, int playerLevel, std::span<const FaceRow> faces,
                                              int unlockCardCount,
                                              std::array<std::optional<std::vector<int>>, 12>& hardLists) {
    if (levelType == 0 || levelType == 1) {
        LevelFaceList list;
        for (const FaceRow& face : faces) list.Faces.push_back(face.TemplateId);
        list.Drawable = unlockCardCount;
        return list;
    }
    if (levelType == LevelTypeHard) {
        auto index = static_cast<std::size_t>(HardPatternIndex(playerLevel));
        // An empty list is still a set optional, so a pattern is built and logged once.
        if (!hardLists[index]) {
            hardLists[index] = BuildHardPatternFaces(HardLevelPatterns[index], faces);
            if (hardLists[index]->empty())
                LogManager::LogError("FaceDeal: no face of the table fits the hard pattern \"", HardLevelPatterns[index],
                                     "\"; its levels deal from the whole table");
        }
        // Type 0 returns from the first branch, so this recursion is one level deep.
        if (hardLists[index]->empty()) return ChooseLevelFaces(0, playerLevel, faces, unlockCardCount, hardLists);
        return LevelFaceList{*hardLists[index], static_cast<int>(hardLists[index]->size())};
    }
    return std::nullopt;
}

void FaceDealer::SetLevelFaces(LevelFaceList list) {
    _list = std::move(list);
    _hasList = true;
    _drawn.clear();
}

void FaceDealer::ClearTemplates() {
    _dealt.clear();
    _index = -1;
}

int FaceDealer::NextFace(int levelType, int faceCount) {
    const int listSize = static_cast<int>(_list.Faces.size());
    const bool inOrder = levelType == 1 || levelType == LevelTypeHard;
    const int limit = inOrder ? listSize : std::max(faceCount, 1);
    int n = std::clamp(faceCount, 1, std::max(limit, 1));
    if (_dealt.empty()) {
        if (n != faceCount)
            LogManager::LogError("FaceDealer: face count ", faceCount, " outside 1..", limit, " for a level of type ",
                                 levelType, "; dealing ", n);
        if (inOrder) {
            // An empty list still has n = 1, so the minimum keeps the range inside the list.
            _dealt.assign(_list.Faces.begin(), _list.Faces.begin() + std::min(n, listSize));
        } else {
            int drawable = std::min(_list.Drawable, listSize);
            for (int k = 0; k < n && drawable > 0; ++k) {
                int r = engine::Random::Range(0, drawable);
                int pick = r;
                // Probes onward from r for an undrawn face: r = 3 of 5 with 3 and 4 drawn picks 0.
                // When all are drawn, r stands and the face repeats.
                for (int step = 0; step < drawable; ++step) {
                    int candidate = (r + step) % drawable;
                    if (!_drawn.contains(_list.Faces[static_cast<std::size_t>(candidate)])) {
                        pick = candidate;
                        break;
                    }
                }
                int face = _list.Faces[static_cast<std::size_t>(pick)];
                _drawn.insert(face);
                _dealt.push_back(face);
            }
        }
        if (_dealt.empty()) {
            LogManager::LogError("FaceDealer: no face to deal for a level of type ", levelType);
            return 0;
        }
    }
    _index = (_index + 1) % n;
    // The second modulo keeps the index in range when fewer than n faces were dealt.
    return _dealt[static_cast<std::size_t>(_index) % _dealt.size()];
}

}  // namespace board
