/*
 * Keeps one effect's description, whose enum fields exist twice: as the text read from a table row
 * or template, and as a cached value. MapData fills the texts, the getters bring the cache up to
 * date through Parse, and the setters write both sides together. The text is what counts, so code
 * that writes it directly needs no further step before the next getter call.
 */
#include "game/presentation/EffectDatabase.h"

#include "game/core/PathUtils.h"
#include "game/core/StringUtils.h"
#include "game/data/tables/ITableSerializer.h"

namespace {

// The member name of a value, or its number for a value without one ("-1" for the invalid one).
template <RegisteredEnum E>
std::string NameOf(E value) {
    if (const std::string* name = EnumTableOf<E>().NameOf(value)) return *name;
    return std::to_string(static_cast<std::int32_t>(value));
}

// Comparing names instead of keeping a changed flag also catches a text written from outside. A
// cache of -1 with the text "-1" already matches, so an unset field is not parsed.
template <RegisteredEnum E>
E Parse(E& cached, const std::string& name, E defaultValue) {
    if (NameOf(cached) == name) return cached;
    cached = StringUtils::ToEnum<E>(name, defaultValue);
    return cached;
}

}  // namespace

bool EffectDatabase::IsUIEffect() const { return PathUtils::IsUIPrefabPath(EffectResourcePath); }

// Folders are cut first, so a dot in a folder name cannot shorten the result: "a.b/Fire.prefab"
// becomes "Fire.prefab", then "Fire".
std::string EffectDatabase::EffectName() const {
    std::string name = EffectResourcePath;
    if (std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

::EffectType EffectDatabase::EffectType() {
    return Parse(_effectType, _effectTypeString, static_cast<::EffectType>(-1));
}

void EffectDatabase::SetEffectType(::EffectType value) {
    _effectType = value;
    _effectTypeString = NameOf(value);
}

::BodyPoint EffectDatabase::BodyPoint() { return Parse(_bodyPoint, _bodyPointString, static_cast<::BodyPoint>(-1)); }

SortingLayerType EffectDatabase::UISortingLayerType() {
    return Parse(_sortingLayerType, _sortingLayerTypeString, SortingLayerType::Default);
}

void EffectDatabase::SetUISortingLayerType(SortingLayerType value) {
    _sortingLayerType = value;
    _sortingLayerTypeString = NameOf(value);
}

// The order of the calls is the order of the columns. The sorting layer, rotation and scale are
// not read here and keep the values they had.
void EffectDatabase::MapData(ITableSerializer& serializer, int lineIndex) {
    serializer.Parse(lineIndex, EffectResourcePath)
        .Parse(lineIndex, _effectTypeString)
        .Parse(lineIndex, _bodyPointString)
        .Parse(lineIndex, DelayTime)
        .Parse(lineIndex, DurationTime)
        .Parse(lineIndex, PositionOffset.x)
        .Parse(lineIndex, PositionOffset.y)
        .Parse(lineIndex, PositionOffset.z)
        .Parse(lineIndex, _isFadeOut)
        .Parse(lineIndex, CameraShakeResourcePath)
        .Parse(lineIndex, CameraShakeTime);
}

void EffectDatabase::Clear() {
    EffectResourcePath.clear();
    _effectTypeString = NameOf(static_cast<::EffectType>(-1));
    _bodyPointString = NameOf(static_cast<::BodyPoint>(-1));
    DelayTime = DurationTime = 0;
    PositionOffset = RotationEulerAngle = engine::Vector3::zero();
    EffectScale = engine::Vector3::one();
    _isFadeOut = 0;
    _bodyPoint = static_cast<::BodyPoint>(-1);
    CameraShakeResourcePath.clear();
    CameraShakeTime = 0;
}
