#include "game/data/DataManager.h"

#include <filesystem>
#include <sstream>

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

// SEAM: the text-asset loader of the resource store. Until it lands, the files are read at once
// from the resource folder; like the loader, each call answers its callback exactly once.
using TableFileCallback = std::function<void(bool ok, std::istream* stream)>;

void AnswerWithBytes(const std::optional<FileUtils::Bytes>& bytes, const std::string& path,
                     const TableFileCallback& callback) {
    if (!bytes) {
        LogManager::LogError("file[", path, "] fail to LoadToMemory");
        callback(false, nullptr);
        return;
    }
    std::istringstream stream(std::string(bytes->begin(), bytes->end()));
    callback(true, &stream);
}

void LoadToBytesAnyPath(const std::string& path, const TableFileCallback& callback) {
    AnswerWithBytes(FileUtils::ReadAllBytes(path), path, callback);
}

void LoadToMemory(const std::string& resourcePath, const TableFileCallback& callback) {
    AnswerWithBytes(FileUtils::ReadAllBytes(PathUtils::GetFullPathFromResourcePath(resourcePath)), resourcePath,
                    callback);
}

}  // namespace

DataManager::DataManager() { ManagerMediator::s_DataManager = this; }

DataManager::~DataManager() {
    if (ManagerMediator::s_DataManager == this) ManagerMediator::s_DataManager = nullptr;
}

void DataManager::OnTableFile(bool ok, std::istream* stream, const std::string& path) {
    if (!ok || !stream) {
        LogManager::LogError("读取表格文件失败", path);
        _isRegisterComplete = true;
        return;
    }
    TableUnPacker unPacker(*stream);
    TableLoader::LoadTables(&unPacker, _loadedDatas);
    _isRegisterComplete = true;
}

engine::Routine DataManager::RegisterAsync() {
    co_await engine::NextFrame{};
    _loadedDatas.clear();
    _tempTemplateIds = {};

    const std::string& updatePath = PathUtils::UpdateTableDataPath();
    std::error_code error;
    if (std::filesystem::exists(updatePath, error)) {
        _isRegisterComplete = false;
        LoadToBytesAnyPath(updatePath, [&](bool ok, std::istream* stream) { OnTableFile(ok, stream, updatePath); });
        while (!_isRegisterComplete) co_await engine::NextFrame{};
    }
    for (const std::string* path : {&PathUtils::PublicTableFileResourcePath(), &PathUtils::ClientTableFileResourcePath(),
                                    &PathUtils::LanguageTableFileResourcePath()}) {
        _isRegisterComplete = false;
        LoadToMemory(*path, [&](bool ok, std::istream* stream) { OnTableFile(ok, stream, *path); });
        while (!_isRegisterComplete) co_await engine::NextFrame{};
    }

    co_await engine::NextFrame{};
    _configManager.ReInit();
    co_await engine::NextFrame{};
    co_await TableLoader::AllTablePostImportData(_loadedDatas);
}
