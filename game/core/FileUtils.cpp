/*
 * Reads, writes, copies, moves and digests whole files through std::filesystem, streams and POSIX
 * calls. The text readers load everything through ReadAllBytes and decode it by its byte-order
 * mark. The writers build the full content in memory, make the target's folder and pass it to
 * ReplaceFile, which fills a temporary sibling and renames it into place. CopyReplace follows the
 * same pattern for copies, and for moves that a plain rename cannot make. The only changing state
 * kept between calls is the random generator of NewGuidText, one per thread.
 */
#include "game/core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#include "engine/Application.h"
#include "game/core/PathUtils.h"
#include "game/core/StringUtils.h"
#include "game/core/Utf16.h"
#include "game/frame/log/LogManager.h"

namespace fs = std::filesystem;

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// The error_code form does not throw, so a folder, a dangling link or a path that cannot be
// examined simply counts as no file. A link to a regular file passes, because the check follows
// links.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

// "a/b.txt" gives "a", while a bare "b.txt" gives empty text, which the callers test for.
std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().generic_string(); }


std::string FromUtf16(const std::uint8_t* p, std::size_t n, bool bigEndian) {
    std::u16string units;
    units.reserve(n / 2);
    // Little-endian bytes 41 00 become the unit 0x0041. An odd last byte forms no unit and is
    // dropped.
    for (std::size_t i = 0; i + 1 < n; i += 2)
        units.push_back(static_cast<char16_t>(bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i])));
    return Utf16::ToUtf8(units);
}

std::string FromUtf32(const std::uint8_t* p, std::size_t n, bool bigEndian) {
    std::string out;
    for (std::size_t i = 0; i + 3 < n; i += 4) {
        // The top byte is widened before the shift, since a byte of 0x80 or more shifted by 24
        // does not fit a signed int. The lower three fit as they are.
        std::uint32_t cp = bigEndian ? (std::uint32_t(p[i]) << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3])
                                     : (std::uint32_t(p[i + 3]) << 24 | p[i + 2] << 16 | p[i + 1] << 8 | p[i]);
        Utf16::AppendUtf8(out, cp);
    }
    return out;
}

// The text of the file's bytes by its byte-order mark.
std::string DecodeText(const FileUtils::Bytes& b) {
    const std::uint8_t* p = b.data();
    std::size_t n = b.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return std::string(b.begin() + 3, b.end());
    // Must come before the UTF-16 tests: the little-endian UTF-32 mark FF FE 00 00 begins with the
    // UTF-16 mark FF FE, so the shorter test would claim such files first.
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0) return FromUtf32(p + 4, n - 4, false);
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF) return FromUtf32(p + 4, n - 4, true);
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return FromUtf16(p + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return FromUtf16(p + 2, n - 2, true);
    // Without a mark the bytes pass through as they are, with no check that they form valid UTF-8.
    return std::string(b.begin(), b.end());
}

// Copies a file to a temporary sibling of the target, then renames it over the target; the
// file system's error goes to the caller, without the temporary file.
void CopyReplace(const std::string& source, const std::string& dest) {
    std::string temp = FileUtils::SiblingTempPath(dest);
    std::error_code ec;
    fs::copy_file(fs::path(source), fs::path(temp), fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(fs::path(temp), fs::path(dest), ec);
    // Either step may have failed. The clean-up reports into its own code so that the first error
    // survives to be thrown.
    if (ec) {
        std::error_code ignored;
        fs::remove(fs::path(temp), ignored);
        throw fs::filesystem_error("cannot copy the file", fs::path(source), fs::path(dest), ec);
    }
}

// The target's folder, made; a path without folder needs none.
void MakeFolderOf(const std::string& path) {
    std::string folder = FolderOf(path);
    if (!folder.empty()) PathUtils::DirectoryCreate(folder, true);
}

}  // namespace

std::optional<FileUtils::Bytes> FileUtils::ReadAllBytes(const std::string& path) {
    if (!IsFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    Bytes bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // An empty file skips the read and comes back as an empty buffer, which callers can tell
        // from the null of a missing file.
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), size);
        }
    }
    // Catches a failed open as well as a short read, for instance when the file shrank after it
    // was measured. The stream carries no error code, so errno supplies it, with EIO when errno is
    // 0.
    if (!in)
        throw fs::filesystem_error("cannot read the file", fs::path(path),
                                   std::error_code(errno ? errno : EIO, std::generic_category()));
    return bytes;
}

