/*
 * Turns the cells of one packed table into typed values, walking each row from left to right. A
 * Parse overload hands a small conversion to ReadCell, which finds the cell at the row's cursor,
 * resolves its pool index to text, runs the conversion, logs what fails and moves the cursor on.
 * CheckRow sets the cursor back to column 0 and should precede the reading of a row. The order of
 * Parse and SkipField calls on a row decides which column each value comes from, so it must match
 * the table's columns.
 */
#include "game/data/tables/TableSerializer.h"

#include <exception>
#include <limits>
#include <utility>

#include "game/frame/log/LogManager.h"

// Keeps empty pieces: "a||b" gives "a", "" and "b", and "a|" gives "a" and "". Empty text still
// gives one empty piece, so callers that want an empty list must test for empty text first.
std::vector<std::string> ITableSerializer::SplitCell(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        std::size_t bar = text.find('|', start);
        pieces.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return pieces;
}

// One cursor is made per row at construction, while the bounds checks use the grid's current size.
// The grid must therefore not gain rows while the reader is in use.
TableSerializer::TableSerializer(std::string fileName, const DataPacker::IndexRows& tableContent,
                                 const std::vector<std::string>& stringCashe)
    : _fileName(std::move(fileName)),
      _fieldStrings(tableContent),
      _stringCashe(stringCashe),
      _currentColumns(tableContent.size(), 0) {}

bool TableSerializer::CheckRow(int lineIndex) {
    if (lineIndex < 0 || lineIndex >= RowCount()) return false;
    // The rewind comes before the width check, so a row that is refused also has its cursor at 0.
    _currentColumns[static_cast<std::size_t>(lineIndex)] = 0;
    int cells = static_cast<int>(_fieldStrings[static_cast<std::size_t>(lineIndex)].size());
    if (cells == ColumnCount()) return true;
    LogManager::LogError("table[", _fileName, "] row[", lineIndex, "], column count[", cells, "], max column count[",
                         ColumnCount(), "]");
    return false;
}

// Returns null when there is no such cell. The column is tested against both row 0 and the row
// itself, because a row that failed CheckRow may be shorter or longer than row 0.
const std::string* TableSerializer::CellText(int lineIndex, int column) const {
    if (lineIndex < 0 || lineIndex >= RowCount()) return nullptr;
    const auto& row = _fieldStrings[static_cast<std::size_t>(lineIndex)];
    if (column < 0 || column >= ColumnCount() || column >= static_cast<int>(row.size())) return nullptr;
    // A pool index outside the pool throws; the caller turns it into a logged bad cell.
    return &_stringCashe.at(row[static_cast<std::size_t>(column)]);
}

