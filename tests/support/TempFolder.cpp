/*
 * Creates a randomly named folder, can point the engine's data paths into it, and deletes it on
 * destruction.
 */
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/Application.h"
#include "game/core/PathUtils.h"

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& base) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
        char name[32];
        // Sixteen zero-padded hex digits after a 14-character prefix make 30 characters, so the
        // name and its terminator fit the 32 bytes.
        std::snprintf(name, sizeof name, "tilegame-test-%016llx", static_cast<unsigned long long>(random()));
        fs::path p = (base.empty() ? fs::temp_directory_path() : fs::path(base)) / name;
        std::error_code ec;
        // The result is false when the folder already exists, so a name in use is never adopted,
        // and later deleted, as this object's own.
        if (fs::create_directory(p, ec)) {
            _path = p.generic_string();
            return;
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Undo read-only modes a test may have set, so that everything can go.
    for (auto it = fs::recursive_directory_iterator(_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(_path, ec);
}

void TempFolder::UseAsDataFolders() const {
    engine::Application::SetPersistentDataPath(_path + "/data");
    engine::Application::SetTemporaryCachePath(_path + "/cache");
    engine::Application::SetStreamingAssetsPath(_path + "/streaming");
    engine::Application::SetDataPath(_path + "/content");
    // Comes after the four setters, so that the recomputed paths see the new folders.
    PathUtils::ResetForTests();
}
