#pragma once
// The stored form of the two UI configs: "UIConfig", one row per screen, and
// "UIDynamicEffectConfig", one row per UI dynamic effect. Both are ordered dictionaries by key
// text, stored as the parallel lists "_keys" and "_values". The screen and effect code reads
// the rows; the enum texts stay texts and are parsed on every read, never cached.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "game/core/SerializableDictionary.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"
#include "game/ui/SortingLayerType.h"
#include "game/ui/UIDefine.h"
#include "game/ui/effects/UIDynamicEffectName.h"

class UIConfig : public JsonData {
public:
    // The value is the number of seconds a closed view stays cached.
    enum class CacheType : std::int32_t { Cache0 = 0, Cache1 = 1, Cache30 = 30, Cache999 = 999 };
    // The value is the vertical field of view of the screen's 3D-actor camera, in degrees.
    enum class CameraFieldOfView : std::int32_t { TelePhoto = 10, WideAngle = 45 };

    // One screen's row. The object is shared by every view of the screen for the run:
    // ExtraCacheTime grows by ExtraCacheTimePerOpen at each show and is zeroed when the view goes.
    struct UIData {
        // Seconds each show adds to ExtraCacheTime.
        static constexpr std::int64_t ExtraCacheTimePerOpen = 30;

        // Parsed from the texts; a text that names no member gives the default (-1 for the
        // first three, WideAngle and Cache0 for the last two).
        UIDefine::Name Id() const;
        UIDefine::OpenType Type() const;
        ::SortingLayerType SortingLayerType() const;
        CameraFieldOfView UI3DCameraFieldOfView() const;
        CacheType GetCacheType() const;

        std::string UIName;
        float AutoHideTime = 0;
        std::string OpenOptionString;
        std::string PrefabPath;
        bool IsSortingLayerTypeCustom = false;
        std::string SortingLayerTypeString;
        std::string UI3DCameraFieldOfViewString;
        std::string CacheTypeString;
        std::int64_t ExtraCacheTime = 0;
        bool IsRecyleImmediatelyOnChangeScene = false;

        static auto JsonFields() {
            using C = UIData;
            return std::make_tuple(CONFIG_FIELD(C, UIName), CONFIG_FIELD(C, AutoHideTime),
                                   CONFIG_FIELD(C, OpenOptionString), CONFIG_FIELD(C, PrefabPath),
                                   CONFIG_FIELD(C, IsSortingLayerTypeCustom), CONFIG_FIELD(C, SortingLayerTypeString),
                                   CONFIG_FIELD(C, UI3DCameraFieldOfViewString), CONFIG_FIELD(C, CacheTypeString),
                                   CONFIG_FIELD(C, ExtraCacheTime), CONFIG_FIELD(C, IsRecyleImmediatelyOnChangeScene));
        }
    };

    class UIDataSerializableDictionary : public QuickSerializableSortedDictionary<std::string, UIData> {
    public:
        UIDataSerializableDictionary() = default;
    };

    UIDataSerializableDictionary _values;

    // The row under the screen's member name; null (and "找不到配置" + name logged) when absent.
    UIData* Find(UIDefine::Name name);
    // Under the member name of the row's Id.
    void Add(const UIData& row);
    void Remove(UIDefine::Name name);
    void Remove(const std::string& key);
    int Count() const { return static_cast<int>(_values.size()); }
    // In key order until the visitor answers false.
    void Foreach(const std::function<bool(const std::string& key, UIData& row)>& visitor);
    // Logs every empty key and every key that is not its row's UIName; goes on past each.
    void Check() const;

    static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(UIConfig, _values)); }
};
GAME_ENUM(UIConfig::CacheType, Cache0, Cache1, Cache30, Cache999)
GAME_ENUM(UIConfig::CameraFieldOfView, TelePhoto, WideAngle)

// The controller part of an effect row.
struct UIDynamicEffectControllerData {
    // Not an aggregate: g++ 12 misreads the text defaults under aggregate initialisation.
    UIDynamicEffectControllerData() {}

    std::string _controllerTypeString = "-1";
    float LogicTime = 0;
    float DelayTime = 0;
    int SameTimeShowMaxCount = -1;

    // Parsed from the text; -1 when it names no member.
    UIDynamicEffectControllerType ControllerType() const;

    static auto JsonFields() {
        using C = UIDynamicEffectControllerData;
        return std::make_tuple(CONFIG_FIELD(C, _controllerTypeString), CONFIG_FIELD(C, LogicTime),
                               CONFIG_FIELD(C, DelayTime), CONFIG_FIELD(C, SameTimeShowMaxCount));
    }
};

// One effect's row.
struct UIDynamicEffectData {
    UIDynamicEffectData() {}

    std::string UIDynamicEffectNameString = "-1";
    UIDynamicEffectControllerData ControllerData;
    std::string SortingLayerTypeString = "Default";
    std::string PrefabPath;
    bool IsPool = false;
    // Not read: the limit in force is the controller part's.
    int SameTimeShowMaxCount = 0;

    // Parsed from the texts: -1 and Default when they name no member.
    UIDynamicEffectName Id() const;
    ::SortingLayerType SortingLayerType() const;

    static auto JsonFields() {
        using C = UIDynamicEffectData;
        return std::make_tuple(CONFIG_FIELD(C, UIDynamicEffectNameString), CONFIG_FIELD(C, ControllerData),
                               CONFIG_FIELD(C, SortingLayerTypeString), CONFIG_FIELD(C, PrefabPath),
                               CONFIG_FIELD(C, IsPool), CONFIG_FIELD(C, SameTimeShowMaxCount));
    }
};

class UIDynamicEffectDataSerializableDictionary
    : public QuickSerializableSortedDictionary<std::string, UIDynamicEffectData> {
public:
    UIDynamicEffectDataSerializableDictionary() = default;
};

class UIDynamicEffectConfig : public JsonData {
public:
    UIDynamicEffectDataSerializableDictionary _values;

    // The row under the effect's member name; null (and "找不到配置" + name logged) when absent.
    UIDynamicEffectData* Find(UIDynamicEffectName name);
    // Under the member name of the row's Id.
    void Add(const UIDynamicEffectData& row);
    void Remove(UIDynamicEffectName name);
    void Remove(const std::string& key);
    int Count() const { return static_cast<int>(_values.size()); }
    // In key order until the visitor answers false.
    void Foreach(const std::function<bool(const std::string& key, UIDynamicEffectData& row)>& visitor);
    // Logs every empty key and every key that is not its row's name text.
    void Check() const;

    static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(UIDynamicEffectConfig, _values)); }
};
