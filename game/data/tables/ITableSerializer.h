#pragma once
// What a table row reads its cells through: one Parse per field, in column order, each taking
// the next cell of the row. A bad or missing cell gives the type's defined value; the reader
// logs the problem and never throws to the row.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "game/core/EnumRegistry.h"
#include "game/core/StringUtils.h"

class ITableSerializer {
public:
    virtual ~ITableSerializer() = default;

    virtual ITableSerializer& Parse(int lineIndex, std::int32_t& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, std::uint32_t& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, bool& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, std::int64_t& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, std::uint64_t& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, float& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, std::string& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, std::vector<std::string>& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, std::vector<std::int32_t>& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, std::vector<float>& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, engine::Vector2& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, engine::Vector3& value) = 0;
    virtual ITableSerializer& Parse(int lineIndex, engine::Vector4& value) = 0;
    // r, g and b from a 0..255 triple; the alpha is left as it is.
    virtual ITableSerializer& Parse(int lineIndex, engine::Color& value) = 0;
    virtual ITableSerializer& SkipField(int lineIndex) = 0;

    // An enum cell holds a member's name; an empty cell or an unknown name gives the default.
    template <RegisteredEnum E>
    ITableSerializer& Parse(int lineIndex, E& value, E defualtEnumValue) {
        value = defualtEnumValue;
        return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece&) {
            if (!text.empty()) value = StringUtils::ToEnum<E>(text, defualtEnumValue);
        });
    }

    // "|"-separated member names; an empty piece stays the default and is logged.
    template <RegisteredEnum E>
    ITableSerializer& Parse(int lineIndex, std::vector<E>& value, E defualtEnumValue) {
        return ReadCell(lineIndex, [&](std::string_view text, const InvalidPiece& invalidPiece) {
            if (text.empty()) {
                value.clear();
                return;
            }
            std::vector<std::string> pieces = SplitCell(text);
            value.assign(pieces.size(), defualtEnumValue);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (pieces[i].empty())
                    invalidPiece();
                else
                    value[i] = StringUtils::ToEnum<E>(pieces[i], defualtEnumValue);
            }
        });
    }

    // A cell split at every "|", empty pieces kept.
    static std::vector<std::string> SplitCell(std::string_view text);

protected:
    // Logs the invalid-piece error of the cell being converted.
    using InvalidPiece = std::function<void()>;
    using CellConversion = std::function<void(std::string_view text, const InvalidPiece& invalidPiece)>;
    // Hands the next cell of the row (empty when missing) to the conversion and advances the
    // row's cursor, also when the conversion throws.
    virtual ITableSerializer& ReadCell(int lineIndex, const CellConversion& convert) = 0;
};
