/*
 * Checks how a level's faces are chosen and dealt, apart from any board. ChooseLevelFaces turns
 * level type, level and face table into a list, FaceDealer takes that list, and NextFace deals a
 * set of the wanted size from it and hands the set out in turn. The smaller functions for
 * difficulty steps, hard patterns and unlocking are checked on their own with tables of cases.
 * Random deals are seeded first, so they can be repeated.
 */
#include "game/level/board/FaceDeal.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "tests/support/TestWorld.h"

using namespace board;

namespace {

class FaceDealTest : public WorldTest {};

std::vector<FaceRow> Rows(std::initializer_list<std::pair<int, int>> idAndType) {
    std::vector<FaceRow> rows;
    // The middle value is the unlock level; 1 makes it irrelevant to the tests that use these
    // rows.
    for (auto [id, type] : idAndType) rows.push_back({id, 1, type});
    return rows;
}

}  // namespace

TEST_F(FaceDealTest, FaceCountByDifficultyStep) {
    struct Case {
        int difficulty;
        std::vector<int> byStep;  // steps 1, 2, ...
    };
    // The count falls over the middle steps and then returns to the full difficulty: 12 goes down
    // to 6 at step 7 and is 12 again at step 8.
    const Case cases[] = {
        {8, {8, 8, 7, 8, 8}},
        {10, {10, 10, 9, 7, 6, 10, 10}},
        {12, {12, 12, 11, 9, 8, 7, 6, 12}},
    };
    for (const Case& c : cases)
        for (std::size_t s = 0; s < c.byStep.size(); ++s)
            EXPECT_EQ(FaceCountForStep(c.difficulty, static_cast<int>(s) + 1), c.byStep[s])
                << c.difficulty << " at step " << s + 1;
}

