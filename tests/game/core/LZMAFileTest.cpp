/*
 * Tests packing files into the classic .lzma layout and unpacking them, through direct calls,
 * routines backed by a worker thread, and a second compressor that can put an extra field into the
 * header. Inputs are written to a temporary folder and results compared byte by byte, with
 * liblzma's own decoder as an independent reader. The plain header is 13 bytes: five property
 * bytes, then the unpacked length in eight bytes, lowest first. Many checks cut or change a file
 * at those offsets. The async tests step frames by hand until the routine ends.
 */
#include "game/core/LZMAFile.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Has nothing of its own; the async tests put it on a scene object before they start a routine.
class RoutineHost : public engine::Script {};

// Binary mode keeps line ends untouched. A file that cannot be opened gives an empty string, just
// as an empty file does.
std::string Raw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void PutRaw(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Header(std::uint64_t length) {
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end after the first byte.
    std::string h("\x5D\x00\x00\x40\x00", 5);
    // Lowest byte first: 300000 is 0x0493E0, so it becomes E0 93 04 and five zero bytes.
    for (int i = 0; i < 8; ++i) h.push_back(static_cast<char>(length >> (8 * i)));
    return h;
}

// Decodes with liblzma's own reader of the classic .lzma layout, which takes the same header.
std::string DecodeAsClassicLzma(const std::string& file) {
    lzma_stream strm = LZMA_STREAM_INIT;
    // UINT64_MAX lifts the decoder's memory limit, so that limit cannot be the reason for a
    // failure.
    EXPECT_EQ(lzma_alone_decoder(&strm, UINT64_MAX), LZMA_OK);
    std::string out(1 << 20, '\0'), result;
    strm.next_in = reinterpret_cast<const std::uint8_t*>(file.data());
    strm.avail_in = file.size();
    lzma_ret r;
    do {
        // The same 1 MiB buffer is offered again in each round, and just the part that was filled
        // is appended to the result.
        strm.next_out = reinterpret_cast<std::uint8_t*>(out.data());
        strm.avail_out = out.size();
        // LZMA_FINISH says that no input follows what was given. A stream cut short then ends in
        // an error code instead of looping for ever.
        r = lzma_code(&strm, LZMA_FINISH);
        result.append(out.data(), out.size() - strm.avail_out);
    } while (r == LZMA_OK);
    EXPECT_EQ(r, LZMA_STREAM_END);
    lzma_end(&strm);
    return result;
}

// Seed 0 repeats a 13-character phrase, which packs very well. Another seed gives noise that
// hardly packs but is the same on each run, so failures can be repeated.
std::string Sample(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    unsigned x = seed;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // The higher bits are taken because the lowest byte of this generator repeats after 256
        // steps, which would make the noise easy to pack.
        s[i] = static_cast<char>(seed == 0 ? "tile mahjong "[i % 13] : (x >> 16));
    }
    return s;
}

class LZMAFileTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A test below looks into this folder's "cache" for temporary files left behind.
        folder.UseAsDataFolders();
    }

    // Steps frames until the routine ends; the worker runs on real time, so the bound is wide.
    int StepUntilDone(const engine::RoutineHandle& handle) {
        // Returns the number of frames stepped. If the bound is reached the routine is still
        // running, and the caller's check of the outcome then fails.
        int steps = 0;
        while (handle.IsRunning() && steps < 2000000) {
            Runtime().Step(0.05f);
            ++steps;
            // Gives the worker a chance to run, since stepping frames does not itself move its job
            // forward.
            std::this_thread::yield();
        }
        return steps;
    }

    TempFolder folder;
};

TEST_F(LZMAFileTest, RoundTripsWithTheFixedHeader) {
    struct Case {
        const char* name;
        std::string data;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"repetitive", Sample(300000, 0)},
        {"noise", Sample(70000, 7)},
    };
    for (const Case& c : cases) {
        PutRaw(folder / "in.bin", c.data);
        ASSERT_TRUE(LZMAFile::Compress(folder / "in.bin", folder / "out/packed.lzma")) << c.name;
        std::string packed = Raw(folder / "out/packed.lzma");
        ASSERT_GE(packed.size(), 13u) << c.name;
        EXPECT_EQ(packed.substr(0, 13), Header(c.data.size())) << c.name;
        EXPECT_EQ(DecodeAsClassicLzma(packed), c.data) << c.name;

        ASSERT_TRUE(LZMAFile::DeCompress(folder / "out/packed.lzma", folder / "back/plain.bin")) << c.name;
        EXPECT_EQ(Raw(folder / "back/plain.bin"), c.data) << c.name;
    }
    // The packed file is now that of the last case, 70000 bytes of noise. Noise cannot shrink, but
    // it must not grow by 1000 bytes or more either.
    EXPECT_LT(Raw(folder / "out/packed.lzma").size(), 71000u);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(LZMAFileTest, ProgressReportsInputAndOutputCounts) {
    PutRaw(folder / "in.bin", Sample(300000, 3));
    // Starting at -1 lets a first report of zero pass the check for counts that never go back.
    std::int64_t lastIn = -1, lastOut = -1;
    int calls = 0;
    ASSERT_TRUE(LZMAFile::Compress(folder / "in.bin", folder / "out.lzma", [&](std::int64_t in, std::int64_t out) {
        EXPECT_GE(in, lastIn);
        lastIn = in;
        lastOut = out;
        ++calls;
    }));
    EXPECT_GT(calls, 1);
    EXPECT_EQ(lastIn, 300000);
    // The output count covers the packed stream without the 13 header bytes.
    EXPECT_EQ(lastOut, static_cast<std::int64_t>(fs::file_size(folder / "out.lzma")) - 13);
}

