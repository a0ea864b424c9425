#pragma once
// The cell reader over one table of a packed table file: the table's grid of pool indices, the
// file's string pool and a column cursor per row. Every problem is logged with the table name,
// the row id, the row and the column.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/packed/DataPacker.h"
#include "game/data/tables/ITableSerializer.h"

class TableSerializer : public ITableSerializer {
public:
    // Keeps references to the grid and the pool, which must outlive the reader.
    TableSerializer(std::string fileName, const DataPacker::IndexRows& tableContent,
                    const std::vector<std::string>& stringCashe);

    using ITableSerializer::Parse;
    ITableSerializer& Parse(int lineIndex, std::int32_t& value) override;
    ITableSerializer& Parse(int lineIndex, std::uint32_t& value) override;
    ITableSerializer& Parse(int lineIndex, bool& value) override;
    ITableSerializer& Parse(int lineIndex, std::int64_t& value) override;
    ITableSerializer& Parse(int lineIndex, std::uint64_t& value) override;
    ITableSerializer& Parse(int lineIndex, float& value) override;
    ITableSerializer& Parse(int lineIndex, std::string& value) override;
    ITableSerializer& Parse(int lineIndex, std::vector<std::string>& value) override;
    ITableSerializer& Parse(int lineIndex, std::vector<std::int32_t>& value) override;
    ITableSerializer& Parse(int lineIndex, std::vector<float>& value) override;
    ITableSerializer& Parse(int lineIndex, engine::Vector2& value) override;
    ITableSerializer& Parse(int lineIndex, engine::Vector3& value) override;
    ITableSerializer& Parse(int lineIndex, engine::Vector4& value) override;
    ITableSerializer& Parse(int lineIndex, engine::Color& value) override;
    ITableSerializer& SkipField(int lineIndex) override;

    // Rewinds the row and tells whether it has as many cells as row 0; logs it when not.
    bool CheckRow(int lineIndex);
    // The integer of cell 0; -1 for a row outside the grid.
    int GetRowId(int lineIndex) const;
    int RowCount() const { return static_cast<int>(_fieldStrings.size()); }
    int ColumnCount() const { return _fieldStrings.empty() ? 0 : static_cast<int>(_fieldStrings[0].size()); }

protected:
    ITableSerializer& ReadCell(int lineIndex, const CellConversion& convert) override;

private:
    // Splits into exactly n float components; false (logged) for any other count.
    bool ParseFloats(int lineIndex, int column, std::string_view text, float* out, int n);
    const std::string* CellText(int lineIndex, int column) const;
    // The cursor of the row, i.e. the column of the cell being read.
    int ColumnOf(int lineIndex) const;

    std::string _fileName;
    const DataPacker::IndexRows& _fieldStrings;
    const std::vector<std::string>& _stringCashe;
    std::vector<int> _currentColumns;
};