TEST_F(FaceDealTest, HardPatternsByLevelAndType) {
    EXPECT_EQ(HardPatternIndex(1), 0);
    EXPECT_EQ(HardPatternIndex(14), 0);
    // The values fit a change every ten levels from 15 on, over 12 patterns: level 124 has the
    // last index, 11, and 125 starts again at 0.
    EXPECT_EQ(HardPatternIndex(15), 1);
    EXPECT_EQ(HardPatternIndex(25), 2);
    EXPECT_EQ(HardPatternIndex(124), 11);
    EXPECT_EQ(HardPatternIndex(125), 0);

    auto faces = Rows({{1, 0}, {2, 1}, {3, 2}, {10, 3}, {20, 12}, {30, 4}, {31, 4}, {40, 6}, {41, 6}, {50, 16}});
    struct Case {
        const char* pattern;
        std::vector<int> list;
    };
    // Types before the plus list their ids from high to low, types after it from low to high, so
    // "4+6" gives 31, 30 and then 40, 41. Matching is by text, so "16+32" also contains "6+" and
    // "+3". A pattern without a plus lists its matches in ascending order.
    const Case cases[] = {
        {"4+6", {31, 30, 40, 41}},
        {"6+4", {41, 40, 30, 31}},
        {"16+32", {50, 41, 40, 10}},    // also type 6 in front and type 3 at the end
        {"12", {2, 3, 20}},              // plain substrings: types 1, 2 and 12
        {"10", {1, 2}},                  // types 0 and 1; no type 10 here
        {"5+28", {3}},                   // type 2 at the end by "+2"
        {"7", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildHardPatternFaces(c.pattern, faces), c.list) << c.pattern;

    // Level 25 on a hard row deals the pattern's first faces in turn.
    std::array<std::optional<std::vector<int>>, 12> cache;
    auto list = ChooseLevelFaces(LevelTypeHard, 25, faces, 3, cache);
    ASSERT_TRUE(list);
    FaceDealer dealer;
    dealer.SetLevelFaces(*list);
    dealer.ClearTemplates();
    std::vector<int> handed;
    for (int i = 0; i < 5; ++i) handed.push_back(dealer.NextFace(LevelTypeHard, 3));
    // Three faces are dealt, so the fourth call starts again at 31.
    EXPECT_EQ(handed, (std::vector<int>{31, 30, 40, 31, 30}));
    // Level 25 has pattern index 2, and its list is kept in that slot of the cache.
    EXPECT_TRUE(cache[2].has_value());
    EXPECT_FALSE(ChooseLevelFaces(7, 25, faces, 3, cache));
}

TEST_F(FaceDealTest, DealByLevelType) {
    std::vector<FaceRow> faces;
    // Faces 9 to 12 unlock at level 30 and must not appear at level 5, which leaves 8.
    for (int id = 1; id <= 12; ++id) faces.push_back({id, id <= 8 ? 1 : 30, 0});
    std::array<std::optional<std::vector<int>>, 12> cache;
    const int unlocked = UnlockCardCount(faces, 5, 0);
    ASSERT_EQ(unlocked, 8);

    struct Case {
        int type, count;
        std::size_t distinct;
    };
    // Type 0 draws at random among the 8 unlocked faces (10 wanted: 8 distinct, then repeats);
    // type 1 takes the list's first faces in order.
    const Case cases[] = {{0, 4, 4}, {0, 8, 8}, {0, 10, 8}, {1, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count);
        engine::Random::InitState(7);
        FaceDealer dealer;
        dealer.SetLevelFaces(*ChooseLevelFaces(c.type, 5, faces, unlocked, cache));
        dealer.ClearTemplates();
        std::vector<int> handed;
        // Twice the count, so that the wrap is seen too: with count 4, handed[5] must be
        // Dealt()[1].
        for (int i = 0; i < c.count * 2; ++i) handed.push_back(dealer.NextFace(c.type, c.count));
        ASSERT_EQ(dealer.Dealt().size(), static_cast<std::size_t>(c.count));
        std::set<int> distinct(dealer.Dealt().begin(), dealer.Dealt().end());
        EXPECT_EQ(distinct.size(), c.distinct);
        for (int face : dealer.Dealt()) EXPECT_LE(face, 8);
        for (int i = 0; i < c.count * 2; ++i)  // the dealt faces in turn, first to last, again
            EXPECT_EQ(handed[static_cast<std::size_t>(i)], dealer.Dealt()[static_cast<std::size_t>(i % c.count)]);
        if (c.type == 1) {
            EXPECT_EQ(dealer.Dealt(), (std::vector<int>{1, 2, 3, 4, 5}));
        }
    }

    // A seed replays a deal.
    auto dealWith = [&](int seed) {
        engine::Random::InitState(seed);
        FaceDealer dealer;
        dealer.SetLevelFaces(*ChooseLevelFaces(0, 5, faces, unlocked, cache));
        // A single call is enough, because the first one deals the whole set.
        dealer.NextFace(0, 6);
        return dealer.Dealt();
    };
    EXPECT_EQ(dealWith(3), dealWith(3));
}

TEST_F(FaceDealTest, FaceCountsOutsideTheListAreClampedAndLogged) {
    auto faces = Rows({{1, 1}, {2, 1}, {3, 1}});
    FaceDealer dealer;
    // The list holds 3 faces but 5 are asked for: the deal shrinks to 3 and logs one error.
    dealer.SetLevelFaces({{1, 2, 3}, 3});
    EXPECT_EQ(dealer.NextFace(1, 5), 1);
    EXPECT_EQ(dealer.Dealt().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);

    FaceDealer empty;
    empty.SetLevelFaces({{}, 0});
    // With nothing to deal, the answer is face 0 and not a failure.
    EXPECT_EQ(empty.NextFace(0, 4), 0);
    EXPECT_EQ(empty.NextFace(1, 0), 0);
}

TEST_F(FaceDealTest, UnlockCardCountIsAPrefix) {
    std::vector<FaceRow> faces = {{1, 0, 0}, {2, 5, 0}, {3, 10, 0}, {4, 20, 0}};
    // Level 4 reaches only the row with unlock level 0; level 12 also reaches 5 and 10, but not
    // 20.
    EXPECT_EQ(UnlockCardCount(faces, 4, 9), 1);
    EXPECT_EQ(UnlockCardCount(faces, 12, 9), 3);
    EXPECT_EQ(UnlockCardCount(faces, 99, 9), 4);
    std::vector<FaceRow> late = {{1, 3, 0}};
    // No row is unlocked at level 1, so the last argument comes back as the fallback.
    EXPECT_EQ(UnlockCardCount(late, 1, 9), 9);
}
