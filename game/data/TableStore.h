#pragma once
// The lookups every table store answers: tables addressed by row type, each an ordered map
// from row id to row, asked by id, by position in ascending id order, by neighbour and by
// predicate. A missing table or id is logged and answered with a neutral value.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "engine/TypeName.h"
#include "game/core/ReflectionUtils.h"
#include "game/data/tables/TableTemplateBase.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

// One table: row id to row, ascending.
using TableRows = std::map<int, std::shared_ptr<TableTemplateBase>>;

struct LoadedTable {
    std::type_index Type;
    std::string TypeName;
    TableRows Rows;
};
// The tables in the order they were loaded, which is the order of the post-import walk.
using LoadedTables = std::vector<LoadedTable>;

class TableStore {
public:
    virtual ~TableStore() = default;

    // ---- Runtime type forms; a null type reads as a table that is not loaded.
    const TableRows* GetTable(const TypeInfo* tableType) const { return FindTable(Key(tableType)); }
    int GetTableRowCount(const TypeInfo* tableType) const { return RowCount(Key(tableType)); }
    std::optional<std::vector<int>> GetTableIds(const TypeInfo* tableType) const { return Ids(Key(tableType)); }
    ITableTemplateBase* GetTableData(const TypeInfo* tableType, int id) const { return RowById(Key(tableType), id); }
    ITableTemplateBase* GetTableDataByLine(const TypeInfo* tableType, int lineIndex) {
        return RowByLine(Key(tableType), lineIndex);
    }
    // The ascending ids of the table, cached for the last table asked by position.
    const std::vector<int>* GenerateTempTemplateIds(const TypeInfo* tableType) { return TempIds(Key(tableType)); }
    void TableTemplatesForeach(const TypeInfo* tableType, const std::function<void(ITableTemplateBase&)>& action,
                               const std::function<bool(ITableTemplateBase&)>& checkStop) const;

