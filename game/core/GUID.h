#pragma once
// Ids of the objects that registries tick: a 64-bit value with the object kind in bits 24-31,
// a sub type in bits 16-23 and a per-kind counter in bits 0-15; bits 32-63 stay 0. The
// invalid id has all 64 bits set. Ids travel as plain std::uint64_t; GUID wraps one for the
// operations below.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/EnumRegistry.h"

enum class ObjectType : std::int32_t {
    Matter = 0,
    Actor = 1,
    MovieBehaviour = 2,
    TankObject = 3,
    TaskQueue = 4,
    JiaoFeiStage = 5,
    YouTianBox = 6,
    Observer = 7,
    CountDown = 8,
    GroupId = 9,
};
GAME_ENUM(ObjectType, Matter, Actor, MovieBehaviour, TankObject, TaskQueue, JiaoFeiStage, YouTianBox, Observer, CountDown,
          GroupId)

class GUID final {
public:
    static constexpr std::uint64_t GuidInvalidValue = 18446744073709551615ULL;
    static constexpr std::uint64_t GuidTypeID = 4278190080ULL;
    static constexpr std::uint64_t GuidClearTypeID = 16777215ULL;
    static constexpr int GuidTypeShift = 24;
    static constexpr std::uint64_t GuidSubtypeID = 16711680ULL;
    static constexpr std::uint64_t GuidClearSubtypeID = 4278255615ULL;
    static constexpr int GuidSubtypeShift = 16;
    static constexpr std::uint64_t GuidValueID = 65535ULL;
    static constexpr std::uint64_t GuidClearID = 4294901760ULL;

    static const GUID s_Invalid;

    GUID() = default;
    explicit GUID(std::uint64_t value) : _value(value) {}
    // Kind and sub type are character codes; only their low 8 bits are kept. Counter 0.
    GUID(char16_t type, char16_t subType);

    static void CleanUp(std::uint64_t& value) { value = GuidInvalidValue; }
    static bool IsValid(std::uint64_t value) { return value != GuidInvalidValue; }

    void SetValue(std::uint64_t value) { _value = value; }
    std::uint64_t GetValue() const { return _value; }
    // Each setter keeps the other two parts and clears bits 32-63.
    void SetType(char16_t type);
    char16_t GetType() const { return static_cast<char16_t>((_value & GuidTypeID) >> GuidTypeShift); }
    void SetSubType(char16_t subtype);
    char16_t GetSubType() const { return static_cast<char16_t>((_value & GuidSubtypeID) >> GuidSubtypeShift); }
    void SetId(std::uint16_t id);
    std::uint16_t GetId() const { return static_cast<std::uint16_t>(_value & GuidValueID); }

    bool operator==(const GUID& other) const = default;
    // The low 32 bits of the value XOR its high 32 bits.
    std::int32_t GetHashCode() const;
    std::string ToString() const { return std::to_string(_value); }

    // No GUID for empty text; text that is not all decimal digits gives the invalid value.
    static std::optional<GUID> StringToGUID(std::string_view text);

private:
    std::uint64_t _value = GuidInvalidValue;
};
