#pragma once
// The stored form of a scene's dressing: render settings and lightmaps, every placed object
// template with its pose and baked lighting, per-purpose object and point lists, and the
// buildings. Written by the scene authoring tools, so its keys are short letters; every config
// name that no typed config claims is read into one of these.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/RenderSettings.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "game/core/Serializable2DArray.h"
#include "game/core/SerializableDictionary.h"
#include "game/core/TransformHelper.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"

class RTextureLightmapLoader;
class PrefabPool;
struct DynamicSceneConfig;
struct BaiJianObject;

// A named point of a scene: position and Euler angles in degrees.
struct PointData {
    engine::Vector3 Position;
    engine::Vector3 Rotation;

    // Both vectors kept to two decimals; returns the rounded point.
    PointData ToLimitedPrecisionDecimal();

    // For the authoring tools: takes the object's world position and Euler angles, rounded (all
    // zero for no object); puts the point on an object as its local pose; and whether an
    // object's local pose is the point, within the smallest float step.
    PointData Set(engine::SceneObject* go);
    void Format(engine::SceneObject* go) const;
    bool Equals(engine::SceneObject* go) const;

    static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(PointData, Position), CONFIG_FIELD(PointData, Rotation)); }
};

class PointDataSerializable2DArray : public Serializable2DArray<PointData> {
public:
    PointDataSerializable2DArray() = default;
    PointDataSerializable2DArray Clone() const { return CloneAs<PointDataSerializable2DArray>(); }
    // Rounds every point in place (the storage is shared with clones).
    PointDataSerializable2DArray& ToLimitedPrecisionDecimal();
};

// One placed object: its authored hierarchy path, its template and its local pose.
struct PrefabInstanceData {
    std::string A;
    std::string B;
    TransformHelper::TransformData C;

    PrefabInstanceData() = default;
    // For the authoring tools: the record of a placed object from its local pose.
    PrefabInstanceData(engine::SceneObject* go, std::string instanceHierarchyPath, std::string prefabResourcePath);

    static auto JsonFields() {
        return std::make_tuple(CONFIG_FIELD(PrefabInstanceData, A), CONFIG_FIELD(PrefabInstanceData, B),
                               CONFIG_FIELD(PrefabInstanceData, C));
    }
};

// Baked lighting of one rendering child: its child-index path ("0_2_1"), lightmap index and
// lightmap scale and offset.
struct PrefabBakedLightmapData {
    std::string A;
    int B = 0;
    engine::Vector4 C;

    // For the authoring tools.
    PrefabBakedLightmapData& Set(std::string internalPath, int lightmapIndex, engine::Vector4 lightmapScaleOffset) {
        A = std::move(internalPath);
        B = lightmapIndex;
        C = lightmapScaleOffset;
        return *this;
    }

    static auto JsonFields() {
        return std::make_tuple(CONFIG_FIELD(PrefabBakedLightmapData, A), CONFIG_FIELD(PrefabBakedLightmapData, B),
                               CONFIG_FIELD(PrefabBakedLightmapData, C));
    }
};

struct PrefabLightmapData {
    std::vector<PrefabBakedLightmapData> A;

    // Puts the baked lighting on the renderers of a new copy; a bad entry is logged and skipped.
    void SetLightmapData(engine::SceneObject* copy) const;

    static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(PrefabLightmapData, A)); }
};

class PrefabInstanceDataSerializableDictionary : public SerializableDictionary<int, PrefabInstanceData> {
public:
    PrefabInstanceDataSerializableDictionary() = default;
};

class PrefabLightmapDataSerializableDictionary : public SerializableDictionary<std::string, PrefabLightmapData> {
public:
    PrefabLightmapDataSerializableDictionary() = default;
};

struct SceneSetting {
    struct RenderSetting {
        engine::Color A{1, 1, 1, 1};  // ambient light
        float B = 0;                  // flare fade speed
        float C = 0;                  // flare strength
        bool D = false;               // fog on
        engine::Color E{1, 1, 1, 1};  // fog colour
        float F = 0;                  // fog density
        float G = 0;                  // fog end distance
        int H = 1;                    // fog mode: 1 linear, 2 exponential, 3 exponential squared
        float I = 0;                  // fog start distance
        float J = 0;                  // halo strength

        void Load() const;
        void Clear() { *this = RenderSetting{}; }

        static auto JsonFields() {
            using C_ = RenderSetting;
            return std::make_tuple(CONFIG_FIELD(C_, A), CONFIG_FIELD(C_, B), CONFIG_FIELD(C_, C), CONFIG_FIELD(C_, D),
                                   CONFIG_FIELD(C_, E), CONFIG_FIELD(C_, F), CONFIG_FIELD(C_, G), CONFIG_FIELD(C_, H),
                                   CONFIG_FIELD(C_, I), CONFIG_FIELD(C_, J));
        }
    };

