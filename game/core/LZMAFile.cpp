/*
 * Packs files into LZMA streams and unpacks them, with liblzma doing the coding. The output starts
 * with five property bytes, then holds an eight-byte length and a raw stream without end marker,
 * so the decoder relies on that length to know where to stop. Encode and Decode set up the coder
 * and share Pump, which moves the data in chunks. Results go to a temporary file that replaces the
 * target in a final commit. The async calls run the same blocking code on a worker thread and
 * report through atomics that a routine reads once per frame.
 */
#include "game/core/LZMAFile.h"

#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kDictionarySize = 1u << 22;
constexpr std::size_t kChunk = 64 * 1024;
// The first byte packs three coder settings as lc + 9 * lp + 45 * pb, here 3 + 0 + 90 = 93. The
// other four are the dictionary size, lowest byte first: 0x00400000, which is 1 << 22. They have
// to agree with the options set in Encode, because Decode learns the settings from these bytes
// alone.
constexpr std::uint8_t kProperties[5] = {3 + 9 * 0 + 45 * 2, 0x00, 0x00, 0x40, 0x00};

struct FileCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Frees what the coder allocated inside the stream. The lzma_stream itself is a local variable and
// must not be deleted.
struct StreamEnd {
    void operator()(lzma_stream* s) const { lzma_end(s); }
};

// What failed, in words for the log line.
struct Failure {
    std::string what;
    // Returns false so that a failing step can record its reason and report failure in one
    // expression.
    bool Set(std::string text) { what = std::move(text); return false; }
};

std::string Errno(const std::string& path) { return path + " : " + std::strerror(errno); }

std::string CodeError(lzma_ret r) {
    switch (r) {
        case LZMA_MEM_ERROR: return "out of memory";
        case LZMA_OPTIONS_ERROR: return "unsupported coder properties";
        case LZMA_DATA_ERROR: return "corrupt stream";
        // liblzma gives this code when it can make no more progress, which in Pump means that the
        // input ended before the stream did.
        case LZMA_BUF_ERROR: return "truncated stream";
        default: return "coder error " + std::to_string(static_cast<int>(r));
    }
}

File OpenRead(const std::string& path, Failure& f) {
    std::error_code ec;
    // Opening a folder for reading can succeed on Linux and fail only at the first read, so
    // anything but a regular file is refused here.
    if (!fs::is_regular_file(fs::path(path), ec)) {
        f.Set("file not found : " + path);
        return nullptr;
    }
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) f.Set(Errno(path));
    return file;
}

bool WriteAll(std::FILE* out, const void* data, std::size_t size, Failure& f) {
    if (size && std::fwrite(data, 1, size, out) != size) return f.Set(std::string("write : ") + std::strerror(errno));
    return true;
}

bool WriteLength(std::FILE* out, std::int64_t length, Failure& f) {
    std::uint8_t b[8];
    // The lowest byte goes first whatever the machine's byte order: 258 is stored as 2, 1 and six
    // zeros. The readers shift the bytes back in the same order.
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * i));
    return WriteAll(out, b, sizeof b, f);
}

bool ReadExact(std::FILE* in, void* data, std::size_t size, Failure& f) {
    if (std::fread(data, 1, size, in) != size) return f.Set("truncated header");
    return true;
}