std::string FileUtils::ReadAllText(const std::string& path) {
    std::optional<Bytes> bytes = ReadAllBytes(path);
    return bytes ? DecodeText(*bytes) : std::string();
}

std::optional<std::vector<std::string>> FileUtils::ReadAllLines(const std::string& path) {
    std::optional<Bytes> bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    std::string text = DecodeText(*bytes);
    std::vector<std::string> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(text.substr(start, i - start));
            // A "\r\n" pair is skipped as one ending; otherwise "a\r\nb" would yield an extra
            // empty line between "a" and "b".
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Only a last line without an ending is still pending here. So "a\n" gives one line, "a\n\n"
    // gives "a" and an empty one, and an empty file gives an empty list.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void FileUtils::WriteAllText(const std::string& path, const std::string& text) {
    // The mark is added unconditionally, so the text passed in must not start with one;
    // ReadAllText strips just a single mark.
    std::string content = kUtf8Bom + text;
    MakeFolderOf(path);
    ReplaceFile(path, content.data(), content.size());
}

void FileUtils::WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string content = StringUtils::LinkTextWithEndString("\n", lines);
    MakeFolderOf(path);
    ReplaceFile(path, content.data(), content.size());
}

void FileUtils::WriteAllBytes(const std::string& path, const Bytes& bytes) {
    MakeFolderOf(path);
    ReplaceFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void FileUtils::FileCopy(const std::string& sourceFileName, const std::string& destFileName) {
    // Leaves before the folder is made, so a missing source creates nothing at the target.
    if (!IsFile(sourceFileName)) return;
    MakeFolderOf(destFileName);
    CopyReplace(sourceFileName, destFileName);
}

void FileUtils::FileMove(const std::string& sourceFileName, const std::string& destFileName) {
    if (!IsFile(sourceFileName) || FolderOf(destFileName).empty()) return;
    MakeFolderOf(destFileName);
    std::error_code ec;
    fs::rename(fs::path(sourceFileName), fs::path(destFileName), ec);
    if (ec == std::errc::cross_device_link) {
        // Another file system: copy beside the target, then drop the source.
        CopyReplace(sourceFileName, destFileName);
        // Reached only once the copy is in place: CopyReplace throws on failure, which keeps the
        // source.
        FileDelete(sourceFileName);
        return;
    }
    if (ec) throw fs::filesystem_error("cannot move the file", fs::path(sourceFileName), fs::path(destFileName), ec);
}

void FileUtils::FileRename(const std::string& filePath, const std::string& newFileName) {
    if (!IsFile(filePath)) return;
    fs::path p(filePath);
    std::string name = p.filename().string();
    // The name compared and replaced includes the extension, so the new name has to bring its own.
    if (name.empty() || name == newFileName) return;
    FileMove(filePath, PathUtils::CombinePath(p.parent_path().generic_string(), newFileName));
}

void FileUtils::FileDelete(const std::string& filePath) {
    if (!IsFile(filePath)) return;
    fs::remove(fs::path(filePath));
}

void FileUtils::FileReplaceContent(const std::string& filePath, const std::string& oldContent,
                                   const std::string& newContent) {
    // An empty search text would match at every position without moving forward, and the loop
    // below would never end.
    if (!IsFile(filePath) || oldContent.empty()) return;
    std::string text = ReadAllText(filePath);
    if (text.empty()) return;
    std::string out;
    std::size_t from = 0;
    // The search resumes behind each match in the original text, so inserted text is not searched
    // again: "a" to "aa" turns "aba" into "aabaa".
    for (std::size_t at; (at = text.find(oldContent, from)) != std::string::npos; from = at + oldContent.size()) {
        out.append(text, from, at - from);
        out += newContent;
    }
    out.append(text, from, std::string::npos);
    // The file is rewritten even without a match, and as UTF-8 with a mark whatever its encoding
    // was before.
    WriteAllText(filePath, out);
}

void FileUtils::DeleteAssetFile(const std::string& filePath) {
    FileDelete(filePath);
    FileDelete(PathUtils::GetPathWithoutExtension(filePath) + "." + MetaFileExtension);
    std::string folder = FolderOf(filePath);
    // Checked after both deletions, since either file would still keep the folder from being
    // empty.
    if (!folder.empty() && PathUtils::IsEmptyDirectory(folder)) PathUtils::DeleteAssetDirectory(folder);
}

std::string FileUtils::GetFileMD5(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!IsFile(filePath) || !in)
        throw fs::filesystem_error("cannot read the file", fs::path(filePath),
                                   std::error_code(errno ? errno : ENOENT, std::generic_category()));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return {};
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes still count. A file of 100000 bytes is digested as 65536 and then 34464.
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buffer, static_cast<std::size_t>(in.gcount()));
    }
    // End of file also sets the fail bit, so only the bad bit tells a real read error from a
    // normal end.
    if (in.bad())
        throw fs::filesystem_error("cannot read the file", fs::path(filePath), std::make_error_code(std::errc::io_error));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    return StringUtils::GetMD5FromHash(std::span<const std::uint8_t>(digest, length));
}

