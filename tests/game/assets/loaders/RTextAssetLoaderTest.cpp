/*
 * Checks the loading of byte files as text, as a stream, from full paths and as reserve text. The
 * string loader builds on the memory loader, which builds on the bytes loader, so one missing file
 * is reported by the three in turn while the caller's callback runs once. Results arrive inside
 * the call, and no frame is stepped.
 */
#include "game/assets/loaders/RTextAssetLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/assets/loaders/LoaderTestSupport.h"

class RTextAssetLoaderTest : public LoaderTest {
protected:
    // The error lines in order, without their stamps.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.type == engine::LogType::Error) out.push_back(e.message.substr(e.message.find("file[")));
        return out;
    }
};

TEST_F(RTextAssetLoaderTest, TablesLoadOnceInsideTheCall) {
    // Five letters and two control bytes, seven in all, so the content has to pass through
    // unchanged and not as plain letters alone.
    Write("Bytes/PublicTableData.bytes", "table\x01\x02");
    int calls = 0;
    std::string text;
    auto loader = RTextAssetLoader::LoadToString("Bytes/PublicTableData.bytes", false,
                                                 [&](bool ok, const std::string& t) {
                                                     ++calls;
                                                     if (ok) text = t;
                                                 },
                                                 false);
    ASSERT_TRUE(loader);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "table\x01\x02");
    EXPECT_EQ(loader->RefCount(), 1);

    RTextAssetLoader::Stream bytes;
    // The path has no extension here and still finds the .bytes file. The last argument is true,
    // so the call returns null and the stream must be kept from the callback.
    EXPECT_EQ(RTextAssetLoader::LoadToMemory("Bytes/PublicTableData", false, [&](bool ok, RTextAssetLoader::Stream s) { if (ok) bytes = s; }, true),
              nullptr);
    // The stream is still readable after the call, although the loader behind it has given its
    // reference back.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 7u);
    EXPECT_EQ(loader->RefCount(), 1);  // released after its callback
}

TEST_F(RTextAssetLoaderTest, AMissingTableFailsOnceWithTheThreeErrorsInOrder) {
    int calls = 0;
    bool ok = true;
    // Starts non-empty, so the empty text afterwards proves that the failing callback passed one.
    std::string text = "unchanged";
    RTextAssetLoader::LoadToString("Bytes/None.bytes", false, [&](bool isOk, const std::string& t) {
        ++calls;
        ok = isOk;
        text = t;
    }, false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "");
    // The order is from the innermost loader outwards. The whole list is compared, so an extra,
    // doubled or swapped error fails the test.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"file[Bytes/None.bytes] fail to LoadToBytes",
                                                  "file[Bytes/None.bytes] fail to LoadToMemory",
                                                  "file[Bytes/None.bytes] fail to LoadToString"}));
}

TEST_F(RTextAssetLoaderTest, DecryptionFailsAndAnyPathReadsFiles) {
    Write("Bytes/Client.bytes", "secret");
    int fails = 0;
    // The file exists and can be read; it is the request to decrypt, the true argument, that makes
    // this fail with a null stream. The error names the path as the caller gave it, without an
    // extension.
    RTextAssetLoader::LoadToMemory("Bytes/Client", true, [&](bool ok, RTextAssetLoader::Stream s) { fails += !ok && !s; }, false);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(log.Contains("file[Bytes/Client] fail to DESDecrypt"));

    RTextAssetLoader::Stream bytes;
    RTextAssetLoader::LoadToBytesAnyPath(R("Bytes/Client.bytes"), [&](bool ok, RTextAssetLoader::Stream s) { if (ok) bytes = s; });
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "secret");
    // Empties the log so that the message checked below can come only from the next load.
    log.Clear();
    int calls = 0;
    RTextAssetLoader::LoadToBytesAnyPath(folder / "none.bytes", [&](bool ok, RTextAssetLoader::Stream s) { calls += !ok && !s; });
    EXPECT_EQ(calls, 1);
    // Here the message carries the full path, not one relative to the content folder.
    EXPECT_TRUE(log.Contains("file[" + folder / "none.bytes" + "] fail to LoadToMemory"));
    EXPECT_EQ(RTextAssetLoader::LoadReserveText("Bytes/Client.bytes"), "secret");
    // A missing file gives nullopt, which a caller can tell from a file that is there but empty.
    EXPECT_EQ(RTextAssetLoader::LoadReserveText("Bytes/Nothing"), std::nullopt);
}
