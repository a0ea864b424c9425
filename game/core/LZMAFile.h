#pragma once
// LZMA compression of whole files, at once or as a routine whose work runs on a worker thread.
//
// File layout: 5 coder property bytes (lc 3, lp 0, pb 2, 4 MiB dictionary: 5D 00 00 40 00),
// the uncompressed length as signed 64-bit little-endian, then the raw LZMA stream without end
// marker. Outputs are written beside the target and renamed over it only when the job
// succeeded, so a failed job leaves the old output (or none), never half a file.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Routine.h"

// (fileSize, processSize): bytes of input processed, bytes of output written.
using ProgressDelegate = std::function<void(std::int64_t fileSize, std::int64_t processSize)>;

// The coder's progress receiver; forwards (input processed, output written) to its delegate.
class CodeProgress {
public:
    explicit CodeProgress(ProgressDelegate progress) : _progress(std::move(progress)) {}
    void SetProgress(std::int64_t inSize, std::int64_t outSize) const {
        if (_progress) _progress(inSize, outSize);
    }

private:
    ProgressDelegate _progress;
};

// The work item of one job.
struct FileChangeInfo {
    std::string InPath;
    std::string OutPath;
    ::ProgressDelegate ProgressDelegate;
};

class LZMAFile {
public:
    static constexpr int PropertiesFieldLength = 5;
    static constexpr int FileLengthFieldLength = 8;

    // Called on the main thread when an async job has ended; false when it failed.
    using CompletedDelegate = std::function<void(bool succeeded)>;

    // Run the job on the calling thread; false (with a logged exception line) on failure.
    static bool Compress(const std::string& inpath, const std::string& outpath, ProgressDelegate progress = {});
    static bool DeCompress(const std::string& inpath, const std::string& outpath, ProgressDelegate progress = {});
    static bool Compress(const FileChangeInfo& info);
    static bool DeCompress(const FileChangeInfo& info);

    // Routines (start them with ContextEntranceUtils::StaticStartRoutine) that run the job on a
    // new worker thread, hand the latest progress to `progress` once per frame and end one
    // frame after the worker has finished, calling `completed` with the outcome.
    static engine::Routine CompressAsync(std::string inpath, std::string outpath, ProgressDelegate progress = {},
                                         CompletedDelegate completed = {});
    static engine::Routine DeCompressAsync(std::string inpath, std::string outpath, ProgressDelegate progress = {},
                                           CompletedDelegate completed = {});
};

// The older set: an optional extra field after the properties, and a folder packer.
class LzmaFileCompressor {
public:
    static constexpr int PropertiesFieldLength = LZMAFile::PropertiesFieldLength;
    static constexpr int FileLengthFieldLength = LZMAFile::FileLengthFieldLength;

    // Properties, the extra field's bytes (no length prefix), length, stream. False when the
    // input is missing or a step fails (logged).
    static bool CompressFileLZMA(const std::string& inFile, const std::string& outFile,
                                 const std::string& additionalField = {});
    // Skips `additionalFieldSize` bytes after the properties.
    static bool DecompressFileLZMA(const std::string& inFile, const std::string& outFile, int additionalFieldSize = 0);
    // Properties once, then for every non-empty top-level file: its length and its own stream.
    static bool CompressDirectoryLZMA(const std::string& inPath, const std::string& outFile);
    // A new, empty file in the temporary cache folder; empty text when none can be made.
    static std::string GetTempFile();
};
