/*
 * Fills the table store from up to four packed files, one after another: RegisterAsync starts a
 * load, then waits frame by frame until OnTableFile raises _isRegisterComplete. OnTableFile wraps
 * the bytes in a seekable stream and passes them through a TableUnPacker to TableLoader. The flag
 * marks the end of one file, not of the whole run: the configs and the post-import steps still
 * follow the last one.
 */
#include "game/data/DataManager.h"

#include <filesystem>
#include <utility>
#include <istream>
#include <streambuf>

#include "game/assets/loaders/RTextAssetLoader.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

// Reads the loader's bytes in place; they stay alive while the callback runs.
class BytesStreamBuf : public std::streambuf {
public:
    explicit BytesStreamBuf(const engine::Bytes& bytes) {
        // setg takes a plain char*, hence the const_cast; this class only reads through it.
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        // tellg arrives here too, as an offset of 0 from the current position; the base class
        // would answer every seek with failure.
        off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
        return seekpos(pos_type(base + off), std::ios_base::in);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
        // The end itself is a valid target: with 10 bytes, 10 is accepted and 11 gives -1.
        if (pos < 0 || pos > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + pos, egptr());
        return pos;
    }
};

}  // namespace

DataManager::DataManager() {
    _loadedDatas.reserve(TableLoader::s_TableDefines().size());
}

DataManager::~DataManager() = default;

void DataManager::OnTableFile(bool ok, const std::shared_ptr<const engine::Bytes>& bytes, const std::string& path,
                              const std::string& label) {
    if (!ok || !bytes) {
        LogManager::LogError("读取表格文件失败", path);
        // Raised on failure as well, or RegisterAsync would wait forever; loading goes on without
        // this file's tables.
        _isRegisterComplete = true;
        return;
    }
    LogManager* log = LogManager::Instance();
    log->PrintWatch("Unpack" + label + "Table");
    BytesStreamBuf buffer(*bytes);
    std::istream stream(&buffer);
    TableUnPacker unPacker(stream);
    TableLoader::LoadTables(&unPacker, _loadedDatas);
    log->PrintWatch("Load" + label + "Tables");
    _isRegisterComplete = true;
}

engine::Routine DataManager::RegisterAsync() {
    co_await engine::NextFrame{};
    LogManager::Instance()->PrintWatch("ConfigManager.ReInit");
    _loadedDatas.clear();
    _tempTemplateIds = {};

    const std::string& updatePath = PathUtils::UpdateTableDataPath();
    std::error_code error;
    // With the error code passed in, a failed check does not throw and counts as no update file.
    if (std::filesystem::exists(updatePath, error)) {
        _isRegisterComplete = false;
        RTextAssetLoader::LoadToBytesAnyPath(updatePath, [&](bool ok, RTextAssetLoader::Stream bytes) {
            OnTableFile(ok, bytes, updatePath, "Update");
        });
        while (!_isRegisterComplete) co_await engine::NextFrame{};
    }
    const std::pair<const std::string*, const char*> shipped[] = {{&PathUtils::PublicTableFileResourcePath(), "Public"},
                                                                  {&PathUtils::ClientTableFileResourcePath(), "Client"},
                                                                  {&PathUtils::LanguageTableFileResourcePath(), "Language"}};
    for (const auto& file : shipped) {
        const std::string* path = file.first;
        const std::string label = file.second;
        // Cleared before the load starts: a callback that runs at once would otherwise have its
        // signal wiped. The wait below also keeps path and label alive for the lambda, which holds
        // them by reference.
        _isRegisterComplete = false;
        // The loaders stay cached: the files are read once for the run.
        RTextAssetLoader::LoadToMemory(
            *path, false, [&](bool ok, RTextAssetLoader::Stream bytes) { OnTableFile(ok, bytes, *path, label); }, false);
        while (!_isRegisterComplete) co_await engine::NextFrame{};
    }

    co_await engine::NextFrame{};
    _configManager.ReInit();
    co_await engine::NextFrame{};
    co_await TableLoader::AllTablePostImportData(_loadedDatas);
}
