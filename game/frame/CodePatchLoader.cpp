/*
 * Reads the patch file whole into memory and hands the bytes to the patch runtime, timing that
 * call. ReadPatch answers with no value, a buffer that may be empty, or an exception. Inject
 * returns quietly on the first two cases without data and turns exceptions into log warnings, so
 * its caller has nothing to handle.
 */
#include "game/frame/CodePatchLoader.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "engine/Stopwatch.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"
#include "platform/patch/PatchRuntime.h"

namespace {

// The patch file's bytes; null when there is none. Something at the path that cannot be read
// (a folder, a link loop, a read error) throws, so it costs the one warning and nothing else.
std::optional<FileUtils::Bytes> ReadPatch(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone goes on to the next
    // check instead of passing for a missing patch.
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    if (!fs::is_regular_file(path, ec))
        throw fs::filesystem_error("the code patch is no readable file", fs::path(path),
                                   ec ? ec : std::make_error_code(std::errc::is_a_directory));
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    FileUtils::Bytes bytes;
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
    }
    // A short read sets the stream's fail bit, so a half-read patch is never returned. Size 0
    // passes and gives the empty buffer.
    if (size < 0 || !in)
        throw fs::filesystem_error("the code patch cannot be read", fs::path(path), std::make_error_code(std::errc::io_error));
    return bytes;
}

}  // namespace

void CodePatchLoader::Inject() {
    try {
        std::optional<FileUtils::Bytes> bytes = ReadPatch(PathUtils::CodePatchPath());
        if (!bytes || bytes->empty()) return;
        LogManager::LogWarning("CodePatchLoader: loading the code patch");
        engine::Stopwatch watch;
        watch.Start();
        // The span borrows the buffer, which lives until the end of this try block.
        patch::PatchRuntime::LoadAndApply(std::span<const std::uint8_t>(*bytes));
        LogManager::LogWarning("CodePatchLoader: applied ", PathUtils::CodePatchName, " in ", watch.ElapsedMilliseconds(),
                               " ms");
    } catch (const std::exception& e) {
        LogManager::LogWarning(e);
    } catch (...) {
        LogManager::LogWarning("CodePatchLoader: unknown exception");
    }
}
