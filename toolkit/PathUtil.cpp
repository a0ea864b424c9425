/*
 * Turns paths into forms relative to the data folder, leaving the separator and joining work to
 * IOUtil.
 */
#include "toolkit/PathUtil.h"

#include "engine/Application.h"
#include "toolkit/IOUtil.h"

namespace Halvex {

std::string PathUtil::DATA_PATH() { return IOUtil::GetRegularPath(engine::Application::DataPath()); }

std::string PathUtil::GetRegularPath(std::string_view path) { return IOUtil::GetRegularPath(path); }

std::string PathUtil::GetCombinePath(const std::vector<std::string>& path) { return IOUtil::GetCombinePath(path); }

std::string PathUtil::GetAssetPath(std::string_view path) {
    std::string out = GetRegularPath(path);
    const std::string data = DATA_PATH();
    if (data.empty()) return out;  // nothing to replace
    // The search resumes 6 characters on, the length of "Assets", so inserted text is not searched
    // again and the loop ends.
    for (std::size_t at = out.find(data); at != std::string::npos; at = out.find(data, at + 6)) out.replace(at, data.size(), "Assets");
    return out;
}

}  // namespace Halvex
