/*
 * Checks that the patch runtime accepts only patches signed with the key from its environment
 * setting. Patches are built in memory as a body followed by its signature, written to a temporary
 * file and loaded through a stream. An accepted patch shows up in the runtime's list of applied
 * patches; a refused one throws and leaves the list empty.
 */
#include "platform/patch/PatchRuntime.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the HMAC-SHA256 of the body, 32 bytes, so "abc" gives 3 + 32 = 35 bytes. The code is
// computed before anything is appended and covers the body alone.
Bytes Signed(const std::string& body, const std::string& key) {
    Bytes out(body.begin(), body.end());
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), out.data(), out.size(), mac, &size);
    out.insert(out.end(), mac, mac + size);
    return out;
}

class PatchRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime keeps its record in static state, so it is reset on both sides of a test to
        // keep the tests independent.
        patch::PatchRuntime::ResetForTests();
        setenv(patch::PatchRuntime::kKeySetting, "studio key", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("patch_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        unsetenv(patch::PatchRuntime::kKeySetting);
        patch::PatchRuntime::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    // Writes the bytes to a patch file and hands the runtime a stream over it.
    void LoadFile(const Bytes& bytes) {
        auto path = dir / "code.patch.bytes";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is opened for reading.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        std::ifstream in(path, std::ios::binary);
        patch::PatchRuntime::LoadAndApply(in);
    }
    std::filesystem::path dir;
};

TEST_F(PatchRuntimeTest, SignedPatchIsAcceptedAndRecorded) {
    LoadFile(Signed("abc", "studio key"));
    auto applied = patch::PatchRuntime::Applied();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].bodySize, 3u);
    // This is the SHA-256 of "abc", so the digest covers the body without the signature, as does
    // the size of 3.
    EXPECT_EQ(applied[0].sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(PatchRuntimeTest, RefusedPatchesThrowAndLeaveNoRecord) {
    Bytes tampered = Signed("patch body", "studio key");
    // Flips a single bit of the body and leaves the signature as it was.
    tampered[0] ^= 1;
    Bytes cutShort = Signed("patch body", "studio key");
    // Cuts the patch to the length of one signature, which leaves no room for a body.
    cutShort.resize(patch::PatchRuntime::kSignatureSize);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"signed with another key", Signed("patch body", "other key")},
        {"body changed after signing", tampered},
        {"no body beside the signature", cutShort},
        {"empty", {}},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(LoadFile(bytes), patch::PatchRefused);
    }
    EXPECT_TRUE(patch::PatchRuntime::Applied().empty());
}

TEST_F(PatchRuntimeTest, WithoutAKeyEveryPatchIsRefused) {
    // SetUp has set the key, so it has to be removed before the load.
    unsetenv(patch::PatchRuntime::kKeySetting);
    EXPECT_THROW(LoadFile(Signed("abc", "")), patch::PatchRefused);
    EXPECT_TRUE(patch::PatchRuntime::Applied().empty());
}

}  // namespace
