#pragma once
// The stored form of the two UI configs: "UIConfig", one row per screen, and
// "UIDynamicEffectConfig", one row per UI dynamic effect. Both are ordered dictionaries by key
// text, stored as the parallel lists "_keys" and "_values". The screen and effect code reads
// the rows; the enum texts stay texts here and are parsed where they are used.
#include <cstdint>
#include <string>
#include <tuple>

#include "game/core/SerializableDictionary.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"

class UIConfig : public JsonData {
public:
    // One screen's row.
    struct UIData {
        // Seconds each show adds to ExtraCacheTime.
        static constexpr std::int64_t ExtraCacheTimePerOpen = 30;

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

    static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(UIConfig, _values)); }
};

// The controller part of an effect row.
struct UIDynamicEffectControllerData {
    std::string _controllerTypeString = "-1";
    float LogicTime = 0;
    float DelayTime = 0;
    int SameTimeShowMaxCount = -1;

    static auto JsonFields() {
        using C = UIDynamicEffectControllerData;
        return std::make_tuple(CONFIG_FIELD(C, _controllerTypeString), CONFIG_FIELD(C, LogicTime),
                               CONFIG_FIELD(C, DelayTime), CONFIG_FIELD(C, SameTimeShowMaxCount));
    }
};

// One effect's row.
struct UIDynamicEffectData {
    std::string UIDynamicEffectNameString = "-1";
    UIDynamicEffectControllerData ControllerData;
    std::string SortingLayerTypeString = "Default";
    std::string PrefabPath;
    bool IsPool = false;
    int SameTimeShowMaxCount = 0;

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

    static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(UIDynamicEffectConfig, _values)); }
};
