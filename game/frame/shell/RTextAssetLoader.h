#pragma once
// The start-up shell's reader of text assets in the app's built-in resources: no cache and no
// reference counts, since the shell reads each of its packed files once. A path may carry an
// extension; it is dropped before the load.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Asset.h"
#include "engine/Routine.h"

namespace shell {

class RTextAssetLoader {
public:
    using Stream = std::shared_ptr<const engine::Bytes>;

    // Each logs "file[<path>] fail to <operation>" when nothing comes.
    static Stream LoadToBytes(const std::string& path);
    static Stream LoadToMemory(const std::string& path);
    static std::optional<std::string> LoadToString(const std::string& path);

    // Loads across frames. The bytes form logs nothing on a missing asset and hands null; the
    // memory form logs and hands null; the text form logs and hands the empty text.
    static engine::Routine LoadToBytesAsync(std::string path, std::function<void(Stream)> callback);
    static engine::Routine LoadToMemoryAsync(std::string path, std::function<void(Stream)> callback);
    static engine::Routine LoadToStringAsync(std::string path, std::function<void(const std::string&)> callback);
};

}  // namespace shell