TEST_F(LZMAFileTest, ProgressOfWellPackedInputComesAsTheWorkMoves) {
    // 4 MiB of one repeated line packs into a few kilobytes: no output buffer ever fills.
    std::string text;
    while (text.size() < (4u << 20)) text += "E/[ClientLog]:26 12:00:00 000:the same line again\n";
    PutRaw(folder / "in.log", text);
    std::vector<std::int64_t> seenIn;
    ASSERT_TRUE(LZMAFile::Compress(folder / "in.log", folder / "out.lzma",
                                   [&](std::int64_t in, std::int64_t) { seenIn.push_back(in); }));
    ASSERT_FALSE(seenIn.empty());
    EXPECT_LT(fs::file_size(folder / "out.lzma"), 64u * 1024);
    // Reports tied to a full output buffer would fail here, because the first would come at the
    // very end.
    EXPECT_LT(seenIn.front(), static_cast<std::int64_t>(text.size()) / 4) << "the first report came late";
    // Sixteen reports over 4 MiB means one for about every 256 KiB of input on average.
    EXPECT_GE(seenIn.size(), 16u);
    EXPECT_EQ(seenIn.back(), static_cast<std::int64_t>(text.size()));
}

TEST_F(LZMAFileTest, BadInputsAreRefusedWithALoggedException) {
    PutRaw(folder / "in.bin", Sample(50000, 5));
    ASSERT_TRUE(LZMAFile::Compress(folder / "in.bin", folder / "good.lzma"));
    const std::string good = Raw(folder / "good.lzma");

    std::string badProps = good;
    // 0xFF is above 224, the highest value the first property byte may have.
    badProps[0] = '\xFF';
    std::string badStream = good;
    badStream[13] = '\x7F';  // a stream always starts with a zero byte
    std::string tooLong = good;
    // Adds one to the stored length: 50000 is 0xC350, so 0x50 becomes 0x51 with no carry. The
    // reader then wants one byte more than the stream holds, which shows as a truncated stream.
    tooLong[5] = static_cast<char>(tooLong[5] + 1);
    struct Case {
        const char* name;
        std::string bytes, reason;
    };
    const Case cases[] = {
        {"short header", good.substr(0, 9), "truncated header"},
        {"truncated stream", good.substr(0, good.size() / 2), "truncated stream"},
        {"length beyond the stream", tooLong, "truncated stream"},
        {"bad properties", badProps, "bad coder properties"},
        {"damaged stream", badStream, "corrupt stream"},
    };
    // Gives the failing calls an existing output that they must leave alone.
    PutRaw(folder / "out.bin", "previous");
    for (const Case& c : cases) {
        // Cleared for each case, so that the counts below cannot include an earlier failure.
        log.Clear();
        PutRaw(folder / "bad.lzma", c.bytes);
        EXPECT_FALSE(LZMAFile::DeCompress(folder / "bad.lzma", folder / "out.bin")) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Exception, "LZMAFile DeCompress fail : " + (folder / "bad.lzma")), 1) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Exception, c.reason), 1) << c.name;
        // The old output stays whole, and no partial file is left beside it.
        EXPECT_EQ(Raw(folder / "out.bin"), "previous") << c.name;
    }
    log.Clear();
    EXPECT_FALSE(LZMAFile::Compress(folder / "missing", folder / "never.lzma"));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "file not found"), 1);
    EXPECT_FALSE(fs::exists(folder / "never.lzma"));
    for (const auto& e : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(LZMAFileTest, AsyncJobRunsOnAWorkerAndEndsOnTheMainThread) {
    engine::SceneObject::Create("Root")->AddComponent<RoutineHost>();
    const std::string data = Sample(400000, 9);
    PutRaw(folder / "in.bin", data);
    std::int64_t lastIn = -1;
    int progressCalls = 0;
    std::optional<bool> outcome;
    const auto mainThread = std::this_thread::get_id();
    auto handle = ContextEntranceUtils::StaticStartRoutine(LZMAFile::CompressAsync(
        folder / "in.bin", folder / "in.bin.lzma",
        [&](std::int64_t in, std::int64_t) {
            // The callbacks write plain locals without a lock, which is sound just as long as they
            // run on the main thread.
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            lastIn = in;
            ++progressCalls;
        },
        [&](bool ok) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            outcome = ok;
        }));
    // Starting the routine must not run it to its end: it is still going, and the end callback has
    // not been called.
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_FALSE(outcome.has_value());
    int steps = StepUntilDone(handle);
    EXPECT_GE(steps, 2);
    ASSERT_EQ(outcome, std::optional<bool>(true));
    EXPECT_GE(progressCalls, 1);
    EXPECT_EQ(lastIn, 400000);  // the step that saw the worker finished hands the final counts

    // Without the reset, the first job's true would hide a second job that never reports.
    outcome.reset();
    handle = ContextEntranceUtils::StaticStartRoutine(
        LZMAFile::DeCompressAsync(folder / "in.bin.lzma", folder / "back.bin", {}, [&](bool ok) { outcome = ok; }));
    StepUntilDone(handle);
    EXPECT_EQ(outcome, std::optional<bool>(true));
    EXPECT_EQ(Raw(folder / "back.bin"), data);
}

