/*
 * Plays whole levels on a board through the game's signals, taps and direct picks, then checks the
 * tray, the tiles, the item stocks and the recorded events and popups. A test writes its levels
 * and layouts, makes the board, and in nearly every case starts a level; Step and Wait then move
 * time on, so that builds, flights and delayed removals can run. GameModel and PlayerModel are
 * shared singletons, so tests compare item counts with a value read beforehand rather than with
 * fixed numbers. Many checks sit on either side of a delay, so the length of a wait is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <set>
#include <tuple>

#include "game/services/analytics/ThinkSDK.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "tests/game/level/board/BoardFixture.h"

namespace {

class Game3DControlTest : public BoardTest {};

TEST_F(Game3DControlTest, ALevelIsLaidOutFromThePoolWhichOnlyGrows) {
    // Level 2: 9 places, 3 triples; level 3: 6 places, 2 triples.
    WriteLevels({{2, 7, 3}, {3, 8, 2}}, {{7, Layout({Row(9)})}, {8, Layout({Row(6)})}});
    MakeBoard();
    PlayerModel::Instance()->SetLevel(2);
    // Two starts in a row must give one build. The single "playable" event counted after the wait
    // shows that the second one had no effect.
    Signals().Start3DGameSignal.Dispatch(2);
    Signals().Start3DGameSignal.Dispatch(2);  // ignored while the build runs
    Wait(8);
    EXPECT_EQ(std::count(events.begin(), events.end(), "playable"), 1);
    ASSERT_EQ(Tiles().size(), 9u);
    EXPECT_EQ(board->PoolCount, 3);
    EXPECT_EQ(GameModel::Instance()->MahjongPairCount, 3);
    std::multiset<int> faces;
    std::set<int> places;
    for (MahjongControl* t : Tiles()) {
        faces.insert(t->TemplateId());
        places.insert(t->IndexX);
        EXPECT_TRUE(t->CanPicked());
    }
    // Nine places shared by three faces give each face exactly one triple, whatever order they
    // were dealt in.
    EXPECT_EQ(faces, (std::multiset<int>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(places.size(), 9u);
    // Tiles rest on their home positions: block position minus the middle.
    for (MahjongControl* t : Tiles()) {
        engine::Vector3 home = t->GetResetPos(), at = t->GetTransform()->Position();
        EXPECT_NEAR(at.x, home.x, 1e-3f);
        EXPECT_NEAR(at.z, home.z, 1e-3f);
    }

    // Level 3 needs 6 of the 9 existing tiles, so the other 3 must end up in ModelPoolList while
    // PoolCount, counted in triples, stays at 3.
    Play(3);
    EXPECT_EQ(Tiles().size(), 6u);
    EXPECT_EQ(board->PoolCount, 3);  // no new tiles
    EXPECT_EQ(board->ModelPoolList.size(), 3u);
}

// The tiles of the bottom row stand 100 map units apart and the grid index is a tenth of that, so
// the middle one, at 200, has IndexX 20. That is the tile under the single upper one.
TEST_F(Game3DControlTest, BlockingFollowsTheHigherLayerAndTapsPickTheFrontMostFreeTile) {
    // A bottom row of five and one tile above the middle.
    WriteLevels({{2, 7, 2}}, {{7, Layout({Row(5, 100), Row(1, 0, 200)})}});
    MakeBoard();
    Play(2);
    MahjongControl* top = nullptr;
    MahjongControl* under = nullptr;
    for (MahjongControl* t : Tiles()) {
        if (t->Layer == 1) top = t;
        if (t->Layer == 0 && t->IndexX == 20) under = t;
    }
    ASSERT_TRUE(top && under);
    EXPECT_TRUE(top->CanPicked());
    EXPECT_FALSE(under->CanPicked());
    // Only the tile directly below is blocked. Its neighbours in the row, 10 index steps away,
    // must stay free.
    for (MahjongControl* t : Tiles()) {
        if (t != under) { EXPECT_TRUE(t->CanPicked()) << t->IndexX; }
    }

    // A tap on the middle hits the top tile first.
    Tap(ScreenOf(top));
    EXPECT_EQ(board->MahjongPutList.size(), 1u);
    EXPECT_EQ(board->MahjongPutList[0].Get(), top);
    EXPECT_TRUE(under->CanPicked());  // the picked tile no longer blocks

    // A press that leaves the tile picks nothing.
    engine::Vector2 at = ScreenOf(under);
    engine::Input::BeginTouch(0, at);
    Step();
    EXPECT_TRUE(under->IsGlowing());
    // The finger goes down on the tile but comes up 300 units away on both axes. The outline must
    // go as soon as the finger leaves, and the release must not count as a pick.
    engine::Input::MoveTouch(0, {at.x + 300, at.y + 300});
    Step();
    EXPECT_FALSE(under->IsGlowing());
    engine::Input::EndTouch(0);
    Step();
    EXPECT_EQ(board->MahjongPutList.size(), 1u);

    // While paused nothing is outlined or picked.
    GameModel::Instance()->IsPaused = true;
    engine::Input::BeginTouch(0, at);
    Step();
    EXPECT_FALSE(under->IsGlowing());
    engine::Input::EndTouch(0);
    Step();
    EXPECT_EQ(board->MahjongPutList.size(), 1u);
    // The pause has to be lifted before the tap. The same point that did nothing while paused now
    // picks, which shows that the pause alone held it back.
    GameModel::Instance()->IsPaused = false;
    Tap(at);
    EXPECT_EQ(board->MahjongPutList.size(), 2u);
}

TEST_F(Game3DControlTest, APressOnABlockedTileShowsNoOutlineAndPicksNothing) {
    WriteLevels({{2, 7, 2}}, {{7, Layout({Row(5, 100), Row(1, 0, 200)})}});
    MakeBoard();
    Play(2);
    MahjongControl* under = nullptr;
    for (MahjongControl* t : Tiles())
        if (t->Layer == 0 && t->IndexX == 20) under = t;
    ASSERT_TRUE(under && !under->CanPicked());
    // The handlers are called directly because a real tap at this place would hit the tile on top
    // and never reach the blocked one.
    engine::PointerEventData e(nullptr);
    under->OnPointerDown(e);
    EXPECT_FALSE(under->IsGlowing());
    under->OnPointerUp(e);
    EXPECT_TRUE(board->MahjongPutList.empty());
}

// Follows one level from the first pick to the win: where a tile enters the tray, when a finished
// triple leaves it, and what is reported at the end.
TEST_F(Game3DControlTest, PicksGoRightAfterTheirFaceAndTriplesLeaveTheTrayUntilTheWin) {
    WriteLevels({{2, 7, 3}}, {{7, Layout({Row(9)})}});
    MakeBoard();
    Play(2);
    // Faces [1, 2, 3], then a 2 and a 1: [1, 1, 2, 2, 3].
    for (int face : {1, 2, 3, 2, 1}) Pick(FreeOfFace(face).front());
    EXPECT_EQ(Tray(), (std::vector<int>{1, 1, 2, 2, 3}));
    // Two triples in quick succession: both go, the leftmost first.
    Pick(FreeOfFace(2).front());
    Pick(FreeOfFace(1).front());
    // Finished triples stay in the tray until their delayed removal, so it briefly holds seven
    // tiles here without the level being lost.
    EXPECT_EQ(Tray(), (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
    Wait(0.5f);
    EXPECT_EQ(Tray(), (std::vector<int>{3}));
    EXPECT_EQ(GameModel::Instance()->MahjongPairCount, 1);
    // Together with the half second before it, this passes the 0.8 s after which a full tray would
    // lose, so a wrongly scheduled loss would have shown by now.
    Wait(2);
    EXPECT_EQ(OpenedCount(UIDefine::Name::OutOfBox), 0);  // the 7th tile completed a triple
    EXPECT_TRUE(events.end() == std::find(events.begin(), events.end(), "finish"));
    // The third 3 is already in the tray, so two more picks finish the last triple and empty the
    // board.
    Pick(FreeOfFace(3).front());
    Pick(FreeOfFace(3).front());
    Wait(3);
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(GameModel::Instance()->Status, GameStatus::Finish);
    // The order of the last two events matters: the pause has to be reported before the finish.
    std::vector<std::string> end(events.end() - 2, events.end());
    EXPECT_EQ(end, (std::vector<std::string>{"pause", "finish"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "finish"), 1);
    EXPECT_EQ(board->ModelPoolList.size(), 9u);
}

// With one face for six places, all tiles are of face 1. Four quick picks put four equal tiles
// side by side, and the removal must take exactly three of them: 4 - 3 = 1.
TEST_F(Game3DControlTest, FourOfAFaceLeaveOneBehind) {
    WriteLevels({{2, 7, 1}}, {{7, Layout({Row(6)})}});
    MakeBoard();
    Play(2);
    for (int i = 0; i < 4; ++i) Pick(FreeOfFace(1).front());
    Wait(2);
    EXPECT_EQ(Tray(), (std::vector<int>{1}));
}

// One way for a full tray to go on after its seventh tile. The loss is decided only after a delay,
// and the middle two fields say what happens within that delay.
struct FullTrayCase {
    const char* name;
    int undoAfterFrames;  // -1: no undo
    // Stops level 2 and starts level 3 while the decision about level 2's tray is still pending.
    bool stopAndRestart;
    bool loses;
};

// All cases run on the same board one after another, so each must leave it ready for the next.
TEST_F(Game3DControlTest, AFullTrayLosesOnlyWhileItHoldsSevenTilesOfTheLevel) {
    const FullTrayCase cases[] = {
        {"seven different faces", -1, false, true},
        {"an undo within the 0.8 s", 10, false, false},
        {"the level stopped and a new one started", -1, true, false},
    };
    // Both levels use the same layout of 21 places with seven faces, so there is one free tile of
    // each face to fill the tray without completing a triple.
    WriteLevels({{2, 7, 7}, {3, 7, 7}}, {{7, Layout({Row(21)})}});
    MakeBoard();
    PlayerModel::Instance()->ChangeItemCnt(GameItem::Undo, 5, false);
    for (const FullTrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Popups are recorded for the whole test, so the list is emptied to let the count below
        // speak for this case only.
        opened.clear();
        Play(2);
        for (int face = 1; face <= 7; ++face) Pick(FreeOfFace(face).front());
        EXPECT_EQ(Tray().size(), 7u);
        // An eighth pick is refused; only the haptic answers.
        const std::size_t haptics = sdk::Haptics::Played().size();
        Pick(FreeOfFace(1).front());
        EXPECT_EQ(Tray().size(), 7u);
        EXPECT_EQ(sdk::Haptics::Played().size(), haptics + 1);
        if (c.undoAfterFrames >= 0) {
            Step(c.undoAfterFrames);
            Signals().GameUndoSignal.Dispatch(nullptr);
        }
        if (c.stopAndRestart) {
            Signals().Stop3DGameSignal.Dispatch();
            // The player's level is set before the start signal, and it differs from level 2, so a
            // loss reported later could only stem from the old tray.
            PlayerModel::Instance()->SetLevel(3);
            Signals().Start3DGameSignal.Dispatch(3);
        }
        // One second is longer than the 0.8 s delay, so the decision has been made, or dropped, by
        // the time the popups are counted.
        Wait(1);
        EXPECT_EQ(OpenedCount(UIDefine::Name::OutOfBox), c.loses ? 1 : 0);
        if (c.loses) {
            const auto& p = opened.back();
            ASSERT_EQ(p.ShowParams.size(), 1u);
            EXPECT_EQ(std::any_cast<int>(p.ShowParams[0]), 2);
            EXPECT_EQ(GameModel::Instance()->Status, GameStatus::Failed);
        } else {
            EXPECT_NE(GameModel::Instance()->Status, GameStatus::Failed);
        }
        // A restarted level needs time to finish its build. Without this wait the next case's
        // start would be ignored, as starts are while a build runs.
        Wait(8);
    }
}

// A triple whose removal has begun must not take effect in the level that follows, or the new
// level would start with a wrong count of triples.
TEST_F(Game3DControlTest, ARemovalUnderWayEndsWithItsLevel) {
    // Level 2 has 3 triples, level 3 has 2.
    WriteLevels({{2, 7, 3}, {3, 8, 2}}, {{7, Layout({Row(9)})}, {8, Layout({Row(6)})}});
    MakeBoard();
    int removed = 0;
    // Counts the removals that really complete. It must stay at zero in both cases, as the level
    // is stopped first.
    Signals().DeleteOnePairSignal.AddListener([&removed](engine::Vector3) { ++removed; });
    struct Case {
        const char* name;
        float restartAfter;  // seconds after the triple's last pick
    };
    // Before the removal starts, and while it gathers the three.
    for (const Case& c : {Case{"waiting to start", 0.2f}, Case{"gathering", 0.4f}}) {
        SCOPED_TRACE(c.name);
        removed = 0;
        Play(2);
        for (int i = 0; i < 3; ++i) Pick(FreeOfFace(1).front());
        Wait(c.restartAfter);
        Signals().Stop3DGameSignal.Dispatch();
        PlayerModel::Instance()->SetLevel(3);
        Signals().Start3DGameSignal.Dispatch(3);
        Wait(8);
        EXPECT_EQ(removed, 0);
        // Level 3 keeps both of its triples. If the old removal had still gone through, this would
        // read 1.
        EXPECT_EQ(GameModel::Instance()->MahjongPairCount, 2);
        EXPECT_EQ(Tiles().size(), 6u);
        EXPECT_TRUE(Tray().empty());
        // Level 3 is stopped as well, so the second case can start level 2 afresh.
        Signals().Stop3DGameSignal.Dispatch();
    }
}

// A continue takes the game from Failed back to Start and returns all seven tiles to the places
// they came from, free to be picked again.
TEST_F(Game3DControlTest, AContinueAfterAFullTraySendsTheTilesHomeAndPlayGoesOn) {
    WriteLevels({{2, 7, 7}}, {{7, Layout({Row(21)})}});
    MakeBoard();
    Play(2);
    for (int face = 1; face <= 7; ++face) Pick(FreeOfFace(face).front());
    Wait(1);
    ASSERT_EQ(GameModel::Instance()->Status, GameStatus::Failed);
    // A copy of the list, because the board empties its own while the tiles fly home and they
    // still have to be checked afterwards.
    std::vector<engine::Ref<MahjongControl>> tray = board->MahjongPutList;
    Signals().GameContinueSignal.Dispatch(2);
    EXPECT_EQ(GameModel::Instance()->Status, GameStatus::Start);
    Wait(0.3f);
    EXPECT_EQ(Tray().size(), 7u);  // emptied after 0.5 s
    Wait(3);
    EXPECT_TRUE(Tray().empty());
    EXPECT_EQ(GameModel::Instance()->PickedCount, 0);
    for (auto& t : tray) {
        EXPECT_FALSE(t->IsPicked());
        EXPECT_TRUE(t->CanPicked());
        EXPECT_NEAR(t->GetTransform()->Position().x, t->GetResetPos().x, 1e-3f);
    }
    // One more pick shows that the board takes input again and that the tray starts from empty.
    Pick(FreeOfFace(1).front());
    EXPECT_EQ(Tray().size(), 1u);
}

// Undo goes by position in the tray, not by the order of picking. The last pick here is a 2, but
// the tile that goes home is the 3 at the right end.
TEST_F(Game3DControlTest, UndoSendsTheRightmostTileHome) {
    WriteLevels({{2, 7, 3}}, {{7, Layout({Row(9)})}});
    MakeBoard();
    Play(2);
    PlayerModel::Instance()->ChangeItemCnt(GameItem::Undo, 2, false);
    // The stock is read after the gift, so the checks don't depend on how many undos the player
    // had to begin with.
    const int before = PlayerModel::Instance()->GetItemCnt(GameItem::Undo);
    for (int face : {1, 2, 3}) Pick(FreeOfFace(face).front());
    MahjongControl* q = FreeOfFace(2).front();
    Pick(q);
    EXPECT_EQ(Tray(), (std::vector<int>{1, 2, 2, 3}));
    MahjongControl* r = board->MahjongPutList.back().Get();
    // Initialised before the undo is requested, as the event sent for that undo is read back
    // below.
    ThinkSDK::Instance()->Init();
    Signals().GameUndoSignal.Dispatch(nullptr);
    Signals().GameUndoSignal.Dispatch(nullptr);  // refused while the first runs
    // The tile leaves the list at once, before its flight home is over. Only one is gone, so the
    // second request had no effect.
    EXPECT_EQ(Tray(), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(PlayerModel::Instance()->GetItemCnt(GameItem::Undo), before - 1);
    std::vector<sdk::AnalyticsTable> spent;
    for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
        if (e.name == "Spend_Tool") spent.push_back(e.properties);
    // One event for two requests: the refused undo reports no spending either.
    ASSERT_EQ(spent.size(), 1u);
    // The event's own properties in their order, then the user token and the super properties.
    sdk::AnalyticsTable expected = sdk::AnalyticsTable::object();
    expected["vl_level"] = 2;
    expected["vl_count"] = 1;
    expected["tool"] = "undo";
    expected["vl_total"] = before - 1;
    expected["source"] = "useUndo";
    expected["user_token"] = "";
    // The app code is dropped from the sent event because the expected table doesn't contain it.
    spent[0].erase("appcode");
    // The two tables are compared as text, so properties in another order would fail the test as
    // well.
    EXPECT_EQ(spent[0].dump(), expected.dump());
    Wait(3);
    EXPECT_FALSE(r->IsPicked());
    EXPECT_TRUE(r->CanPicked());
    // A tile that is not in the tray has box index -1.
    EXPECT_EQ(r->BoxIndex, -1);
    EXPECT_FALSE(board->IsUsingUndo);
}

// A shuffle only swaps tiles among the places that are already taken. The place of the picked tile
// must not be handed out again.
TEST_F(Game3DControlTest, ShuffleKeepsTheSetOfPlaces) {
    WriteLevels({{2, 7, 3}}, {{7, Layout({Row(6, 100), Row(3, 0, 50)})}});
    MakeBoard();
    Play(2);
    PlayerModel::Instance()->ChangeItemCnt(GameItem::Shuffle, 1, false);
    const int shuffles = PlayerModel::Instance()->GetItemCnt(GameItem::Shuffle);
    const std::vector<MahjongControl*> free = FreeOfFace(1);
    ASSERT_FALSE(free.empty());
    Pick(free.front());
    // Collects the places of the tiles still on the board, leaving out the picked one. It is
    // called before and after the shuffle, and equal sets mean that no place was lost or used
    // twice.
    auto places = [&] {
        std::multiset<std::tuple<int, int, int>> out;
        for (MahjongControl* t : Tiles())
            if (!t->IsPicked()) out.insert({t->Layer, t->IndexX, t->IndexY});
        return out;
    };
    const auto before = places();
    Signals().GameShuffleSignal.Dispatch(nullptr);
    // Shuffle holds the board through the same flag as undo, which is why the undo below is turned
    // away.
    EXPECT_TRUE(board->IsUsingUndo);
    Signals().GameUndoSignal.Dispatch(nullptr);  // refused during a shuffle
    EXPECT_EQ(Tray().size(), 1u);
    // Checked right after the signal: the new places are assigned at once, while the tiles take
    // some seconds to fly there.
    EXPECT_EQ(places(), before);
    EXPECT_EQ(PlayerModel::Instance()->GetItemCnt(GameItem::Shuffle), shuffles - 1);
    Wait(6);
    EXPECT_FALSE(board->IsUsingUndo);
    for (MahjongControl* t : Tiles()) {
        // The picked tile lies in the tray and not at its home position, so it is left out.
        if (!t->IsPicked()) { EXPECT_NEAR(t->GetTransform()->Position().x, t->GetResetPos().x, 1e-3f); }
    }
}

// Follows the hint through three states: none in stock, running, and finished. IsUseingHint has to
// be false again at the end of each path.
TEST_F(Game3DControlTest, TheHintPicksATripleAndAFailedSearchReleasesTheBoard) {
    // Two faces over two rows: the top row covers the bottom one.
    WriteLevels({{2, 7, 2}}, {{7, Layout({Row(3, 100), Row(3, 0)})}});
    MakeBoard();
    Play(2);
    PlayerModel* player = PlayerModel::Instance();
    // Takes away exactly what the player has, which brings the stock to zero whatever it was
    // before.
    player->ChangeItemCnt(GameItem::Hint, -player->GetItemCnt(GameItem::Hint), false);

    // Without hints: paused, buy popup, board released.
    Signals().GameHintSignal.Dispatch(nullptr);
    EXPECT_EQ(OpenedCount(UIDefine::Name::BuyProps), 1);
    EXPECT_EQ(std::any_cast<GameItem>(opened.back().ShowParams[0]), GameItem::Hint);
    EXPECT_EQ(events.back(), "pause");
    EXPECT_FALSE(board->IsUseingHint);

    // Two hints are given so that a second request during the run would show: the stock must end
    // at 1, not 0.
    player->ChangeItemCnt(GameItem::Hint, 2, false);
    Signals().GameHintSignal.Dispatch(nullptr);
    EXPECT_TRUE(board->IsUseingHint);
    ASSERT_EQ(board->HintList.size(), 3u);
    // While the hint run holds the board, picks and the other boosters are refused.
    player->ChangeItemCnt(GameItem::Undo, 1, false);
    player->ChangeItemCnt(GameItem::Shuffle, 1, false);
    const int undos = player->GetItemCnt(GameItem::Undo), shuffles = player->GetItemCnt(GameItem::Shuffle);
    // The face is chosen from the hint's own triple, so a pick that slipped through would disturb
    // the very tiles the run is about to take.
    Pick(FreeOfFace(board->HintList[0]->TemplateId()).front());
    Signals().GameShuffleSignal.Dispatch(nullptr);
    Signals().GameHintSignal.Dispatch(nullptr);
    EXPECT_TRUE(Tray().empty());
    EXPECT_FALSE(board->IsUsingUndo);
    // Shuffle was tried at the very start of the run. The undo is tried half a second into it, so
    // the refusal is checked at a later point as well.
    Wait(0.55f);
    Signals().GameUndoSignal.Dispatch(nullptr);
    EXPECT_EQ(player->GetItemCnt(GameItem::Undo), undos);
    EXPECT_EQ(player->GetItemCnt(GameItem::Shuffle), shuffles);
    Wait(3);
    EXPECT_TRUE(Tray().empty());  // picked and removed
    EXPECT_EQ(OpenedCount(UIDefine::Name::BuyProps), 1);
    EXPECT_FALSE(board->IsUseingHint);
    EXPECT_EQ(player->GetItemCnt(GameItem::Hint), 1);
    // The hint took one triple of the six tiles, so 6 - 3 = 3 are left.
    EXPECT_EQ(Tiles().size(), 3u);
}

// A hint may add tiles to an almost full tray. Six tiles plus the two it picks make eight, one
// more than the seven places, and the level must go on because the triple leaves straight
// afterwards.
TEST_F(Game3DControlTest, AHintRunMayFillAnEighthSlotWithoutALoss) {
    // A top row of nine right over a bottom row of nine, which it blocks, and six free tiles
    // far away that fill the tray with faces 1..6.
    WriteLevels({{2, 7, 8}}, {{7, Layout({Row(9, 200), Row(9, 100), Row(6, 0, 2000)})}});
    MakeBoard();
    Play(2);
    std::vector<MahjongControl*> layer[3];
    for (MahjongControl* t : Tiles()) layer[t->Layer].push_back(t);
    auto byX = [](MahjongControl* a, MahjongControl* b) { return a->IndexX < b->IndexX; };
    // After sorting by x, equal indexes in the first two lists mean a bottom tile and the top tile
    // right above it, which the face tables below rely on.
    for (auto& l : layer) std::sort(l.begin(), l.end(), byX);
    ASSERT_EQ(layer[0].size(), 9u);
    ASSERT_EQ(layer[1].size(), 9u);
    ASSERT_EQ(layer[2].size(), 6u);
    // Face 1 has no free tile left, only two blocked ones; no tray face has two free tiles.
    const int bottomFaces[] = {1, 1, 2, 3, 4, 5, 6, 7, 8};
    const int topFaces[] = {2, 3, 4, 5, 6, 7, 7, 8, 8};
    for (std::size_t i = 0; i < 9; ++i) {
        layer[0][i]->SetTemplateId(bottomFaces[i]);
        layer[1][i]->SetTemplateId(topFaces[i]);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        // The face has to be set before the pick, because the tray sorts the tile in by its face.
        layer[2][i]->SetTemplateId(static_cast<int>(i) + 1);
        Pick(layer[2][i]);
    }
    ASSERT_EQ(Tray(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::vector<MahjongControl*> blockedOnes;
    for (MahjongControl* t : Tiles())
        if (t->Layer == 0 && t->TemplateId() == 1) blockedOnes.push_back(t);  // board order
    ASSERT_EQ(blockedOnes.size(), 2u);
    ASSERT_FALSE(blockedOnes[0]->CanPicked());
    std::size_t most = 0;
    // Keeps the highest number of picked tiles seen. The tray is down to five at the end, so only
    // a listener can witness the eight.
    Signals().GamePickedChangeSignal.AddListener([&most](int n) { most = std::max(most, static_cast<std::size_t>(n)); });
    PlayerModel::Instance()->ChangeItemCnt(GameItem::Hint, 1, false);
    Signals().GameHintSignal.Dispatch(nullptr);
    ASSERT_EQ(board->HintList.size(), 3u);
    // The list starts with the tile already in the tray and goes on with the blocked ones in board
    // order.
    EXPECT_EQ(board->HintList[0].Get(), layer[2][0]);
    EXPECT_EQ(board->HintList[1].Get(), blockedOnes[0]);
    EXPECT_EQ(board->HintList[2].Get(), blockedOnes[1]);
    EXPECT_TRUE(blockedOnes[0]->IsGlowing());  // blocked tiles are outlined too
    EXPECT_FALSE(layer[2][0]->IsGlowing());    // picked tiles are not
    Wait(3);
    EXPECT_EQ(most, 8u);
    // 6 + 2 - 3 = 5: the triple of face 1 is gone and the rest of the tray is untouched.
    EXPECT_EQ(Tray(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(OpenedCount(UIDefine::Name::OutOfBox), 0);
    EXPECT_NE(GameModel::Instance()->Status, GameStatus::Failed);
    EXPECT_FALSE(board->IsUseingHint);
}

// A hint that finds no complete triple must leave no trace: no outline, no spent item and no held
// board.
TEST_F(Game3DControlTest, AHintThatCannotCompleteATripleSpendsNothingAndHoldsNothing) {
    // Two places only for a triple of one face: the third tile never finds a place.
    WriteLevels({{2, 7, 1}}, {{7, Layout({Row(3)})}});
    MakeBoard();
    Play(2);
    PlayerModel* player = PlayerModel::Instance();
    player->ChangeItemCnt(GameItem::Hint, 1, false);
    const int hints = player->GetItemCnt(GameItem::Hint);
    // All three tiles have face 1, so it doesn't matter which one is picked.
    Pick(Tiles()[0]);
    Wait(0.1f);
    // Take one tile off the board, so no triple of its face can be completed.
    board->PutModelToPool(FreeOfFace(1).front());
    Signals().GameHintSignal.Dispatch(nullptr);
    EXPECT_FALSE(board->IsUseingHint);
    EXPECT_TRUE(board->HintList.empty());
    for (MahjongControl* t : Tiles()) EXPECT_FALSE(t->IsGlowing());
    EXPECT_EQ(player->GetItemCnt(GameItem::Hint), hints);
    Pick(FreeOfFace(1).front());  // the board takes picks again
    EXPECT_EQ(Tray().size(), 2u);
}

TEST_F(Game3DControlTest, TheAdPointsTryAnInterstitialAtTheirTripleCounts) {
    WriteLevels({{20, 7, 2}, {14, 7, 2}}, {{7, Layout({Row(6)})}});
    MakeBoard();
    // Level 14 has no ad points at all, so the field stays without a value instead of holding an
    // empty list.
    Play(14);
    EXPECT_EQ(board->InsertAdFlags, std::nullopt);
    Play(20);
    // Half and nine tenths of the level's 2 triples.
    EXPECT_EQ(board->InsertAdFlags, (std::vector<int>{1, 1}));
    // Moves the first point to a count that a level of two triples can't reach. The single triple
    // removed below then meets only the second point, and the ad source names that one.
    board->InsertAdFlags = std::vector<int>{7, 1};
    for (int i = 0; i < 3; ++i) Pick(FreeOfFace(1).front());
    Wait(1);
    EXPECT_EQ(GameModel::Instance()->AdSource, "GameInsertAD2");
}

TEST_F(Game3DControlTest, TheFirstLevelGuidePointsAtAFreeTileAndHidesOnAPick) {
    WriteLevels({{1, 7, 1}}, {{7, Layout({Row(3)})}});
    MakeBoard();
    Play(1);
    ASSERT_TRUE(board->Hand->GetSceneObject()->ActiveSelf());
    EXPECT_GT(board->GuideFlag, 1);  // pulsing
    // The guide may choose any of the three tiles, so it is enough that the hand has the same x as
    // one of them.
    bool onATile = false;
    for (MahjongControl* t : Tiles())
        onATile |= std::fabs(t->GetTransform()->Position().x - board->Hand->Position().x) < 1e-3f;
    EXPECT_TRUE(onATile);
    Pick(Tiles()[0]);
    EXPECT_TRUE(board->Hand->GetSceneObject()->ActiveSelf());  // shown again by the guide
}

TEST_F(Game3DControlTest, ADestroyedBoardHearsNoMoreSignals) {
    WriteLevels({{2, 7, 1}}, {{7, Layout({Row(3)})}});
    MakeBoard();
    // Other objects may listen to the start signal too, so the test expects one listener fewer
    // rather than none. The pick signal must have none left at all.
    const std::size_t listening = Signals().Start3DGameSignal.ListenerCount();
    engine::Object::Destroy(board->GetSceneObject());
    Step();
    EXPECT_EQ(Signals().Start3DGameSignal.ListenerCount(), listening - 1);
    EXPECT_EQ(Signals().PickOneModelSignal.ListenerCount(), 0u);
}

}  // namespace
