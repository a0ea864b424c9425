/*
 * Cuts a dotted type name to its last part through StringUtils.
 */
#include "game/core/TypeUtils.h"

#include "game/core/StringUtils.h"

std::string TypeUtils::GetTypeNameWithoutNamespace(std::string_view fullName) {
    return StringUtils::GetLastSplitString(fullName, '.');
}
