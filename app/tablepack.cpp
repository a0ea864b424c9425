// tablepack: builds and lists packed table files.
//   tablepack pack OUT.bytes IN.tsv...   one table per file, named by its stem; rows in file
//                                        order, cells split on tabs, no header row
//   tablepack dump IN.bytes              "# NAME", then the rows with cells joined by tabs
// A refused or unreadable file prints the reason to standard error and exits 1.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/FileUtils.h"
#include "game/data/packed/DataPacker.h"
#include "game/data/packed/TableUnPacker.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tablepack pack OUT.bytes IN.tsv...\n       tablepack dump IN.bytes\n");
    return 2;
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "tablepack: %s\n", reason.c_str());
    return 1;
}

bool ReadFile(const std::string& path, std::string& text) {
    auto bytes = FileUtils::ReadAllBytes(path);
    if (!bytes) return false;
    text.assign(bytes->begin(), bytes->end());
    return true;
}

// Spreadsheet exports may carry a byte-order mark and CRLF line ends; neither belongs to a cell.
DataPacker::Rows ParseTsv(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    DataPacker::Rows rows;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        auto& row = rows.emplace_back();
        for (std::size_t start = 0;;) {
            std::size_t tab = line.find('\t', start);
            row.emplace_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
    }
    return rows;
}

int Pack(const std::string& out, const std::vector<std::string>& inputs) {
    DataPacker::TablesData tables;
    for (const std::string& input : inputs) {
        std::string text;
        if (!ReadFile(input, text)) return Fail("cannot read " + input);
        tables.emplace_back(std::filesystem::path(input).stem().string(), ParseTsv(text));
    }
    // Packed in memory first: a refused table must not leave a half-written file behind.
    std::stringstream bytes;
    DataPacker().PackTable(bytes, tables);
    std::string packed = std::move(bytes).str();
    FileUtils::WriteAllBytes(out, FileUtils::Bytes(packed.begin(), packed.end()));
    return 0;
}

int Dump(const std::string& input) {
    std::ifstream file(input, std::ios::binary);
    if (!file) return Fail("cannot read " + input);
    TableUnPacker unPacker(file);
    unPacker.UnpackAll();
    const auto& pool = unPacker.StringCache();
    std::string text;
    for (std::size_t t = 0; t < unPacker.TableNames().size(); ++t) {
        text += "# " + unPacker.TableNames()[t] + "\n";
        for (const auto& row : unPacker.TableContents()[t]) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (c > 0) text += '\t';
                text += pool[row[c]];
            }
            text += '\n';
        }
    }
    std::cout << text << std::flush;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 3 && args[0] == "pack") return Pack(args[1], {args.begin() + 2, args.end()});
        if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return Usage();
}
