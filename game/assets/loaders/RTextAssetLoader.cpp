/*
 * Reads text assets as bytes or as a string, with optional decryption. The readers are layered:
 * LoadToString wraps its callback for LoadToMemory, which decrypts and wraps its own for
 * LoadToBytes, where the asset is loaded. A failure therefore passes up through each layer's
 * callback and is logged by each on the way. LoadToBytesAnyPath and LoadReserveText stand apart
 * and finish before they return.
 */
#include "game/assets/loaders/RTextAssetLoader.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "game/core/EncryptUtil.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

// Returns null outside play mode, where the callback has already run by the time this returns;
// without a callback the file is not even read. In play mode the asset is loaded with or without a
// callback.
std::shared_ptr<RTextAssetLoader> RTextAssetLoader::LoadToBytes(const std::string& resourcePath, BytesCallback callback,
                                                                bool isReleaseAfterComplete) {
    if (!engine::Application::IsPlaying()) {
        // Editor tools read the file itself.
        if (callback) {
            std::optional<FileUtils::Bytes> bytes;
            try {
                bytes = FileUtils::ReadAllBytes(PathUtils::GetFullPathFromResourcePath(resourcePath));
            } catch (const std::filesystem::filesystem_error& e) {
                LogManager::LogException(e);
                callback(false, nullptr);
                return nullptr;
            }
            callback(true, bytes ? std::make_shared<const engine::Bytes>(std::move(*bytes)) : nullptr);
        }
        return nullptr;
    }
    LoaderDelgate completion;
    if (callback)
        completion = [resourcePath, callback](bool isOk, const LoadedObject& result) {
            if (auto text = result.AssetAs<engine::TextAsset>()) {
                // The asset keeps its bytes; the stream shares them without a copy.
                callback(isOk, Stream(text, &text->GetBytes()));
                return;
            }
            LogManager::LogError("file[", resourcePath, "] fail to LoadToBytes");
            callback(false, nullptr);
        };
    return AutoNew<RTextAssetLoader>(resourcePath, completion, false, isReleaseAfterComplete);
}

std::shared_ptr<RTextAssetLoader> RTextAssetLoader::LoadToMemory(const std::string& resourcePath, bool isDesDecrypt,
                                                                 BytesCallback callback, bool isReleaseAfterComplete) {
    BytesCallback completion;
    if (callback)
        completion = [resourcePath, isDesDecrypt, callback](bool isOk, Stream bytes) {
            // Both are tested because LoadToBytes can report true with a null stream when the file
            // read gave nothing.
            if (!isOk || !bytes) {
                LogManager::LogError("file[", resourcePath, "] fail to LoadToMemory");
                callback(false, nullptr);
                return;
            }
            if (isDesDecrypt) {
                auto plain = EncryptUtil::DESDecrypt(*bytes);
                if (!plain) {
                    LogManager::LogError("file[", resourcePath, "] fail to DESDecrypt");
                    callback(false, nullptr);
                    return;
                }
                // The decrypted bytes are a buffer of their own, so from here on the stream no
                // longer holds the asset.
                bytes = std::make_shared<const engine::Bytes>(std::move(*plain));
            }
            callback(true, bytes);
        };
    return LoadToBytes(resourcePath, completion, isReleaseAfterComplete);
}

std::shared_ptr<RTextAssetLoader> RTextAssetLoader::LoadToString(const std::string& resourcePath, bool isDesDecrypt,
                                                                 TextCallback callback, bool isReleaseAfterComplete) {
    BytesCallback completion;
    if (callback)
        completion = [resourcePath, callback](bool isOk, Stream bytes) {
            if (isOk && bytes) {
                // The bytes are copied as they are, with no conversion of encoding. An empty asset
                // gives true with an empty string, so only isOk tells it from a failure.
                callback(true, std::string(bytes->begin(), bytes->end()));
                return;
            }
            LogManager::LogError("file[", resourcePath, "] fail to LoadToString");
            callback(false, std::string());
        };
    return LoadToMemory(resourcePath, isDesDecrypt, completion, isReleaseAfterComplete);
}

void RTextAssetLoader::LoadToBytesAnyPath(const std::string& path, BytesCallback callback) {
    if (!callback) return;
    std::optional<FileUtils::Bytes> bytes;
    try {
        bytes = FileUtils::ReadAllBytes(path);
    } catch (const std::filesystem::filesystem_error&) {
        // Unreadable counts as nothing read: the callback still runs once.
    }
    if (bytes) {
        callback(true, std::make_shared<const engine::Bytes>(std::move(*bytes)));
        return;
    }
    LogManager::LogError("file[", path, "] fail to LoadToMemory");
    callback(false, nullptr);
}

std::optional<std::string> RTextAssetLoader::LoadReserveText(const std::string& resourcePath) {
    // The path may be given with its extension, which is cut before the lookup.
    auto text = engine::Resources::Load<engine::TextAsset>(PathUtils::GetPathWithoutExtension(resourcePath));
    if (!text) {
        LogManager::LogError("file[", resourcePath, "] fail to LoadReserveText");
        return std::nullopt;
    }
    return text->Text();
}
