/*
 * Checks which patch files the loader hands on to the patch runtime and what it logs for each
 * outcome. A patch is a body followed by its HMAC-SHA256, and the key comes from an environment
 * variable that SetUp sets and TearDown removes. The tests write a file at the patch path, call
 * Inject and then look at two things: the runtime's list of applied patches and the exact number
 * of log entries.
 */
#include "game/frame/CodePatchLoader.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "platform/patch/PatchRuntime.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// The code is computed over the body alone and appended afterwards, so the result is the body plus
// 32 bytes. The buffer has room for the largest digest, and size tells how much of it was filled.
FileUtils::Bytes Signed(const std::string& body, const std::string& key) {
    FileUtils::Bytes out(body.begin(), body.end());
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), out.data(), out.size(), mac, &size);
    out.insert(out.end(), mac, mac + size);
    return out;
}

class CodePatchLoaderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        setenv(patch::PatchRuntime::kKeySetting, "studio key", 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a key left here would reach later
        // tests.
        unsetenv(patch::PatchRuntime::kKeySetting);
        WorldTest::TearDown();
    }
    static void WritePatch(const FileUtils::Bytes& bytes) {
        std::filesystem::create_directories(std::filesystem::path(PathUtils::CodePatchPath()).parent_path());
        FileUtils::WriteAllBytes(PathUtils::CodePatchPath(), bytes);
    }
    TempFolder folder;
};

TEST_F(CodePatchLoaderTest, NoFileOrAnEmptyFileIsSilent) {
    CodePatchLoader::Instance()->Inject();
    // This makes a file of zero bytes, which is treated like no file at all.
    WritePatch({});
    CodePatchLoader::Instance()->Inject();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(patch::PatchRuntime::Applied().empty());
}

TEST_F(CodePatchLoaderTest, AnUnreadablePatchGivesOneWarningAndNothingElse) {
    namespace fs = std::filesystem;
    const fs::path path = PathUtils::CodePatchPath();
    fs::create_directories(path.parent_path());
    // Unreadable even for root: a folder in the file's place, and a link that names itself.
    fs::create_directories(path / "inside");
    CodePatchLoader::Instance()->Inject();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    // The folder has to go first, since a link cannot be made under a name that is in use. The
    // link's target is its own name, relative to its folder, so following it never reaches a file.
    fs::remove_all(path);
    fs::create_symlink(path.filename(), path);
    log.Clear();
    CodePatchLoader::Instance()->Inject();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(patch::PatchRuntime::Applied().empty());
}

TEST_F(CodePatchLoaderTest, AcceptedPatchIsRecordedWithTwoWarnings) {
    WritePatch(Signed("patched body", "studio key"));
    CodePatchLoader::Instance()->Inject();
    ASSERT_EQ(patch::PatchRuntime::Applied().size(), 1u);
    // Twelve is the length of the body text; the 32 bytes of the code are not counted.
    EXPECT_EQ(patch::PatchRuntime::Applied()[0].bodySize, 12u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    // Of the two warnings just one gives a time, and it is absent when a patch is refused.
    EXPECT_EQ(log.Count(engine::LogType::Warning, " ms"), 1);
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(CodePatchLoaderTest, RefusedPatchGivesOneMoreWarningAndNothingApplied) {
    WritePatch(Signed("patched body", "someone else's key"));
    CodePatchLoader::Instance()->Inject();
    EXPECT_TRUE(patch::PatchRuntime::Applied().empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "refused"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, " ms"), 0);
    EXPECT_EQ(log.Entries().size(), 2u);  // the loading line and the refusal
    // The key must not show up in the log, not even when the code does not match.
    EXPECT_FALSE(log.Contains("studio key"));
}

}  // namespace
