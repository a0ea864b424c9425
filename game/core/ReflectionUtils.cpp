/*
 * Keeps the registry of self-described types and uses it to create objects and call static
 * functions at run time. Registration fills the type map, lookups hand out pointers into it, and
 * creation picks a constructor by the exact types of its arguments. A second map holds attribute
 * lists already gathered for a type.
 */
#include "game/core/ReflectionUtils.h"

// Built on first use, so registrations that run during static initialisation find it ready. Map
// nodes don't move, so pointers from Find survive later registrations.
std::map<std::type_index, TypeInfo>& ReflectionUtils::Types() {
    static std::map<std::type_index, TypeInfo> types;
    return types;
}

// Keyed by type, then attribute type. The second key tells the reader which list type to cast the
// untyped pointer back to.
PairKeyDictionary<std::type_index, std::type_index, std::shared_ptr<const void>>& ReflectionUtils::Cache() {
    static PairKeyDictionary<std::type_index, std::type_index, std::shared_ptr<const void>> cache;
    return cache;
}

void ReflectionUtils::ResetForTests() { Cache().clear(); }

const TypeInfo* ReflectionUtils::Find(std::type_index id) {
    auto it = Types().find(id);
    return it == Types().end() ? nullptr : &it->second;
}

const TypeInfo* ReflectionUtils::FindByName(std::string_view fullName) {
    for (const auto& [id, info] : Types())
        if (info.FullName == fullName) return &info;
    return nullptr;
}

namespace {

// Types must be identical, with no conversions: an int argument doesn't match a long parameter.
bool Matches(const TypeInfo::Constructor& c, const ReflectionArgs& args) {
    if (c.Parameters.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (std::type_index(args[i].type()) != c.Parameters[i]) return false;
    return true;
}

}  // namespace

std::shared_ptr<void> ReflectionUtils::New(const TypeInfo* type, const ReflectionArgs& args) {
    if (!type) {
        LogManager::LogException("Value cannot be null. (Parameter 'type')");
        return nullptr;
    }
    if (type->IsAbstract) {
        LogManager::LogException("Cannot create an abstract class '", type->FullName, "'.");
        return nullptr;
    }
    // The first match in registration order decides; if it throws, no other constructor is tried.
    for (const auto& c : type->Constructors) {
        if (!Matches(c, args)) continue;
        try {
            return c.Invoke(args);
        } catch (const std::exception& e) {
            LogManager::LogException(e);
            return nullptr;
        } catch (...) {
            LogManager::LogException("Exception has been thrown by the constructor of '", type->FullName, "'.");
            return nullptr;
        }
    }
    if (args.empty()) {
        LogManager::LogException("No parameterless constructor defined for type '", type->FullName, "'.");
    } else {
        LogManager::LogException("Constructor on type '", type->FullName, "' not found.");
    }
    return nullptr;
}

void ReflectionUtils::CallStaticFunction(const TypeInfo* type, std::string_view methodName, const ReflectionArgs& args) {
    if (!type) return;
    auto it = type->StaticFunctions.find(methodName);
    if (it == type->StaticFunctions.end()) {
        LogManager::LogError(type->FullName, "中找不到静态函数：", methodName);
        return;
    }
    it->second(args);
}