// Reads cell 0 directly and leaves the cursor alone, so it can be used in the middle of a row.
int TableSerializer::GetRowId(int lineIndex) const {
    // The error messages call this, also from inside the catch block of ReadCell, where another
    // exception would escape to the caller. An unreadable id is therefore reported as -1.
    try {
        const std::string* text = CellText(lineIndex, 0);
        return text ? StringUtils::ToInt(*text) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// The one path by which the Parse overloads reach a cell. A failing conversion is caught and
// logged, and the chain of calls goes on with the next column.
ITableSerializer& TableSerializer::ReadCell(int lineIndex, const CellConversion& convert) {
    bool rowInGrid = lineIndex >= 0 && lineIndex < RowCount();
    int column = ColumnOf(lineIndex);
    auto logInvalidPiece = [&] {
        LogManager::LogError("table[", _fileName, "] id[", GetRowId(lineIndex), " has invalid value in _fieldStrings[",
                             lineIndex, "][", column, "]");
    };
    try {
        const std::string* text = CellText(lineIndex, column);
        if (!text) {
            LogManager::LogError("table[", _fileName, "] id[", GetRowId(lineIndex), "] line[", lineIndex, "], column[",
                                 column, "], max column count[", ColumnCount(), "]");
        }
        // Runs even when there is no cell, with empty text, so the target still gets the default
        // its type has for an empty cell.
        convert(text ? std::string_view(*text) : std::string_view(), logInvalidPiece);
    } catch (const std::exception& e) {
        LogManager::LogException("table[", _fileName, "] id[", GetRowId(lineIndex), "] has invalid value in _fieldStrings[",
                                 lineIndex, "][", column, "] because of ", e.what());
    }
    // Moves on after failures too, so one bad cell does not shift the columns after it. It must
    // stay behind the conversion, since conversions call ColumnOf to name the cell being read.
    if (rowInGrid) ++_currentColumns[static_cast<std::size_t>(lineIndex)];
    return *this;
}

int TableSerializer::ColumnOf(int lineIndex) const {
    return lineIndex >= 0 && lineIndex < RowCount() ? _currentColumns[static_cast<std::size_t>(lineIndex)] : 0;
}

ITableSerializer& TableSerializer::SkipField(int lineIndex) {
    if (lineIndex >= 0 && lineIndex < RowCount()) ++_currentColumns[static_cast<std::size_t>(lineIndex)];
    return *this;
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::int32_t& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        // An empty cell means -1, which differs from a written 0. If the conversion throws, the
        // assignment is not reached and the target keeps its former value.
        value = text.empty() ? -1 : StringUtils::ToInt(text);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::uint32_t& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        // The unsigned counterpart of -1: an empty cell gives 4294967295.
        value = text.empty() ? std::numeric_limits<std::uint32_t>::max() : StringUtils::ToUInt(text);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, bool& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        if (!text.empty()) {
            value = StringUtils::ToBool(text);
            return;
        }
        // Unlike the number types, an empty flag is logged as an error before it becomes false.
        LogManager::LogError("table[", _fileName, "] id[", GetRowId(lineIndex), "] has invalid value in _fieldStrings[",
                             lineIndex, "][", ColumnOf(lineIndex), "] string:", text);
        value = false;
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::int64_t& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        // The 64-bit types take 0 for an empty cell, not the -1 of the 32-bit one.
        value = text.empty() ? 0 : StringUtils::ToLong(text);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::uint64_t& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        value = text.empty() ? 0 : StringUtils::ToULong(text);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, float& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        value = text.empty() ? 0.0f : StringUtils::ToFloat(text);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::string& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) { value.assign(text); });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::vector<std::string>& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        // Splitting empty text would give a list with one empty string, so the empty cell is
        // handled apart to give an empty list.
        if (text.empty())
            value.clear();
        else
            value = SplitCell(text);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::vector<std::int32_t>& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        if (text.empty())
            value.clear();
        else
            value = StringUtils::ToIntArray(text, StringUtils::VerticalLine);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, std::vector<float>& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece& invalidPiece) {
        // Values are appended one by one, so if a piece throws, the list keeps the pieces before
        // it.
        value.clear();
        if (text.empty()) return;
        for (const std::string& piece : SplitCell(text)) {
            if (piece.empty()) invalidPiece();
            value.push_back(StringUtils::ToFloat(piece));
        }
    });
}

// The count n also selects the message in Kinds, so it must be 2, 3 or 4. For "1|2|3" and n = 2
// nothing is written to out and the result is false.
bool TableSerializer::ParseFloats(int lineIndex, int column, std::string_view text, float* out, int n) {
    std::vector<std::string> pieces = SplitCell(text);
    if (static_cast<int>(pieces.size()) != n) {
        static constexpr const char* Kinds[] = {"", "", " is not a Vector2 in _fieldStrings[",
                                                " is not a Vector3 in _fieldStrings[", " is not a Vector4 in _fieldStrings["};
        LogManager::LogError("table[", _fileName, "] id[", GetRowId(lineIndex), Kinds[n], lineIndex, "][", column, "]");
        return false;
    }
    for (int i = 0; i < n; ++i) out[i] = StringUtils::ToFloat(pieces[static_cast<std::size_t>(i)]);
    return true;
}

ITableSerializer& TableSerializer::Parse(int lineIndex, engine::Vector2& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        float v[2] = {0, 0};
        // An empty cell is a zero vector without a log entry; a wrong number of components is
        // logged and gives zero as well.
        if (!text.empty() && !ParseFloats(lineIndex, ColumnOf(lineIndex), text, v, 2)) v[0] = v[1] = 0;
        value = engine::Vector2(v[0], v[1]);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, engine::Vector3& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        float v[3] = {0, 0, 0};
        if (!text.empty() && !ParseFloats(lineIndex, ColumnOf(lineIndex), text, v, 3)) v[0] = v[1] = v[2] = 0;
        value = engine::Vector3(v[0], v[1], v[2]);
    });
}

ITableSerializer& TableSerializer::Parse(int lineIndex, engine::Vector4& value) {
    return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
        float v[4] = {0, 0, 0, 0};
        if (!text.empty() && !ParseFloats(lineIndex, ColumnOf(lineIndex), text, v, 4)) v[0] = v[1] = v[2] = v[3] = 0;
        value = engine::Vector4(v[0], v[1], v[2], v[3]);
    });
}

// Reads the cell as three components from 0 to 255 and scales them: "255|128|0" gives about 1,
// 0.502 and 0. The inner Parse already moves the cursor by one column, so no further step is
// needed. Alpha is left as the caller set it.
ITableSerializer& TableSerializer::Parse(int lineIndex, engine::Color& value) {
    engine::Vector3 rgb;
    Parse(lineIndex, rgb);
    constexpr float scale = 1.0f / 255.0f;
    value.r = rgb.x * scale;
    value.g = rgb.y * scale;
    value.b = rgb.z * scale;
    return *this;
}
