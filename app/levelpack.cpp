// levelpack: builds, lists and checks the level files.
//   levelpack pack OUT_DIR CATALOGUE LAYOUT_DIR   the catalogue and every layout it names
//                                                 (LAYOUT_DIR/<map>.json), enciphered, under
//                                                 their hashed names (<hash>.bytes)
//   levelpack dump FILE                           the deciphered text of one level file
//   levelpack check CATALOGUE LAYOUT_DIR [--tables PublicTableData.bytes] [--only KEY]
//                                                 deals every level for 20 seeds and searches
//                                                 each deal; a level won for fewer than 19
//                                                 fails the check
// A layout that does not fit the board as the game scales it is refused by pack and check alike.
// A file that does not read, decipher or parse prints the reason to standard error and exits 1;
// pack checks every source before it writes, and writes each file whole or not at all.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/FileUtils.h"
#include "game/data/TableLoader.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/board/BoardFit.h"
#include "game/level/board/LevelSolver.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/level/leveldata/LayoutReader.h"
#include "game/level/leveldata/LevelKeys.h"
#include "game/services/userreport/HalvexUtils.h"

namespace {

// Every level is dealt with 20 seeds and passes with 19 or 20 wins: one lost deal is tolerated,
// while 18 wins put the level on the failed list. kSeedsToPass must stay at or below kSeeds, or no
// level could pass.
constexpr int kSeeds = 20;
constexpr int kSeedsToPass = 19;
constexpr std::int64_t kNodeBudget = 20000;

// Returns 2, where Fail returns 1, so a calling script can tell a wrong command line from a bad
// input or a failed check.
int Usage() {
    std::fprintf(stderr,
                 "usage: levelpack pack OUT_DIR CATALOGUE LAYOUT_DIR\n"
                 "       levelpack dump FILE\n"
                 "       levelpack check CATALOGUE LAYOUT_DIR [--tables PublicTableData.bytes] [--only KEY]\n");
    return 2;
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "levelpack: %s\n", reason.c_str());
    return 1;
}

