/*
 * Packs kind, sub type and counter into one 64-bit value: each setter masks its field out and
 * shifts the new one in.
 */
#include "game/core/GUID.h"

#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"

const GUID GUID::s_Invalid{};

GUID::GUID(char16_t type, char16_t subType)
    : _value((static_cast<std::uint64_t>(type & 0xFF) << GuidTypeShift) |
             (static_cast<std::uint64_t>(subType & 0xFF) << GuidSubtypeShift)) {}

void GUID::SetType(char16_t type) {
    // Kind 2 set on 0x01030005 gives 0x02030005.
    _value = (_value & GuidClearTypeID) | (static_cast<std::uint64_t>(type & 0xFF) << GuidTypeShift);
}

void GUID::SetSubType(char16_t subtype) {
    _value = (_value & GuidClearSubtypeID) | (static_cast<std::uint64_t>(subtype & 0xFF) << GuidSubtypeShift);
}

void GUID::SetId(std::uint16_t id) { _value = (_value & GuidClearID) | id; }

std::int32_t GUID::GetHashCode() const {
    // The invalid value hashes to 0, as its equal halves cancel out.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(_value) ^ static_cast<std::uint32_t>(_value >> 32));
}

std::optional<GUID> GUID::StringToGUID(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return GUID(StringUtils::ToULong(text));
}