    struct LightmapSetting {
        // One lightmap slot: the light-colour and direction textures' resource paths.
        struct LightmapData {
            std::string A;
            std::string B;
            // Run-time only: the platform record and the texture loaders held for the run.
            std::shared_ptr<engine::LightmapData> LoadedLightmapData;
            std::shared_ptr<RTextureLightmapLoader> _lightmapLightTextureLoader;
            std::shared_ptr<RTextureLightmapLoader> _lightmapDirTextureLoader;

            engine::Routine LoadAsync();
            void Clear();

            static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(LightmapData, A), CONFIG_FIELD(LightmapData, B)); }
        };

        std::vector<LightmapData> A;
        int B = 0;  // 0 non-directional, 1 combined directional

        engine::Routine LoadAsync();
        void Clear();

        static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(LightmapSetting, A), CONFIG_FIELD(LightmapSetting, B)); }
    };

    RenderSetting A;
    LightmapSetting B;

    engine::Routine LoadAsync();
    void Clear();

    static auto JsonFields() { return std::make_tuple(CONFIG_FIELD(SceneSetting, A), CONFIG_FIELD(SceneSetting, B)); }
};

// The objects and points of one purpose: row = kind, elements = instance ids or points.
struct SceneSubConfig {
    enum class SceneConfigType { Public = 0, Login = 1, Hall = 2, BattleAttacker = 3, BattleDefender = 4, JiaoFei = 5 };
    enum class PublicPrefabType { All = 0, Terrain = 1, Camera = 2 };
    static constexpr int SceneConfigTypeCount = 6;

    IntSerializable2DArray Instances;
    PointDataSerializable2DArray Points;

    static auto JsonFields() {
        return std::make_tuple(CONFIG_FIELD(SceneSubConfig, Instances), CONFIG_FIELD(SceneSubConfig, Points));
    }
};

// One building of the older battle scenes.
struct CombatJianZu {
    int Index = 0;
    int NormalInstanceId = 0;
    int DeadInstanceId = 0;
    int Hp = 0;

    CombatJianZu Clone() const { return *this; }

    static auto JsonFields() {
        return std::make_tuple(CONFIG_FIELD(CombatJianZu, Index), CONFIG_FIELD(CombatJianZu, NormalInstanceId),
                               CONFIG_FIELD(CombatJianZu, DeadInstanceId), CONFIG_FIELD(CombatJianZu, Hp));
    }
};

class SceneConfig : public JsonData {
public:
    SceneSetting A;
    PrefabInstanceDataSerializableDictionary B;
    PrefabLightmapDataSerializableDictionary C;
    SceneSubConfig D;  // Public
    SceneSubConfig E;  // Login
    SceneSubConfig F;  // Hall
    SceneSubConfig G;  // BattleAttacker
    SceneSubConfig H;  // BattleDefender
    SceneSubConfig I;  // JiaoFei
    std::vector<CombatJianZu> J;

    // D to I by purpose; null for another value.
    SceneSubConfig* GetSceneSubConfig(SceneSubConfig::SceneConfigType type);
    int GetPrefabInstanceCount(SceneSubConfig::SceneConfigType type, int prefabType);
    int GetPrefabInstanceId(SceneSubConfig::SceneConfigType type, int prefabType, int index);
    PrefabInstanceData* GetPrefabInstanceData(SceneSubConfig::SceneConfigType type, int prefabType, int index);
    engine::Routine LoadSceneSettingAsync();
    // Builds the dressing's tables: a scene-preloaded pool per placed object (waiting for each
    // template), the per-purpose points, the buildings. Defined with the scene dressing.
    engine::Routine LoadConfigAsync(engine::Transform* parent, std::map<int, std::pair<std::shared_ptr<PrefabPool>, TransformHelper::TransformData>>* dict,
                                    std::vector<DynamicSceneConfig>* sceneConfigs, std::map<int, BaiJianObject>* jianZhus);
    // Why the stored lists do not fit together; empty when they do.
    std::string Malformation() const;

    static auto JsonFields() {
        using C_ = SceneConfig;
        return std::make_tuple(CONFIG_FIELD(C_, A), CONFIG_FIELD(C_, B), CONFIG_FIELD(C_, C), CONFIG_FIELD(C_, D),
                               CONFIG_FIELD(C_, E), CONFIG_FIELD(C_, F), CONFIG_FIELD(C_, G), CONFIG_FIELD(C_, H),
                               CONFIG_FIELD(C_, I), CONFIG_FIELD(C_, J));
    }
};