TEST_F(LZMAFileTest, AsyncJobOnAMissingInputReportsTheFailure) {
    engine::SceneObject::Create("Root")->AddComponent<RoutineHost>();
    std::optional<bool> outcome;
    auto handle = ContextEntranceUtils::StaticStartRoutine(
        LZMAFile::CompressAsync(folder / "missing", folder / "out.lzma", {}, [&](bool ok) { outcome = ok; }));
    int steps = StepUntilDone(handle);
    // Even a job that fails at once ends over frames and reports through its callback, not by an
    // exception to the caller.
    EXPECT_GE(steps, 2);
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "LZMAFile Compress fail : " + (folder / "missing")), 1);
}

TEST_F(LZMAFileTest, CompressorWithAnExtraField) {
    const std::string data = Sample(20000, 0);
    PutRaw(folder / "in.txt", data);
    ASSERT_TRUE(LzmaFileCompressor::CompressFileLZMA(folder / "in.txt", folder / "out/x.lzma", "abc"));
    std::string packed = Raw(folder / "out/x.lzma");
    // The layout is now five property bytes, the three bytes of the field, and the length at
    // offset 8 instead of 5.
    EXPECT_EQ(packed.substr(0, 5), Header(0).substr(0, 5));
    EXPECT_EQ(packed.substr(5, 3), "abc");
    EXPECT_EQ(packed.substr(8, 8), Header(data.size()).substr(5));

    // The reader has to be told the size of the field, here 3, to find the length.
    ASSERT_TRUE(LzmaFileCompressor::DecompressFileLZMA(folder / "out/x.lzma", folder / "out/x.txt", 3));
    EXPECT_EQ(Raw(folder / "out/x.txt"), data);
    // Without skipping the field the length is misread and the file refused.
    EXPECT_FALSE(LzmaFileCompressor::DecompressFileLZMA(folder / "out/x.lzma", folder / "out/y.txt", 0));
    // With no skip, "abc" and the first five length bytes are read as the length, so 20000 turns
    // into about 335 thousand million.
    EXPECT_EQ(log.Count(engine::LogType::Error, "DecompressFileLZMA fail"), 1);
    EXPECT_FALSE(fs::exists(folder / "out/y.txt"));

    EXPECT_FALSE(LzmaFileCompressor::CompressFileLZMA(folder / "missing", folder / "out/z.lzma"));
    EXPECT_FALSE(fs::exists(folder / "out/z.lzma"));
    // The temporary files went onto their targets or away.
    EXPECT_TRUE(fs::is_empty(folder / "cache"));
}

TEST_F(LZMAFileTest, DirectoryPackSkipsEmptyFilesAndSubfolders) {
    PutRaw(folder / "logs/a.log", "first log text");
    PutRaw(folder / "logs/empty.log", "");
    PutRaw(folder / "logs/sub/b.log", "never packed");
    ASSERT_TRUE(LzmaFileCompressor::CompressDirectoryLZMA(folder / "logs", folder / "logs.lzma"));
    std::string packed = Raw(folder / "logs.lzma");
    // 14 is the length of a.log alone: the empty file adds nothing, and the 12 bytes in the
    // subfolder are left out.
    EXPECT_EQ(packed.substr(0, 13), Header(14));
    // One file in it, so it reads back as a single file.
    ASSERT_TRUE(LZMAFile::DeCompress(folder / "logs.lzma", folder / "a.log"));
    EXPECT_EQ(Raw(folder / "a.log"), "first log text");
    // A folder that does not exist gives false and leaves no output file.
    EXPECT_FALSE(LzmaFileCompressor::CompressDirectoryLZMA(folder / "nothing", folder / "none.lzma"));
    EXPECT_FALSE(fs::exists(folder / "none.lzma"));
}

}  // namespace