// Empty optional means the file could not be read; a readable file of no bytes comes back as an
// empty string, which is left for the parsers to judge. The bytes are copied as they are, without
// newline conversion.
std::optional<std::string> ReadText(const std::string& path) {
    auto bytes = FileUtils::ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// What pack and check both start from. The two maps share their keys, the Map numbers of the
// catalogue rows: Pack writes the texts and Check plays the parsed layouts.
struct Sources {
    ConfigDataVO catalogue;
    std::map<int, std::string> layoutTexts;  // map number to its source text
    std::map<int, MapDataVO> layouts;
};

// Reads and checks the catalogue and every layout it names; the reason in `error` otherwise.
std::optional<Sources> ReadSources(const std::string& cataloguePath, const std::string& layoutDir, std::string& error) {
    Sources sources;
    auto text = ReadText(cataloguePath);
    if (!text) {
        error = "cannot read " + cataloguePath;
        return std::nullopt;
    }
    std::string reason;
    auto catalogue = GameDataManager::ParseCatalogue(*text, reason);
    if (!catalogue) {
        error = cataloguePath + ": " + reason;
        return std::nullopt;
    }
    sources.catalogue = std::move(*catalogue);
    // The IDs must be exactly 1 to n. The first loop proves them distinct, so once the second
    // finds each of 1 to n, with n their count, there is no room for another. IDs 1, 2 and 4 give
    // n = 3, and the search stops at the missing key 3; an ID of 0 or below leaves a gap in the
    // same way.
    std::set<int> keys;
    for (const LevelObject& row : sources.catalogue.LevelObjs) {
        if (!keys.insert(row.ID).second || row.Map <= 0 || row.Difficulty <= 0) {
            error = cataloguePath + ": bad or repeated row " + row.ToString();
            return std::nullopt;
        }
    }
    for (int key = 1; key <= static_cast<int>(keys.size()); ++key) {
        if (!keys.contains(key)) {
            error = cataloguePath + ": no row for key " + std::to_string(key);
            return std::nullopt;
        }
    }
    for (const LevelObject& row : sources.catalogue.LevelObjs) {
        // Several levels may use the same map; its layout is read and checked once, at the first
        // row that names it.
        if (sources.layouts.contains(row.Map)) continue;
        std::string path = (std::filesystem::path(layoutDir) / (std::to_string(row.Map) + ".json")).string();
        auto layoutText = ReadText(path);
        if (!layoutText) {
            error = "cannot read " + path;
            return std::nullopt;
        }
        auto layout = LayoutReader::Parse(*layoutText, reason);
        if (!layout) {
            error = path + ": " + reason;
            return std::nullopt;
        }
        // Zero needs its own test, since 0 % 3 is 0 and an empty layout would pass the second one.
        // 72 tiles pass, 73 are refused.
        if (layout->TileCount() == 0 || layout->TileCount() % 3 != 0) {
            error = path + ": " + std::to_string(layout->TileCount()) + " tiles, not a positive multiple of 3";
            return std::nullopt;
        }
        if (auto why = board::WhyLayoutDoesNotFit(*layout)) {
            error = path + ": " + *why;
            return std::nullopt;
        }
        // Moved only now, after the last use of the text and the layout in this pass.
        sources.layoutTexts[row.Map] = std::move(*layoutText);
        sources.layouts[row.Map] = std::move(*layout);
    }
    return sources;
}

std::optional<std::vector<std::uint8_t>> Encipher(const std::string& text) {
    std::vector<std::uint8_t> plain(text.begin(), text.end());
    return ThirdInnerSdk::Base::HalvexUtils::getAnotherByte(plain);
}

// ReadSources runs to its end before the first write, so a bad catalogue or layout leaves the
// output folder untouched.
int Pack(const std::string& outDir, const std::string& cataloguePath, const std::string& layoutDir) {
    std::string error;
    auto sources = ReadSources(cataloguePath, layoutDir, error);
    if (!sources) return Fail(error);
    std::vector<std::pair<std::string, std::string>> files;  // level file name, text
    auto catalogueText = ReadText(cataloguePath);
    files.emplace_back(std::string(GameDataManager::CatalogueName), *catalogueText);
    // The catalogue goes first, then the maps in ascending number, each under its bare number
    // without ".json", as the name is hashed below.
    for (const auto& [map, text] : sources->layoutTexts) files.emplace_back(std::to_string(map), text);
    for (const auto& [name, text] : files) {
        auto cipher = Encipher(text);
        if (!cipher) return Fail("cannot encipher " + name);
        // The name comes from GameDataManager and not from a hash computed here, so there is one
        // naming rule to keep. Only the last part of the resource path is used, which puts all
        // files directly in outDir.
        std::string hashed = std::filesystem::path(GameDataManager::ResourcePathOf(name)).filename().string();
        std::string target = (std::filesystem::path(outDir) / (hashed + ".bytes")).string();
        FileUtils::WriteAllBytes(target, *cipher);
    }
    return 0;
}

int Dump(const std::string& path) {
    auto bytes = FileUtils::ReadAllBytes(path);
    if (!bytes) return Fail("cannot read " + path);
    std::string error;
    auto text = GameDataManager::DecipherText(*bytes, error);
    if (!text) return Fail(path + ": " + error);
    std::cout << *text;
    // Ends the output with a newline only when the text has none, so a text that already ends with
    // one is printed unchanged.
    if (!text->ends_with('\n')) std::cout << '\n';
    std::cout << std::flush;
    return 0;
}

#ifndef TILEGAME_CONTENT_DIR
#define TILEGAME_CONTENT_DIR "."
#endif

// The face table and the level rows, from the packed public tables.
bool LoadTables(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    TableLoader::TableDefines defines;
    // Only these two templates are defined for the load, as the check needs just the faces and the
    // level types.
    for (const char* name : {"Mahjong", "level_integral"}) defines.emplace(name, TableLoader::TableTemplate(name));
    TableUnPacker unPacker(file);
    // Static, so the loaded tables outlive this call: Check reads the rows afterwards through the
    // static members of the table templates.
    static LoadedTables tables;
    TableLoader::LoadTablesWith(defines, unPacker, tables);
    TableLoader::PostImportRows(tables);
    if (TableTemplateMahjong::MahjongTemplates.empty() || TableTemplateLevelIntegral::LevelDatas.empty()) {
        error = path + " has no Mahjong or level_integral rows";
        return false;
    }
    return true;
}

// `only` is 0 for all levels, which cannot clash with a real key because ReadSources demands keys
// from 1 up. With a single key the whole catalogue and all its layouts are still read and checked
// first.
int Check(const std::string& cataloguePath, const std::string& layoutDir, std::string tablesPath, int only) {
    std::string error;
    auto sources = ReadSources(cataloguePath, layoutDir, error);
    if (!sources) return Fail(error);
    if (tablesPath.empty()) tablesPath = std::string(TILEGAME_CONTENT_DIR) + "/Resources/Bytes/PublicTableData.bytes";
    if (!LoadTables(tablesPath, error)) return Fail(error);
    auto faces = board::FaceRowsOf(TableTemplateMahjong::MahjongTemplates);

    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    std::vector<int> failed;
    std::printf("%-6s %-4s %5s %6s %6s %5s %9s %9s\n", "level", "map", "faces", "tiles", "layers", "won", "nodes", "ms");
    for (const LevelObject& row : sources->catalogue.LevelObjs) {
        if (only && row.ID != only) continue;
        auto* levelRow = TableTemplateLevelIntegral::LevelDatas[LevelKeys::LevelRowId(row.ID)];
        board::LevelSetup setup;
        setup.PlayerLevel = row.ID;
        // A level without a level_integral row is still checked, with type 0.
        setup.LevelType = levelRow ? levelRow->Type : 0;
        setup.Difficulty = row.Difficulty;
        // at() finds the layout because ReadSources stored one for each row's Map. The setup only
        // points to it, so `sources` has to live as long as the setups do.
        setup.Map = &sources->layouts.at(row.Map);
        setup.Faces = faces;
        auto start = Clock::now();
        board::LevelCheck check = board::CheckLevel(setup, kSeeds, kNodeBudget);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%-6d %-4d %5d %6d %6d %2d/%-2d %9lld %9.1f%s\n", row.ID, row.Map, row.Difficulty, check.Tiles,
                    check.Layers, check.SeedsWon, check.Seeds, static_cast<long long>(check.Nodes), ms,
                    check.SeedsWon < kSeedsToPass ? "  FAILED" : "");
        // A failed level does not stop the loop, so one run reports all of them.
        if (check.SeedsWon < kSeedsToPass) failed.push_back(row.ID);
    }
    double total = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("checked in %.1f s; %zu level(s) won for fewer than %d of %d seeds\n", total, failed.size(), kSeedsToPass,
                kSeeds);
    // Fail writes to standard error; flushing first keeps the table ahead of the message when both
    // streams go to the same place.
    std::fflush(stdout);
    if (!failed.empty()) {
        std::string list;
        for (int id : failed) list += " " + std::to_string(id);
        return Fail("levels not winnable enough:" + list);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "pack") return Pack(args[1], args[2], args[3]);
        if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
        if (args.size() >= 3 && args[0] == "check") {
            std::string tables;
            int only = 0;
            // Options start after the command and its two paths, and each takes the next argument
            // as its value. In "check C L --only 7" i is 3, the value is at 4, and the loop ends
            // at 5. An option left without a value falls through to Usage.
            for (std::size_t i = 3; i < args.size(); ++i) {
                if (args[i] == "--tables" && i + 1 < args.size()) tables = args[++i];
                else if (args[i] == "--only" && i + 1 < args.size()) only = std::stoi(args[++i]);
                else return Usage();
            }
            return Check(args[1], args[2], tables, only);
        }
    } catch (const std::exception& e) {
        // Whatever throws below ends here with exit code 1, including std::stoi on an --only value
        // that does not start with a number.
        return Fail(e.what());
    }
    // Reached by an unknown command or a wrong number of arguments for a known one.
    return Usage();
}