std::int64_t FileLength(std::FILE* file) {
    struct stat st {};
    // Measures the open handle and not the path, so the length belongs to the very file that will
    // be read, even if the path is replaced meanwhile. A failure gives -1.
    return ::fstat(::fileno(file), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Runs the coder over the input until it reports the end; `limit` caps what is read (the rest
// belongs to whatever follows the stream).
bool Pump(lzma_stream& strm, std::FILE* in, std::FILE* out, std::uint64_t limit, const CodeProgress* progress,
          Failure& f) {
    std::vector<std::uint8_t> inBuf(kChunk), outBuf(kChunk);
    std::uint64_t read = 0;
    lzma_action action = LZMA_RUN;
    strm.next_out = outBuf.data();
    strm.avail_out = outBuf.size();
    for (;;) {
        if (strm.avail_in == 0 && action == LZMA_RUN) {
            // With a limit of 100,000 the reads ask for 65,536 bytes, then 34,464, then 0. That
            // last empty read switches the coder to LZMA_FINISH just as the end of the file does.
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(inBuf.size(), limit - read));
            std::size_t n = want ? std::fread(inBuf.data(), 1, want, in) : 0;
            if (std::ferror(in)) return f.Set(std::string("read : ") + std::strerror(errno));
            read += n;
            strm.next_in = inBuf.data();
            strm.avail_in = n;
            // From here on no more input is read; the coder is called with LZMA_FINISH until it
            // has given out what it still holds.
            if (n == 0) action = LZMA_FINISH;
        }
        const std::uint64_t inBefore = strm.total_in, outBefore = strm.total_out;
        lzma_ret r = lzma_code(&strm, action);
        // Output is written when the buffer is full or the stream ends. The final part rarely
        // fills the buffer, so without the second test it would be lost.
        if (strm.avail_out == 0 || r == LZMA_STREAM_END) {
            if (!WriteAll(out, outBuf.data(), outBuf.size() - strm.avail_out, f)) return false;
            strm.next_out = outBuf.data();
            strm.avail_out = outBuf.size();
        }
        // Reported as the work moves, not only when the output buffer fills: well-packed input
        // (a log file) would otherwise show nothing until the end.
        if (progress && (strm.total_in != inBefore || strm.total_out != outBefore))
            progress->SetProgress(static_cast<std::int64_t>(strm.total_in), static_cast<std::int64_t>(strm.total_out));
        // Tested after the write above, so the last bytes are already in the file. A truncated
        // input cannot loop forever, because repeated calls without progress end in
        // LZMA_BUF_ERROR.
        if (r == LZMA_STREAM_END) return true;
        if (r != LZMA_OK) return f.Set(CodeError(r));
    }
}

// One raw LZMA stream of the whole input, without end marker: the length goes in the header.
bool Encode(std::FILE* in, std::FILE* out, std::uint64_t length, const CodeProgress* progress, Failure& f) {
    lzma_options_lzma opt;
    // Fills every field with a valid default first; the lines below then fix the settings that
    // matter here.
    lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
    opt.dict_size = kDictionarySize;
    // The decoder must know lc, lp, pb and the dictionary size, so a change to one of them needs
    // the same change in kProperties. The match finder, nice length and depth affect just speed
    // and packed size.
    opt.lc = 3;
    opt.lp = 0;
    opt.pb = 2;
    opt.mode = LZMA_MODE_NORMAL;
    opt.nice_len = 32;
    opt.mf = LZMA_MF_BT4;
    opt.depth = 0;
    // No flag is set, so the encoder writes no end marker.
    opt.ext_flags = 0;
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_ret r = lzma_raw_encoder(&strm, filters);
    if (r != LZMA_OK) return f.Set(CodeError(r));
    std::unique_ptr<lzma_stream, StreamEnd> end(&strm);
    if (!Pump(strm, in, out, length, progress, f)) return false;
    // The length is already in the header. If the file shrank after it was measured, say from 1000
    // bytes to 900, the header would promise too much, so the result is refused. Bytes added
    // meanwhile are cut off by the limit.
    if (strm.total_in != length) return f.Set("input changed while compressing");
    return true;
}

// Decodes exactly `length` bytes with the given properties; a stream that ends early, or bytes
// that do not decode, are refused.
bool Decode(std::FILE* in, std::FILE* out, const std::uint8_t props[5], std::int64_t length,
            const CodeProgress* progress, Failure& f) {
    if (length < 0) return f.Set("bad length " + std::to_string(length));
    // 225 is the first value outside the packing, since lc stays below 9 and both lp and pb below
    // 5.
    if (props[0] >= 9 * 5 * 5) return f.Set("bad coder properties");
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
    // Undoes the packing of the first byte: 93 gives 93 % 9 = 3, then (93 / 9) % 5 = 0, then 93 /
    // 45 = 2.
    opt.lc = props[0] % 9;
    opt.lp = (props[0] / 9) % 5;
    opt.pb = props[0] / 45;
    // The packing allows a sum of up to 12, but liblzma supports no more than LZMA_LCLP_MAX.
    if (opt.lc + opt.lp > LZMA_LCLP_MAX) return f.Set("unsupported coder properties");
    // A stored size below liblzma's minimum is raised to it; a larger window than the encoder used
    // does not change the decoded bytes.
    opt.dict_size = std::max<std::uint32_t>(LZMA_DICT_SIZE_MIN, static_cast<std::uint32_t>(props[1]) | props[2] << 8 |
                                                                    props[3] << 16 | static_cast<std::uint32_t>(props[4]) << 24);
    opt.ext_flags = 0;
    // Tells the decoder how many bytes to produce, which stands in for the missing end marker.
    lzma_set_ext_size(opt, static_cast<std::uint64_t>(length));
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_ret r = lzma_raw_decoder(&strm, filters);
    if (r != LZMA_OK) return f.Set(CodeError(r));
    std::unique_ptr<lzma_stream, StreamEnd> end(&strm);
    // The packed size is not stored, so there is no limit to pass. Reading may run past the end of
    // the stream, but the coder stops by the decoded length.
    if (!Pump(strm, in, out, UINT64_MAX, progress, f)) return false;
    if (strm.total_out != static_cast<std::uint64_t>(length)) return f.Set("truncated stream");
    return true;
}

// An output written to a temporary file and put in place only when complete.
class PendingOutput {
public:
    PendingOutput(std::string target, std::string temp) : _target(std::move(target)), _temp(std::move(temp)) {}
    ~PendingOutput() {
        // The file is closed before its name is removed. A return before a successful Commit thus
        // leaves no temporary file behind.
        _file.reset();
        if (!_committed && !_temp.empty()) ::unlink(_temp.c_str());
    }
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    bool Open(Failure& f) {
        // Callers pass an empty name when the input did not open, so that no temporary file is
        // created for nothing.
        if (_temp.empty()) return f.Set("no temporary file for " + _target);
        _file.reset(std::fopen(_temp.c_str(), "wb"));
        if (!_file) return f.Set(Errno(_temp));
        return true;
    }
    std::FILE* Get() const { return _file.get(); }

    // Flushes to disk and renames over the target (through FileMove when across folders).
    bool Commit(bool sameFolder, Failure& f) {
        std::FILE* file = _file.get();
        // fflush hands the buffered bytes to the system and fsync puts them on disk. Both come
        // before the rename, or a crash could leave the target's name on incomplete data.
        if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) return f.Set(Errno(_temp));
        // release gives up ownership first, because a handle must not be closed a second time even
        // when fclose fails.
        if (std::fclose(_file.release()) != 0) return f.Set(Errno(_temp));
        if (sameFolder) {
            // Within one folder the rename replaces an existing target in one step, so a reader
            // sees either the old file or the new one.
            if (std::rename(_temp.c_str(), _target.c_str()) != 0) return f.Set(Errno(_target));
        } else {
            try {
                FileUtils::FileMove(_temp, _target);
            } catch (const fs::filesystem_error& e) {
                return f.Set(e.what());
            }
            // A temporary file that is still there means the move did not happen, even though
            // nothing was thrown.
            std::error_code ec;
            if (fs::exists(fs::path(_temp), ec)) return f.Set("cannot move onto " + _target);
        }
        _committed = true;
        return true;
    }

private:
    std::string _target, _temp;
    File _file;
    bool _committed = false;
};

bool CreateFolderOf(const std::string& path, Failure& f) {
    std::string folder = fs::path(path).parent_path().generic_string();
    // A bare file name has no parent part and lies in the working folder, so there is nothing to
    // create.
    if (folder.empty()) return true;
    try {
        PathUtils::DirectoryCreate(folder, true);
        return true;
    } catch (const fs::filesystem_error& e) {
        return f.Set("cannot create the folder of " + path + " : " + e.code().message());
    }
}

bool RunCompress(const FileChangeInfo& info, Failure& f) {
    std::unique_ptr<CodeProgress> progress;
    if (info.ProgressDelegate) progress = std::make_unique<CodeProgress>(info.ProgressDelegate);
    if (!CreateFolderOf(info.OutPath, f)) return false;
    File in = OpenRead(info.InPath, f);
    if (!in) return false;
    // The temporary file sits beside the target, which is what allows Commit(true) and its plain
    // rename.
    PendingOutput out(info.OutPath, FileUtils::SiblingTempPath(info.OutPath));
    if (!out.Open(f)) return false;
    std::int64_t length = FileLength(in.get());
    if (length < 0) return f.Set(Errno(info.InPath));
    // The order of the chain is the layout of the file: 5 property bytes, 8 length bytes, then the
    // stream. The first failure stops it, and the destructor of out removes the partial file.
    return WriteAll(out.Get(), kProperties, sizeof kProperties, f) && WriteLength(out.Get(), length, f) &&
           Encode(in.get(), out.Get(), static_cast<std::uint64_t>(length), progress.get(), f) && out.Commit(true, f);
}

bool RunDeCompress(const FileChangeInfo& info, Failure& f) {
    std::unique_ptr<CodeProgress> progress;
    if (info.ProgressDelegate) progress = std::make_unique<CodeProgress>(info.ProgressDelegate);
    if (!CreateFolderOf(info.OutPath, f)) return false;
    File in = OpenRead(info.InPath, f);
    if (!in) return false;
    PendingOutput out(info.OutPath, FileUtils::SiblingTempPath(info.OutPath));
    if (!out.Open(f)) return false;
    std::uint8_t header[LZMAFile::PropertiesFieldLength + LZMAFile::FileLengthFieldLength];
    if (!ReadExact(in.get(), header, sizeof header, f)) return false;
    std::uint64_t length = 0;
    // Reverses WriteLength, starting after the 5 property bytes. A damaged header with the top bit
    // set turns negative in the cast below, and Decode refuses it.
    for (int i = 0; i < 8; ++i) length |= static_cast<std::uint64_t>(header[5 + i]) << (8 * i);
    return Decode(in.get(), out.Get(), header, static_cast<std::int64_t>(length), progress.get(), f) &&
           out.Commit(true, f);
}

// The shared state of one async job: the worker writes, the routine reads once per frame.
struct AsyncJob {
    std::atomic<std::int64_t> fileSize{0};
    std::atomic<std::int64_t> processSize{0};
    std::atomic<bool> succeeded{false};
    // Written last with release order and read with acquire order, so a routine that sees it set
    // also sees the final result and sizes, though those use relaxed order.
    std::atomic<bool> done{false};
};

// Owns the worker thread for the routine: joined once finished; left to run to its end when
// the routine is stopped early (the job keeps its state alive on its own).
class Worker {
public:
    explicit Worker(std::thread t) : _thread(std::move(t)) {}
    ~Worker() {
        // Destroying a std::thread that is still joinable ends the program, so a routine that is
        // dropped early has to detach it.
        if (_thread.joinable()) _thread.detach();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    void Join() { if (_thread.joinable()) _thread.join(); }

private:
    std::thread _thread;
};

engine::Routine RunAsync(bool (*job)(const FileChangeInfo&), std::string inpath, std::string outpath,
                         ProgressDelegate progress, LZMAFile::CompletedDelegate completed) {
    auto state = std::make_shared<AsyncJob>();
    // Runs on the worker thread and just stores the numbers. The caller's own delegate is called
    // from the routine instead, so it need not be thread-safe.
    FileChangeInfo info{std::move(inpath), std::move(outpath), [state](std::int64_t fileSize, std::int64_t processSize) {
                            state->fileSize.store(fileSize, std::memory_order_relaxed);
                            state->processSize.store(processSize, std::memory_order_relaxed);
                        }};
    // The thread shares ownership of the state and owns its copy of the paths, so it can finish
    // after the routine's frame is gone.
    Worker worker(std::thread([state, job, info = std::move(info)] {
        state->succeeded.store(job(info), std::memory_order_relaxed);
        state->done.store(true, std::memory_order_release);
    }));
    co_await engine::NextFrame{};
    for (bool finished = false; !finished;) {
        // Read before the sizes, so the round that finds the job done still reports its final
        // numbers. The completion call follows one frame later.
        finished = state->done.load(std::memory_order_acquire);
        if (progress)
            progress(state->fileSize.load(std::memory_order_relaxed), state->processSize.load(std::memory_order_relaxed));
        co_await engine::NextFrame{};
    }
    // The worker has already set done as its last step, so this wait is short.
    worker.Join();
    if (completed) completed(state->succeeded.load(std::memory_order_relaxed));
}

}  // namespace

bool LZMAFile::Compress(const std::string& inpath, const std::string& outpath, ProgressDelegate progress) {
    return Compress(FileChangeInfo{inpath, outpath, std::move(progress)});
}

bool LZMAFile::DeCompress(const std::string& inpath, const std::string& outpath, ProgressDelegate progress) {
    return DeCompress(FileChangeInfo{inpath, outpath, std::move(progress)});
}

bool LZMAFile::Compress(const FileChangeInfo& info) {
    Failure f;
    if (RunCompress(info, f)) return true;
    LogManager::LogException("LZMAFile Compress fail : ", info.InPath, " -> ", info.OutPath, " : ", f.what);
    return false;
}

bool LZMAFile::DeCompress(const FileChangeInfo& info) {
    Failure f;
    if (RunDeCompress(info, f)) return true;
    LogManager::LogException("LZMAFile DeCompress fail : ", info.InPath, " -> ", info.OutPath, " : ", f.what);
    return false;
}

engine::Routine LZMAFile::CompressAsync(std::string inpath, std::string outpath, ProgressDelegate progress,
                                        CompletedDelegate completed) {
    // RunAsync's parameter type picks the overload that takes a FileChangeInfo; the logging of a
    // failure thus happens on the worker thread.
    return RunAsync(&LZMAFile::Compress, std::move(inpath), std::move(outpath), std::move(progress), std::move(completed));
}

engine::Routine LZMAFile::DeCompressAsync(std::string inpath, std::string outpath, ProgressDelegate progress,
                                          CompletedDelegate completed) {
    return RunAsync(&LZMAFile::DeCompress, std::move(inpath), std::move(outpath), std::move(progress), std::move(completed));
}

bool LzmaFileCompressor::CompressFileLZMA(const std::string& inFile, const std::string& outFile,
                                          const std::string& additionalField) {
    std::error_code ec;
    // A missing input is a quiet false, while later failures are logged.
    if (!fs::is_regular_file(fs::path(inFile), ec)) return false;
    Failure f;
    File in = OpenRead(inFile, f);
    PendingOutput out(outFile, in ? GetTempFile() : std::string());
    bool ok = in && out.Open(f) && CreateFolderOf(outFile, f);
    std::int64_t length = ok ? FileLength(in.get()) : -1;
    // The additional field lies between the properties and the length, and its size is not stored.
    // The reader has to pass the same byte count to DecompressFileLZMA: 16 for a 16-byte field.
    ok = ok && (length >= 0 || f.Set(Errno(inFile))) && WriteAll(out.Get(), kProperties, sizeof kProperties, f) &&
         WriteAll(out.Get(), additionalField.data(), additionalField.size(), f) && WriteLength(out.Get(), length, f) &&
         Encode(in.get(), out.Get(), static_cast<std::uint64_t>(length), nullptr, f) && out.Commit(false, f);
    if (!ok) LogManager::LogError("CompressFileLZMA fail : ", inFile, " -> ", outFile, " : ", f.what);
    return ok;
}

bool LzmaFileCompressor::DecompressFileLZMA(const std::string& inFile, const std::string& outFile,
                                            int additionalFieldSize) {
    Failure f;
    File in = OpenRead(inFile, f);
    PendingOutput out(outFile, in ? GetTempFile() : std::string());
    std::uint8_t props[PropertiesFieldLength], lengthBytes[FileLengthFieldLength];
    bool ok = in && out.Open(f) && CreateFolderOf(outFile, f) && ReadExact(in.get(), props, sizeof props, f);
    // Seeking past the end of a file succeeds, so a field size that is too large shows up in the
    // next read, which then comes up short.
    if (ok && additionalFieldSize > 0 && std::fseek(in.get(), additionalFieldSize, SEEK_CUR) != 0)
        ok = f.Set("truncated header");
    ok = ok && ReadExact(in.get(), lengthBytes, sizeof lengthBytes, f);
    std::uint64_t length = 0;
    for (int i = 0; ok && i < 8; ++i) length |= static_cast<std::uint64_t>(lengthBytes[i]) << (8 * i);
    ok = ok && Decode(in.get(), out.Get(), props, static_cast<std::int64_t>(length), nullptr, f) && out.Commit(false, f);
    if (!ok) LogManager::LogError("DecompressFileLZMA fail : ", inFile, " -> ", outFile, " : ", f.what);
    return ok;
}

bool LzmaFileCompressor::CompressDirectoryLZMA(const std::string& inPath, const std::string& outFile) {
    if (!PathUtils::IsDirectory(inPath)) return false;
    Failure f;
    PendingOutput out(outFile, GetTempFile());
    bool ok = out.Open(f) && CreateFolderOf(outFile, f) && WriteAll(out.Get(), kProperties, sizeof kProperties, f);
    // The properties are written once for the whole output, and a length with its own stream
    // follows for each file. No names are stored, so a reader can tell the files apart by order
    // alone.
    for (const std::string& file : PathUtils::GetFilesInDirectory(inPath, "*", false)) {
        if (!ok) break;
        File in = OpenRead(file, f);
        std::int64_t length = in ? FileLength(in.get()) : -1;
        if (!in || length < 0) {
            // OpenRead has already given its reason when it failed; errno is used when the file
            // opened but could not be measured.
            ok = f.what.empty() ? f.Set(Errno(file)) : false;
            break;
        }
        // An empty file leaves no entry at all. A folder without any content therefore gives an
        // output of just the 5 property bytes.
        if (length == 0) continue;
        ok = WriteLength(out.Get(), length, f) && Encode(in.get(), out.Get(), static_cast<std::uint64_t>(length), nullptr, f);
    }
    ok = ok && out.Commit(false, f);
    if (!ok) LogManager::LogError("CompressDirectoryLZMA fail : ", inPath, " -> ", outFile, " : ", f.what);
    return ok;
}

std::string LzmaFileCompressor::GetTempFile() { return FileUtils::GetTempFileName(); }
