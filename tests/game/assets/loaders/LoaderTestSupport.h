#pragma once
// What the loader tests share: a content folder of their own (with copies of the build's
// content where a test needs real files) and a host for the loaders' routines.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

struct LoaderTestHost : engine::Script {};

class LoaderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        engine::SceneObject* root = engine::SceneObject::Create("EntranceRoot");
        ContextEntranceUtils::SetEntranceRoot(root->AddComponent<LoaderTestHost>());
    }

    // A resource file of the test's content folder.
    std::string R(const std::string& path) const { return folder / ("content/Resources/" + path); }
    void Write(const std::string& resourcePath, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(R(resourcePath)).parent_path());
        std::ofstream(R(resourcePath), std::ios::binary) << text;
    }
    // Copies a file of the build's content into the test's; a template brings the game's font,
    // which its labels name.
    void CopyContent(const std::string& resourcePath) const {
        std::filesystem::create_directories(std::filesystem::path(R(resourcePath)).parent_path());
        std::filesystem::copy_file(std::string(TILEGAME_CONTENT_DIR) + "/Resources/" + resourcePath, R(resourcePath),
                                   std::filesystem::copy_options::overwrite_existing);
        if (resourcePath.ends_with(".prefab") && !std::filesystem::exists(R(kGameFont))) CopyContent(kGameFont);
    }
    static constexpr const char* kGameFont = "Fonts/DejaVuSans.ttf";

    TempFolder folder;
};
