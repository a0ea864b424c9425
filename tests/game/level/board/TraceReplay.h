/*
 * Rebuilds the state of a board from JSON trace lines and checks the lines against it. A level
 * line fills the tile list and empties the tray; later lines change both in step with the play,
 * while the expected free tiles, tray positions, triples and hints come from the functions of
 * TileRules. Order matters, because a line is judged by the state the earlier ones left. A failed
 * ASSERT ends the replay at once, a failed EXPECT lets it go on.
 */
#pragma once
// Replays a trace of play against the rules, for the tests that record one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/board/TileRules.h"

// Replays a trace against the rules: every free set, tray, removal, hint and shuffle the board
// wrote must be what the rules give for the state the trace itself describes.
inline void Replay(const std::vector<nlohmann::json>& lines, std::map<std::string, int>& seen) {
    std::vector<board::TileRecord> tiles;
    // Ids and not indexes, because indexes into tiles shift when a triple is erased.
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
        // Lines before the first level line are counted in seen but not checked, as there is no
        // board yet to judge them by.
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
            // A hint may pick a tile that is still covered, so only other picks must be free.
            if (!e.at("hint").get<bool>()) { EXPECT_TRUE(r.CanPicked); }
            // An equal face goes right of its like: with faces 1, 2, 3 in the tray, a picked 2
            // gets index 2 and the tray becomes 1, 2, 2, 3.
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
            // The rightmost tile comes back, not the one picked last: with faces 1, 2 in the tray
            // a new 1 lands between them, and the undo takes the 2.
            EXPECT_EQ(e.at("id").get<int>(), tray.back());
            tray.pop_back();
            EXPECT_EQ(e.at("tray").get<std::vector<int>>(), tray);
        } else if (ev == "undo_end") {
            // From the undo line until this one the tile is out of the tray but still marked
            // picked, so it covers nothing.
            tiles[static_cast<std::size_t>(indexOf(e.at("id")))].IsPicked = false;
        } else if (ev == "shuffle") {
            // The places before and after must be the same, whichever tile holds them, so a tile
            // left out or two put on one place shows up. The old places are gathered first because
            // the loop below overwrites them.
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
            // FindHint takes the tray as indexes into tiles and answers in indexes too, while the
            // trace holds ids, so both are converted.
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