    // ---- Type argument forms.
    template <class T>
    const TableRows* GetTable() const {
        return FindTable(Key<T>());
    }
    template <class T>
    int GetTableRowCount() const {
        return RowCount(Key<T>());
    }
    template <class T>
    std::optional<std::vector<int>> GetTableIds() const {
        return Ids(Key<T>());
    }
    template <class T>
    bool IsTableContainsRow(int id) const {
        const TableRows* table = FindTable(Key<T>());
        if (!table) {
            LogManager::LogError("表格没有加载", engine::FullTypeName<T>());
            return false;
        }
        return table->contains(id);
    }
    // Null, logged, for a missing row; null without a log line when the row is of another type.
    template <class T>
    T* GetTableData(int id) const {
        return dynamic_cast<T*>(RowById(Key<T>(), id));
    }
    template <class T>
    T* GetTableDataByLine(int lineIndex) {
        return dynamic_cast<T*>(RowByLine(Key<T>(), lineIndex));
    }
    template <class T>
    T* GetTableFirstData() {
        return GetTableDataByLine<T>(0);
    }
    template <class T>
    T* GetTableLastData() {
        const TableRows* table = FindTable(Key<T>());
        int last = table ? static_cast<int>(table->size()) - 1 : -1;
        return table ? GetTableDataByLine<T>(last) : dynamic_cast<T*>(NotFoundByLine(Key<T>(), last));
    }
    // -1 when the table or the id is missing.
    template <class T>
    int GetTableLine(int id) const {
        const TableRows* table = FindTable(Key<T>());
        if (!table) return -1;
        auto it = table->find(id);
        return it == table->end() ? -1 : static_cast<int>(std::distance(table->begin(), it));
    }
    template <class T>
    T* GetPreTableData(int id) const {
        const TableRows* table = FindTable(Key<T>());
        auto it = table ? table->find(id) : TableRows::const_iterator();
        if (!table || it == table->end() || it == table->begin()) {
            LogManager::LogError("表格", engine::FullTypeName<T>(), "中找不到Id", id);
            return nullptr;
        }
        return dynamic_cast<T*>(std::prev(it)->second.get());
    }
    template <class T>
    T* GetPostTableData(int id) const {
        const TableRows* table = FindTable(Key<T>());
        if (!table) return nullptr;
        auto it = table->find(id);
        if (it == table->end() || std::next(it) == table->end()) return nullptr;
        return dynamic_cast<T*>(std::next(it)->second.get());
    }
    // The rows from the first up to and including the id's row.
    template <class T>
    std::optional<std::vector<T*>> GetTablePreDatas(int id) const {
        const TableRows* table = FindTable(Key<T>());
        if (!table || !table->contains(id)) {
            LogManager::LogError("表格", engine::FullTypeName<T>(), "中找不到Id", id);
            return std::nullopt;
        }
        std::vector<T*> rows;
        for (const auto& [rowId, row] : *table) {
            rows.push_back(dynamic_cast<T*>(row.get()));
            if (rowId == id) break;
        }
        return rows;
    }
    template <class T>
    std::vector<T*> GetTables() const {
        std::vector<T*> rows;
        if (const TableRows* table = FindTable(Key<T>()))
            for (const auto& [id, row] : *table) rows.push_back(dynamic_cast<T*>(row.get()));
        return rows;
    }
    // checkStop ends the walk at the first row it holds for, before that row's action.
    template <class T>
    void TableTemplatesForeach(const std::function<void(T&)>& action, const std::function<bool(T&)>& checkStop) const {
        const TableRows* table = FindTable(Key<T>());
        if (!table) return;
        for (const auto& [id, row] : *table) {
            T* typed = dynamic_cast<T*>(row.get());
            if (!typed) {
                LogManager::LogError(engine::FullTypeName<T>(), "表格定义错误");
                continue;
            }
            if (checkStop && checkStop(*typed)) return;
            if (action) action(*typed);
        }
    }
    // Starts the routine of each row on the framework's routine host without waiting for it.
    template <class T>
    engine::Routine TableTemplatesForeachAsync(std::function<engine::Routine(T&)> action,
                                               std::function<bool(T&)> checkStop) {
        TableTemplatesForeach<T>(
            [&](T& row) {
                if (action) ContextEntranceUtils::StaticStartRoutine(action(row));
            },
            checkStop);
        co_return;
    }
    template <class T>
    std::vector<int> FindTableIds(const std::function<bool(T&)>& match) const {
        std::vector<int> ids;
        TableTemplatesForeach<T>([&](T& row) { if (match(row)) ids.push_back(row.TemplateId()); }, nullptr);
        return ids;
    }
    template <class T>
    T* FindTable(const std::function<bool(T&)>& match) const {
        T* found = nullptr;
        TableTemplatesForeach<T>(nullptr, [&](T& row) { return match(row) && (found = &row); });
        return found;
    }
    template <class T>
    int FindFirstTableId(const std::function<bool(T&)>& match) const {
        T* found = FindTable<T>(match);
        return found ? found->TemplateId() : -1;
    }
    // The chains of rows that name their predecessor, each from a row whose predecessor is not
    // in the table; null when there is none. A second row after the same predecessor is logged
    // and left out.
    template <class T>
        requires std::is_base_of_v<IPreOrdered<int>, T>
    std::optional<std::vector<std::vector<int>>> GetOrderedIdsByPreKey() const {
        const TableRows* table = FindTable(Key<T>());
        if (!table) return std::nullopt;
        std::map<int, int> next;
        std::vector<int> heads;
        for (const auto& [id, row] : *table) {
            auto* link = dynamic_cast<T*>(row.get());
            if (!link) continue;
            if (table->contains(link->Pre())) {
                if (!next.try_emplace(link->Pre(), link->Current()).second)
                    LogManager::LogError("dictionaryHelper exit key : ", link->Pre());
            } else {
                heads.push_back(link->Current());
            }
        }
        if (heads.empty()) return std::nullopt;
        std::vector<std::vector<int>> chains;
        for (int head : heads) {
            auto& chain = chains.emplace_back(1, head);
            for (auto it = next.find(head); it != next.end(); it = next.find(it->second)) chain.push_back(it->second);
        }
        return chains;
    }

protected:
    struct TableKey {
        std::type_index Type;
        std::string Name;
    };
    template <class T>
    static TableKey Key() {
        return {typeid(T), engine::FullTypeName<T>()};
    }
    static TableKey Key(const TypeInfo* type) {
        return type ? TableKey{type->Id, type->FullName} : TableKey{typeid(void), "null"};
    }

    // Logs "找不到表格" for a table that is not loaded.
    const TableRows* FindTable(const TableKey& key) const;
    int RowCount(const TableKey& key) const;
    std::optional<std::vector<int>> Ids(const TableKey& key) const;
    ITableTemplateBase* RowById(const TableKey& key, int id) const;
    ITableTemplateBase* RowByLine(const TableKey& key, int lineIndex);
    ITableTemplateBase* NotFoundByLine(const TableKey& key, int lineIndex) const;
    const std::vector<int>* TempIds(const TableKey& key);

    LoadedTables _loadedDatas;
    std::pair<std::optional<std::type_index>, std::vector<int>> _tempTemplateIds;
};
