/*
 * Reads text assets from the built-in resources and hands their content back as shared bytes or as
 * a string. The forms are stacked, both in the blocking and in the asynchronous set: text asks
 * memory, memory asks bytes, and bytes does the load. A layer passes a failure up as an empty
 * result instead of throwing.
 */
#include "game/frame/shell/RTextAssetLoader.h"

#include <utility>

#include "engine/Resources.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

namespace shell {

namespace {

void Fail(const std::string& path, const char* operation) {
    LogManager::LogError("file[", path, "] fail to ", operation);
}

// A missing asset gives a null pointer, but an asset without content gives a valid pointer to
// empty bytes, so callers test the pointer and not the size.
RTextAssetLoader::Stream BytesOf(const std::shared_ptr<engine::TextAsset>& asset) {
    return asset ? std::make_shared<const engine::Bytes>(asset->GetBytes()) : nullptr;
}

}  // namespace

RTextAssetLoader::Stream RTextAssetLoader::LoadToBytes(const std::string& path) {
    Stream bytes = BytesOf(engine::Resources::Load<engine::TextAsset>(PathUtils::GetPathWithoutExtension(path)));
    if (!bytes) Fail(path, "LoadToBytes");
    return bytes;
}

RTextAssetLoader::Stream RTextAssetLoader::LoadToMemory(const std::string& path) {
    Stream bytes = LoadToBytes(path);
    if (!bytes) Fail(path, "LoadToMemory");
    return bytes;
}

std::optional<std::string> RTextAssetLoader::LoadToString(const std::string& path) {
    Stream bytes = LoadToMemory(path);
    if (!bytes) {
        // For one missing asset this is the third error in the log, after those of LoadToBytes and
        // LoadToMemory.
        Fail(path, "LoadToString");
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

engine::Routine RTextAssetLoader::LoadToBytesAsync(std::string path, std::function<void(Stream)> callback) {
    auto request = engine::Resources::LoadAsync<engine::TextAsset>(PathUtils::GetPathWithoutExtension(path));
    co_await request;
    // The cast gives null for an asset of another type, which then counts as missing.
    if (callback) callback(BytesOf(std::dynamic_pointer_cast<engine::TextAsset>(request->GetAsset())));
}

engine::Routine RTextAssetLoader::LoadToMemoryAsync(std::string path, std::function<void(Stream)> callback) {
    Stream got;
    // The inner callback may write to got by reference because this routine's frame, where got
    // lives, stays alive during the wait.
    co_await LoadToBytesAsync(path, [&got](Stream bytes) { got = std::move(bytes); });
    if (!got) Fail(path, "LoadToMemory");
    if (callback) callback(std::move(got));
}

engine::Routine RTextAssetLoader::LoadToStringAsync(std::string path, std::function<void(const std::string&)> callback) {
    Stream got;
    co_await LoadToMemoryAsync(path, [&got](Stream bytes) { got = std::move(bytes); });
    if (!got) Fail(path, "LoadToString");
    if (callback) callback(got ? std::string(got->begin(), got->end()) : std::string());
}

}  // namespace shell
