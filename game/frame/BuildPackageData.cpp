/*
 * Reads the package record from its JSON file; a missing file and a failed parse each log an error
 * and return no record.
 */
#include "game/frame/BuildPackageData.h"

#include <filesystem>

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

std::optional<BuildPackageData> BuildPackageData::GetBuildPackageData() {
    const std::string path = PathUtils::BuildPackageDataFilePath();
    std::error_code ec;
    // With the error code passed in, a failed file query reads as no file instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        LogManager::LogError("File not exist : ", path);
        return std::nullopt;
    }
    BuildPackageData data;
    std::string error;
    if (!engine::JsonRecord::TryFromJson(FileUtils::ReadAllText(path), data, error)) {
        LogManager::LogError("无法加载");
        return std::nullopt;
    }
    return data;
}
