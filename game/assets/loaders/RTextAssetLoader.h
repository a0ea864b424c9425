#pragma once
// Text assets (extension "bytes") and the readers of their bytes and text that the data tables
// and configurations are loaded with. Each callback runs exactly once, success or failure.
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"

class RTextAssetLoader : public RSimpleResourceLoader<RTextAssetLoader, engine::TextAsset> {
public:
    // A memory stream: the bytes, shared.
    using Stream = std::shared_ptr<const engine::Bytes>;
    using BytesCallback = std::function<void(bool isOk, Stream bytes)>;
    using TextCallback = std::function<void(bool isOk, const std::string& text)>;

    std::string Extension() const override { return "bytes"; }

    static std::shared_ptr<RTextAssetLoader> LoadToBytes(const std::string& resourcePath, BytesCallback callback,
                                                         bool isReleaseAfterComplete = false);
    static std::shared_ptr<RTextAssetLoader> LoadToMemory(const std::string& resourcePath, bool isDesDecrypt,
                                                          BytesCallback callback, bool isReleaseAfterComplete);
    static std::shared_ptr<RTextAssetLoader> LoadToString(const std::string& resourcePath, bool isDesDecrypt,
                                                          TextCallback callback, bool isReleaseAfterComplete);
    // A file at a full file-system path, outside the loaders; nothing without a callback.
    static void LoadToBytesAnyPath(const std::string& path, BytesCallback callback);
    // The text asset from the resource store directly; nothing when there is none.
    static std::optional<std::string> LoadReserveText(const std::string& resourcePath);
};
