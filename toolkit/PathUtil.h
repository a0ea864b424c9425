#pragma once
// Path texts relative to the app's data folder.
#include <string>
#include <string_view>
#include <vector>

namespace Halvex {

class PathUtil {
public:
    // The app's data folder as the engine reports it, with "/" separators.
    static std::string DATA_PATH();
    static std::string GetRegularPath(std::string_view path);
    static std::string GetCombinePath(const std::vector<std::string>& path);
    // "/" separators, and the data folder replaced by "Assets".
    static std::string GetAssetPath(std::string_view path);
};

}  // namespace Halvex
