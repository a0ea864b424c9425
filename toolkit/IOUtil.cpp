/*
 * Joins path parts and writes whole files, reporting failures by return value and log.
 * WriteAllBytes first has CheckFolder create the parent folder and stops if that fails.
 */
#include "toolkit/IOUtil.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace Halvex {

std::string IOUtil::GetCombinePath(const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& part : path) {
        if (part.empty()) continue;
        // A part starting with "/" discards what was joined so far: "a", "/b", "c" gives /b/c.
        // Backslashes are converted only at the end, so the next line accepts either separator.
        if (part.front() == '/' || out.empty()) out = part;
        else if (out.back() == '/' || out.back() == '\\') out += part;
        else out += "/" + part;
    }
    return GetRegularPath(out);
}

std::string IOUtil::GetRegularPath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool IOUtil::CheckFolder(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (folder.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("CheckFolder: cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool IOUtil::WriteAllBytes(const std::string& path, std::string_view bytes) {
    if (!CheckFolder(path)) return false;
    std::error_code ec;
    // A failed removal is ignored, since opening with trunc empties an existing file anyway.
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, because buffered bytes may fail only when they are flushed there; a
    // failed open shows up here too.
    if (!out) {
        engine::Log::Error("WriteAllBytes: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace Halvex
