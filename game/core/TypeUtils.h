#pragma once
// Enum and type helpers over the enum registry (game/core/EnumRegistry.h). Enums are walked in
// the order of their values read as unsigned 32 bits: 0, 1, ... upwards, then the negative
// values, so the invalid value -1 comes last.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/TypeName.h"
#include "game/core/EnumRegistry.h"

class TypeUtils {
public:
    // The framework's "none" value -1 of any enum, member or not.
    template <class T>
        requires std::is_enum_v<T>
    static constexpr T GetEnumInvalid() {
        return static_cast<T>(-1);
    }

    template <RegisteredEnum T>
    static bool IsEnumDefined(T value) {
        return EnumTableOf<T>().NameOf(value) != nullptr;
    }

    // Members sharing a value count separately.
    template <RegisteredEnum T>
    static int GetEnumCount() {
        return static_cast<int>(EnumTableOf<T>().Names().size());
    }

    template <RegisteredEnum T>
    static void ForeachEnum(const std::function<void(T)>& action) {
        if (!action) return;
        const auto& table = EnumTableOf<T>();
        for (std::size_t i : table.Listing()) action(table.Values()[i]);
    }

    template <RegisteredEnum T>
    static T GetEnumHead() {
        const auto& table = EnumTableOf<T>();
        return table.Listing().empty() ? GetEnumInvalid<T>() : table.Values()[table.Listing().front()];
    }

    template <RegisteredEnum T>
    static const std::map<std::string, T, std::less<>>& GetEnumSortedDictionary() {
        return EnumTableOf<T>().ByName();
    }

    // The part of a dotted full type name after its last "."; empty when it ends with ".".
    static std::string GetTypeNameWithoutNamespace(std::string_view fullName);
    template <class T>
    static std::string GetTypeNameWithoutNamespace() {
        return GetTypeNameWithoutNamespace(engine::FullTypeName<T>());
    }
};
