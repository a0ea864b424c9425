#pragma once
// Path joining and writing whole files for the download cache.
#include <string>
#include <string_view>
#include <vector>

namespace Halvex {

class IOUtil {
public:
    // Joins the parts as the platform does (a rooted later part replaces what came before)
    // with "/" separators; the empty text for no parts.
    static std::string GetCombinePath(const std::vector<std::string>& path);
    static std::string GetRegularPath(std::string_view path);
    // Creates the folder that contains the path when it is missing; false (logged) when it
    // cannot.
    static bool CheckFolder(const std::string& path);
    // Replaces the file with the bytes, creating its folder; false (logged) on failure.
    static bool WriteAllBytes(const std::string& path, std::string_view bytes);
};

}  // namespace Halvex
