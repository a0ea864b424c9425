#pragma once
// One resource from the engine's resource store by resource path, at once. Project paths
// (anything naming "Assets") are refused: they work in the editor only and would fail on a
// device.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "engine/Resources.h"
#include "game/frame/log/LogManager.h"

class ResourceStoreUtils {
public:
    // Null (logged) for no path or a project path; null when the store has no T there. The
    // store reads a path as the asked type, so a resource of another type reads as none.
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::optional<std::string>& assetFileResourcePath) {
        if (!assetFileResourcePath) {
            LogManager::LogError("invalid resource name");
            return nullptr;
        }
        std::string lower = *assetFileResourcePath;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("assets") != std::string::npos) {
            LogManager::LogError("invalid resource name ", *assetFileResourcePath);
            return nullptr;
        }
        return engine::Resources::Load<T>(*assetFileResourcePath);
    }
};
