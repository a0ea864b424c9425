/*
 * Answers queries on the loaded tables by id, by line or by walking all rows. Every query finds
 * its table by row type through a linear search, and misses are logged and returned as null, zero
 * or an empty optional. Line access also goes through a cached id list that holds one table at a
 * time.
 */
#include "game/data/TableStore.h"

const TableRows* TableStore::FindTable(const TableKey& key) const {
    for (const LoadedTable& table : _loadedDatas)
        if (table.Type == key.Type) return &table.Rows;
    LogManager::LogError("找不到表格", key.Name);
    return nullptr;
}

int TableStore::RowCount(const TableKey& key) const {
    const TableRows* table = FindTable(key);
    return table ? static_cast<int>(table->size()) : 0;
}

// No value means the table is missing; an empty vector means it has no rows.
std::optional<std::vector<int>> TableStore::Ids(const TableKey& key) const {
    const TableRows* table = FindTable(key);
    if (!table) return std::nullopt;
    std::vector<int> ids;
    ids.reserve(table->size());
    for (const auto& [id, row] : *table) ids.push_back(id);
    return ids;
}

ITableTemplateBase* TableStore::RowById(const TableKey& key, int id) const {
    const TableRows* table = FindTable(key);
    auto it = table ? table->find(id) : TableRows::const_iterator();
    // The null test must stay first: without a table, the iterator is only a default one and must
    // not be compared.
    if (!table || it == table->end()) {
        LogManager::LogError("表格", key.Name, "中找不到Id", id);
        return nullptr;
    }
    return it->second.get();
}

// Calling this for another table refills the same vector, so a list obtained earlier then shows
// the other table's ids.
const std::vector<int>* TableStore::TempIds(const TableKey& key) {
    if (_tempTemplateIds.first == key.Type) return &_tempTemplateIds.second;
    const TableRows* table = FindTable(key);
    if (!table) {
        LogManager::LogError("表格", key.Name, "中找不到");
        return nullptr;
    }
    _tempTemplateIds.first = key.Type;
    _tempTemplateIds.second.clear();
    for (const auto& [id, row] : *table) _tempTemplateIds.second.push_back(id);
    return &_tempTemplateIds.second;
}

ITableTemplateBase* TableStore::NotFoundByLine(const TableKey& key, int lineIndex) const {
    LogManager::LogError("表格", key.Name, "中找不到第", lineIndex, "行");
    return nullptr;
}

ITableTemplateBase* TableStore::RowByLine(const TableKey& key, int lineIndex) {
    const std::vector<int>* ids = TempIds(key);
    if (!ids || lineIndex < 0 || lineIndex >= static_cast<int>(ids->size())) return NotFoundByLine(key, lineIndex);
    for (const LoadedTable& table : _loadedDatas) {
        if (table.Type != key.Type) continue;
        auto it = table.Rows.find((*ids)[static_cast<std::size_t>(lineIndex)]);
        if (it != table.Rows.end()) return it->second.get();
    }
    return NotFoundByLine(key, lineIndex);
}

void TableStore::TableTemplatesForeach(const TypeInfo* tableType,
                                       const std::function<void(ITableTemplateBase&)>& action,
                                       const std::function<bool(ITableTemplateBase&)>& checkStop) const {
    TableKey key = Key(tableType);
    const TableRows* table = FindTable(key);
    if (!table) return;
    for (const auto& [id, row] : *table) {
        // The row's type must match exactly, so a derived type is refused too. A null tableType
        // skips that check.
        if (!row || (tableType && std::type_index(typeid(*row)) != tableType->Id)) {
            LogManager::LogError(key.Name, "表格定义错误");
            continue;
        }
        // Asked before the action, so the row that stops the walk is not acted on.
        if (checkStop && checkStop(*row)) return;
        if (action) action(*row);
    }
}