std::string FileUtils::GetTempFileName() {
    const std::string& cache = engine::Application::TemporaryCachePath();
    if (cache.empty()) {
        LogManager::LogError("GetTempFileName fail : TemporaryCachePath is empty");
        return {};
    }
    try {
        PathUtils::DirectoryCreate(cache, true);
    } catch (const fs::filesystem_error& e) {
        LogManager::LogError("GetTempFileName fail : ", cache, " ", e.code().message());
        return {};
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string path = PathUtils::CombinePath(cache, NewGuidText());
        // O_EXCL makes creation fail if the name exists, so the check and the claim are one step.
        // The empty file stays behind to hold the name; only a name clash leads to another
        // attempt.
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            LogManager::LogError("GetTempFileName fail : ", path, " ", std::strerror(errno));
            return {};
        }
    }
    LogManager::LogError("GetTempFileName fail : ", cache);
    return {};
}

void FileUtils::InternalCopyTo(std::istream& source, std::ostream& destination, std::size_t bufferSize) {
    // A buffer of 0 bytes would read nothing and end the loop with nothing copied.
    if (bufferSize == 0) bufferSize = 4096;
    std::vector<char> buffer(bufferSize);
    while (source) {
        source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        std::streamsize n = source.gcount();
        if (n <= 0) break;
        destination.write(buffer.data(), n);
    }
}

void FileUtils::ReplaceFile(const std::string& linkOrPath, const char* data, std::size_t size) {
    // A link is written through: the file it names is replaced and the link stays.
    const std::string path = FinalTarget(linkOrPath);
    std::string temp = SiblingTempPath(path);
    int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    // Holds the first failure. Once it is set the later steps are skipped, except for closing the
    // descriptor and the clean-up.
    int error = fd < 0 ? errno : 0;
    // The new file keeps the old one's mode (and owner, where we may set it).
    struct stat old{};
    // For a new target stat fails and the file keeps mode 0644 as narrowed by the process umask.
    if (!error && ::stat(path.c_str(), &old) == 0) {
        if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
        if (!error && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) error = errno;
    }
    // One write may take only part of the data, so the loop continues from what was accepted. An
    // interrupted call is repeated, and a result of 0 becomes EIO instead of spinning.
    for (std::size_t done = 0; !error && done < size;) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(n);
    }
    // On disk before the rename, so the new name never points at a half-written file.
    if (!error && ::fsync(fd) != 0) error = errno;
    if (fd >= 0 && ::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        // Without a descriptor this call created no temporary file, so there is none to remove.
        if (fd >= 0) ::unlink(temp.c_str());
        throw fs::filesystem_error("cannot write the file", fs::path(path), std::error_code(error, std::generic_category()));
    }
}

std::string FileUtils::FinalTarget(const std::string& path) {
    fs::path p(path);
    std::error_code ec;
    // A bound on the hops, as the system has for link loops.
    for (int hop = 0; hop < 40 && fs::is_symlink(p, ec); ++hop) {
        fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the link's own folder, not the working directory: "a/link"
        // naming "b/file" leads to "a/b/file".
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

// Staying in the target's folder keeps both names on one file system, which rename requires.
// Uniqueness rests on the random part; nothing is looked up on disk.
std::string FileUtils::SiblingTempPath(const std::string& path) { return path + "." + NewGuidText() + ".tmp"; }

std::string FileUtils::NewGuidText() {
    // One generator per thread lets callers run in parallel without a lock.
    thread_local std::mt19937_64 random{std::random_device{}()};
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back('-');
        out.push_back(kHex[random() & 0xF]);
    }
    return out;
}
