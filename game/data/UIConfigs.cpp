/*
 * Turns the config texts of UI screens and dynamic effects into enum values, and keeps the rows in
 * dictionaries keyed by enum member name. Find, Add and Remove by enum all pass through KeyOf, so
 * they agree on the key of a given value. Lookups go by the dictionary key, not by the name text
 * inside the row, so the two have to match; Check logs the rows where they differ.
 */
#include "game/data/UIConfigs.h"

#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

// The member name when the value has one, else its number as text: a value of -1 that no member
// carries gives "-1".
template <class E>
std::string KeyOf(E name) {
    const std::string* member = EnumTableOf<E>().NameOf(name);
    return member ? *member : std::to_string(static_cast<std::int32_t>(name));
}

}  // namespace

UIDefine::Name UIConfig::UIData::Id() const { return StringUtils::ToEnum(UIName, static_cast<UIDefine::Name>(-1)); }

UIDefine::OpenType UIConfig::UIData::Type() const {
    return StringUtils::ToEnum(OpenOptionString, static_cast<UIDefine::OpenType>(-1));
}

// Inside the class the method's name hides the enum, so the enum needs the leading "::" in the
// body.
SortingLayerType UIConfig::UIData::SortingLayerType() const {
    return StringUtils::ToEnum(SortingLayerTypeString, static_cast<::SortingLayerType>(-1));
}

UIConfig::CameraFieldOfView UIConfig::UIData::UI3DCameraFieldOfView() const {
    return StringUtils::ToEnum(UI3DCameraFieldOfViewString, CameraFieldOfView::WideAngle);
}

UIConfig::CacheType UIConfig::UIData::GetCacheType() const { return StringUtils::ToEnum(CacheTypeString, CacheType::Cache0); }

UIConfig::UIData* UIConfig::Find(UIDefine::Name name) {
    std::string key = KeyOf(name);
    auto it = _values.find(key);
    if (it == _values.end()) {
        LogManager::LogError("找不到配置", key);
        return nullptr;
    }
    // Points at the stored row, not a copy, so a change to ExtraCacheTime is seen by the next
    // Find.
    return &it->second;
}

// The key comes from the parsed Id, not straight from UIName. A row already under that key is
// overwritten.
void UIConfig::Add(const UIData& row) { _values[KeyOf(row.Id())] = row; }

void UIConfig::Remove(UIDefine::Name name) { _values.erase(KeyOf(name)); }

// Takes the key as it stands, so it also reaches a row whose key is no member name.
void UIConfig::Remove(const std::string& key) { _values.erase(key); }

void UIConfig::Foreach(const std::function<bool(const std::string& key, UIData& row)>& visitor) {
    for (auto& [key, row] : _values)
        if (!visitor(key, row)) return;
}

void UIConfig::Check() const {
    // Rows are held by value, so a row is never missing; an empty key is the one fault left.
    for (const auto& [key, row] : _values) {
        // The empty key is tested first, so a row gives at most one log line. A row named "B"
        // under key "A" takes the second branch.
        if (key.empty()) LogManager::LogError("Null == Key : ", row.UIName);
        else if (key != row.UIName) LogManager::LogError("Key != Value : ", key, ", ", row.UIName);
    }
}

UIDynamicEffectControllerType UIDynamicEffectControllerData::ControllerType() const {
    return StringUtils::ToEnum(_controllerTypeString, static_cast<UIDynamicEffectControllerType>(-1));
}

UIDynamicEffectName UIDynamicEffectData::Id() const {
    return StringUtils::ToEnum(UIDynamicEffectNameString, static_cast<UIDynamicEffectName>(-1));
}

// A text that names no member falls back to the Default layer here, not to -1 as in UIData.
SortingLayerType UIDynamicEffectData::SortingLayerType() const {
    return StringUtils::ToEnum(SortingLayerTypeString, ::SortingLayerType::Default);
}

UIDynamicEffectData* UIDynamicEffectConfig::Find(UIDynamicEffectName name) {
    std::string key = KeyOf(name);
    auto it = _values.find(key);
    if (it == _values.end()) {
        LogManager::LogError("找不到配置", key);
        return nullptr;
    }
    return &it->second;
}

// A row left at its default name text "-1" has Id -1, and is stored under "-1" when no member has
// that value.
void UIDynamicEffectConfig::Add(const UIDynamicEffectData& row) { _values[KeyOf(row.Id())] = row; }

void UIDynamicEffectConfig::Remove(UIDynamicEffectName name) { _values.erase(KeyOf(name)); }

void UIDynamicEffectConfig::Remove(const std::string& key) { _values.erase(key); }

void UIDynamicEffectConfig::Foreach(const std::function<bool(const std::string& key, UIDynamicEffectData& row)>& visitor) {
    for (auto& [key, row] : _values)
        if (!visitor(key, row)) return;
}

void UIDynamicEffectConfig::Check() const {
    // Rows are held by value, so a row is never missing; an empty key is the one fault left.
    for (const auto& [key, row] : _values) {
        if (key.empty()) LogManager::LogError("Null == Key : ", row.UIDynamicEffectNameString);
        else if (key != row.UIDynamicEffectNameString) LogManager::LogError("Key != Value : ", key, ", ", row.UIDynamicEffectNameString);
    }
}
