#include "game/frame/CodePatchLoader.h"

#include <exception>
#include <optional>
#include <span>
#include <string>

#include "engine/Stopwatch.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"
#include "platform/patch/PatchRuntime.h"

void CodePatchLoader::Inject() {
    try {
        std::optional<FileUtils::Bytes> bytes = FileUtils::ReadAllBytes(PathUtils::CodePatchPath());
        if (!bytes || bytes->empty()) return;
        LogManager::LogWarning("CodePatchLoader: loading the code patch");
        engine::Stopwatch watch;
        watch.Start();
        patch::PatchRuntime::LoadAndApply(std::span<const std::uint8_t>(*bytes));
        LogManager::LogWarning("CodePatchLoader: applied ", PathUtils::CodePatchName, " in ", watch.ElapsedMilliseconds(),
                               " ms");
    } catch (const std::exception& e) {
        LogManager::LogWarning(e);
    } catch (...) {
        LogManager::LogWarning("CodePatchLoader: unknown exception");
    }
}
