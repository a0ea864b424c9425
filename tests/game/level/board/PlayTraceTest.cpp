#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "game/level/board/PlayTrace.h"
#include "tests/game/level/board/BoardFixture.h"

namespace {

class PlayTraceTest : public BoardTest {
protected:
    std::string TraceFile() const { return (std::filesystem::temp_directory_path() / ("trace-" + std::to_string(::getpid()) + ".jsonl")).string(); }
};

// Replays a trace against the rules: every free set, tray, removal, hint and shuffle the board
// wrote must be what the rules give for the state the trace itself describes.
void Replay(const std::vector<nlohmann::json>& lines, std::map<std::string, int>& seen) {
    std::vector<board::TileRecord> tiles;
    std::vector<int> tray;  // ids
    double last = -1;
    auto indexOf = [&](int id) {
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].Id == id) return static_cast<int>(i);
        return -1;
    };
    auto trayFaces = [&] {
        std::vector<int> f;
        for (int id : tray) f.push_back(tiles[static_cast<std::size_t>(indexOf(id))].Face);
        return f;
    };
    bool started = false;
    for (const nlohmann::json& e : lines) {
        const std::string ev = e.at("ev");
        const double t = e.at("t");
        SCOPED_TRACE(e.dump());
        EXPECT_GE(t, last);
        last = t;
        ++seen[ev];
        if (ev == "level") {
            started = true;
            tiles.clear();
            tray.clear();
            for (const auto& r : e.at("tiles"))
                tiles.push_back({r.at("id"), r.at("face"), r.at("layer"), r.at("x"), r.at("y"), false, true});
            EXPECT_EQ(static_cast<int>(tiles.size()), 3 * e.at("pairs").get<int>());
            board::CheckCanPick(tiles);
            continue;
        }
        if (!started) continue;
        if (ev == "free") {
            board::CheckCanPick(tiles);
            std::vector<int> expected;
            for (const auto& r : tiles)
                if (!r.IsPicked && r.CanPicked) expected.push_back(r.Id);
            EXPECT_EQ(e.at("ids").get<std::vector<int>>(), expected);
        } else if (ev == "pick") {
            const int at = indexOf(e.at("id"));
            ASSERT_GE(at, 0);
            board::TileRecord& r = tiles[static_cast<std::size_t>(at)];
            EXPECT_FALSE(r.IsPicked);
            if (!e.at("hint").get<bool>()) { EXPECT_TRUE(r.CanPicked); }
            tray.insert(tray.begin() + static_cast<std::ptrdiff_t>(board::TrayInsertIndex(trayFaces(), r.Face)), r.Id);
            r.IsPicked = true;
            r.CanPicked = true;
            EXPECT_EQ(e.at("tray").get<std::vector<int>>(), tray);
        } else if (ev == "remove") {
            auto triple = board::FindTriple(trayFaces());
            ASSERT_TRUE(triple);
            std::vector<int> three(tray.begin() + static_cast<std::ptrdiff_t>(*triple), tray.begin() + static_cast<std::ptrdiff_t>(*triple + 3));
            EXPECT_EQ(e.at("ids").get<std::vector<int>>(), three);
            tray.erase(tray.begin() + static_cast<std::ptrdiff_t>(*triple), tray.begin() + static_cast<std::ptrdiff_t>(*triple + 3));
            for (int id : three) tiles.erase(tiles.begin() + indexOf(id));
            EXPECT_EQ(e.at("tray").get<std::vector<int>>(), tray);
        } else if (ev == "undo") {
            ASSERT_FALSE(tray.empty());
            EXPECT_EQ(e.at("id").get<int>(), tray.back());
            tray.pop_back();
            EXPECT_EQ(e.at("tray").get<std::vector<int>>(), tray);
        } else if (ev == "undo_end") {
            tiles[static_cast<std::size_t>(indexOf(e.at("id")))].IsPicked = false;
        } else if (ev == "shuffle") {
            std::multiset<std::tuple<int, int, int>> before, after;
            for (const auto& r : tiles)
                if (!r.IsPicked) before.insert({r.Layer, r.IndexX, r.IndexY});
            for (const auto& p : e.at("tiles")) {
                board::TileRecord& r = tiles[static_cast<std::size_t>(indexOf(p.at("id")))];
                r.Layer = p.at("layer");
                r.IndexX = p.at("x");
                r.IndexY = p.at("y");
                after.insert({r.Layer, r.IndexX, r.IndexY});
            }
            EXPECT_EQ(after, before);
        } else if (ev == "hint") {
            std::vector<int> trayIndexes;
            for (int id : tray) trayIndexes.push_back(indexOf(id));
            board::HintResult hint = board::FindHint(tiles, trayIndexes);
            std::vector<int> ids;
            for (int i : hint.Tiles) ids.push_back(tiles[static_cast<std::size_t>(i)].Id);
            EXPECT_EQ(e.at("ids").get<std::vector<int>>(), ids);
            EXPECT_EQ(e.at("complete").get<bool>(), hint.Complete);
        } else if (ev == "win") {
            EXPECT_TRUE(tiles.empty());
            EXPECT_TRUE(tray.empty());
        }
    }
}

TEST_F(PlayTraceTest, ARecordedLevelReplaysAgainstTheRules) {
    const std::string file = TraceFile();
    std::filesystem::remove(file);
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
