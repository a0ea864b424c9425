/*
 * Plays a small level with the trace open, then reads the written file back and checks it. The
 * first test drives the board by taps and signals, parses each line as JSON and hands them all to
 * Replay, which recomputes the rules and counts the events. The second checks the file itself,
 * across two openings, a write while closed and a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "game/level/board/PlayTrace.h"
#include "tests/game/level/board/TraceReplay.h"
#include "tests/game/level/board/BoardFixture.h"

namespace {

class PlayTraceTest : public BoardTest {
protected:
    // The process id keeps test processes that run side by side off each other's file. Tests in
    // one process get the same path, so they remove the file before opening it.
    std::string TraceFile() const { return (std::filesystem::temp_directory_path() / ("trace-" + std::to_string(::getpid()) + ".jsonl")).string(); }
};

TEST_F(PlayTraceTest, ARecordedLevelReplaysAgainstTheRules) {
    const std::string file = TraceFile();
    std::filesystem::remove(file);
    // Opened before play starts, since Replay checks nothing until it has met a level line.
    ASSERT_TRUE(PlayTrace::Open(file));
    WriteLevels({{2, 7, 3}}, {{7, Layout({Row(6, 100), Row(3, 0, 50)})}});
    MakeBoard();
    PlayerModel* player = PlayerModel::Instance();
    for (GameItem item : {GameItem::Hint, GameItem::Undo, GameItem::Shuffle}) player->ChangeItemCnt(item, 3, false);
    Play(2);

    Signals().GameShuffleSignal.Dispatch(nullptr);
    Wait(6);
    // A pick, an undo of it, then the hint and free picks until the board is empty.
    Tap(ScreenOf(board->BoardTiles().back()));
    for (MahjongControl* t : Tiles())
        if (!t->IsPicked() && t->CanPicked()) {
            Tap(ScreenOf(t));
            break;
        }
    Signals().GameUndoSignal.Dispatch(nullptr);
    Wait(3);
    Signals().AutoHintSignal.Dispatch();
    // The bound of 40 rounds ends the loop if hints stop clearing tiles, and the check for an
    // empty board then fails instead of the test hanging.
    for (int round = 0; round < 40 && !Tiles().empty(); ++round) {
        Signals().GameHintSignal.Dispatch(nullptr);
        Wait(3);
        if (player->GetItemCnt(GameItem::Hint) == 0) player->ChangeItemCnt(GameItem::Hint, 3, false);
    }
    Wait(3);
    ASSERT_TRUE(Tiles().empty());
    // A continue reaches the board as well.
    Signals().GameContinueSignal.Dispatch(3);
    PlayTrace::Close();

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::filesystem::remove(file);
    std::map<std::string, int> seen;
    Replay(lines, seen);
    for (const char* ev : {"level", "free", "pick", "remove", "hint", "undo", "undo_end", "shuffle", "win", "continue"})
        EXPECT_GT(seen[ev], 0) << ev;
    EXPECT_EQ(seen["win"], 1);
    // Each removal takes three tiles and the win needs an empty board, so nine tiles give exactly
    // three.
    EXPECT_EQ(seen["remove"], 3);
}

TEST_F(PlayTraceTest, LinesAppendToTheFileAndAnUnopenableFileIsLogged) {
    const std::string file = TraceFile();
    std::filesystem::remove(file);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(PlayTrace::Open(file));
        PlayTrace::Write("continue", {{"flag", run}, {"text", "牌"}});
        PlayTrace::Close();
    }
    PlayTrace::Write("lost");  // closed: nothing written
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::filesystem::remove(file);
    // One line per run: the second opening kept the first line, and the write after closing added
    // none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("ev"), "continue");
    EXPECT_EQ(lines[1].at("flag"), 1);
    EXPECT_EQ(lines[1].at("text"), "牌");
    EXPECT_TRUE(lines[1].at("t").is_number());

    EXPECT_FALSE(PlayTrace::Open("/nonexistent-dir/trace.jsonl"));
    EXPECT_TRUE(log.Contains("Cannot open the trace file"));
    EXPECT_FALSE(PlayTrace::IsOpen());
}

}  // namespace
