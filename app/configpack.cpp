// configpack: builds and lists packed config files.
//   configpack pack OUT.bytes IN.json...   one config per file, named by its stem, the text as it is;
//                                          "--prefix P" puts P before the names of the files after it
//                                          (scene configs are named by resource path: Configs/Scenes/)
//   configpack dump IN.bytes               "# NAME", then the config's text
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
#include "game/data/packed/ConfigUnPacker.h"
#include "game/data/packed/DataPacker.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: configpack pack OUT.bytes [--prefix NAME_PREFIX] IN.json...\n       configpack dump IN.bytes\n");
    return 2;
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "configpack: %s\n", reason.c_str());
    return 1;
}

bool ReadFile(const std::string& path, std::string& text) {
    auto bytes = FileUtils::ReadAllBytes(path);
    if (!bytes) return false;
    text.assign(bytes->begin(), bytes->end());
    return true;
}

int Pack(const std::string& out, const std::vector<std::string>& inputs) {
    DataPacker::ConfigsData configs;
    std::string prefix;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& input = inputs[i];
        if (input == "--prefix") {
            if (++i == inputs.size()) return Usage();
            prefix = inputs[i];
            continue;
        }
        std::string text;
        if (!ReadFile(input, text)) return Fail("cannot read " + input);
        configs.emplace_back(prefix + std::filesystem::path(input).stem().string(), std::move(text));
    }
    std::stringstream bytes;
    DataPacker().PackConfig(bytes, configs);
    std::string packed = std::move(bytes).str();
    FileUtils::WriteAllBytes(out, FileUtils::Bytes(packed.begin(), packed.end()));
    return 0;
}

int Dump(const std::string& input) {
    std::ifstream file(input, std::ios::binary);
    if (!file) return Fail("cannot read " + input);
    auto configs = ConfigUnPacker::UnPackAllConfigs(&file);
    std::string text;
    for (const auto& [name, content] : *configs) {
        text += "# " + name + "\n" + content;
        if (!content.ends_with('\n')) text += '\n';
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
