#pragma once
// Whole-file operations: read and write text, lines and bytes (creating the target folder
// first), copy, move, rename and delete that do nothing for a missing source, the MD5 digest of
// a file, and the file-extension constants of the resource loaders.
//
// Every write goes to a temporary file beside the target and is renamed over it, so a crash
// never leaves half a file. A missing source is no error (the reads answer null or empty text);
// any other failure of the file system while reading, writing, copying, moving, deleting or
// digesting goes to the caller as std::filesystem::filesystem_error. Safe on any thread.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class FileUtils {
public:
    using Bytes = std::vector<std::uint8_t>;

    static inline const std::vector<std::string> PicFileExtensions = {"jpg", "png", "tga"};
    static inline const std::vector<std::string> TextFileExtensions = {"bytes", "conf", "tab", "txt", "dll"};

    static inline const std::string AnimationFileExtension = "anim";
    static inline const std::string AnimationControllerFileExtension = "controller";
    static inline const std::string AssetFileExtension = "asset";
    static inline const std::string BytesFileExtension = "bytes";
    static inline const std::string CustomFontFileExtension = "fontsettings";
    static inline const std::string JsonFileExtension = "json";
    static inline const std::string LightmapFileExtension = "exr";
    static inline const std::string MatFileExtension = "mat";
    static inline const std::string MetaFileExtension = "meta";
    static inline const std::string PngFileExtension = "png";
    static inline const std::string PrefabFileExtension = "prefab";
    static inline const std::string TTFFontFileExtension = "ttf";
    static inline const std::string VideoFileExtension = "mp4";

    // Null when the file does not exist.
    static std::optional<Bytes> ReadAllBytes(const std::string& path);
    // Decoded by its byte-order mark (UTF-8 without one); the mark is not part of the text.
    // Empty when the file does not exist.
    static std::string ReadAllText(const std::string& path);
    // Lines without their "\r\n", "\n" or "\r"; null when the file does not exist.
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& path);

    // UTF-8 with a byte-order mark.
    static void WriteAllText(const std::string& path, const std::string& text);
    // Every line followed by "\n", UTF-8 without a byte-order mark.
    static void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
    static void WriteAllBytes(const std::string& path, const Bytes& bytes);

    static void FileCopy(const std::string& sourceFileName, const std::string& destFileName);
    // Nothing when the source is missing or the target has no folder part; replaces the target.
    static void FileMove(const std::string& sourceFileName, const std::string& destFileName);
    static void FileRename(const std::string& filePath, const std::string& newFileName);
    static void FileDelete(const std::string& filePath);
    static void FileReplaceContent(const std::string& filePath, const std::string& oldContent,
                                   const std::string& newContent);
    // Deletes the file and its ".meta" companion, then the folder once no file is left in it.
    static void DeleteAssetFile(const std::string& filePath);

    // 32 lower-case hexadecimal digits; a missing or unreadable file throws the file system's
    // error.
    static std::string GetFileMD5(const std::string& filePath);
    // A new, empty file in the temporary cache folder, named by a random identifier; empty text
    // when none can be made.
    static std::string GetTempFileName();
    static void InternalCopyTo(std::istream& source, std::ostream& destination, std::size_t bufferSize);

    // Writes the bytes to a temporary file in the target's folder and renames it over the
    // target, keeping its mode; a symbolic link is written through to the file it names.
    // A failure throws, the old target untouched and no temporary file left.
    static void ReplaceFile(const std::string& path, const char* data, std::size_t size);
    // The path with its symbolic links followed to the file they name (which may not exist).
    static std::string FinalTarget(const std::string& path);
    // A fresh, unused path beside the target for a temporary copy of it.
    static std::string SiblingTempPath(const std::string& path);
    // 32 random lower-case hexadecimal digits in the groups 8-4-4-4-12.
    static std::string NewGuidText();
};
