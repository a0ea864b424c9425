#pragma once
// The actor registry: it owns every actor controller, gives each an id of kind Actor, ticks
// them once a frame and destroys them. Its models live under its own root "ActorObjectRoot".
// The factories file a controller among the pending ones and load nothing: the caller starts
// the controller's InstantiateAsync with the pool manager and priority of its choice.
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"
#include "game/core/ObjectManager.h"
#include "game/core/TransformHelper.h"
#include "game/presentation/actors/ActorController.h"
#include "game/presentation/actors/IActorController.h"
#include "game/presentation/actors/SceneTankActorController.h"
#include "game/presentation/actors/UI2DActorController.h"
#include "game/presentation/actors/UI3DActorController.h"
#include "game/presentation/actors/UI3DTankActorController.h"

class ActorObjectManager : public ObjectManager<IActorController> {
public:
    static constexpr const char* ActorObjectRootName = "ActorObjectRoot";

    // The actor root is the root's child of that name, made when there is none.
    explicit ActorObjectManager(engine::Transform* root);

    engine::Transform* RootTransform() const { return _rootTransform.Get(); }

    // A model id alone names no template: such an actor's instantiation finds no pool.
    std::shared_ptr<IActorController> CreateActor(int modelId, engine::Vector3 bornPosition, engine::Quaternion bornRotation,
                                                  engine::Vector3 bornScale);
    std::shared_ptr<IActorController> CreateActor(const std::string& resourcePath, engine::Vector3 bornPosition,
                                                  engine::Quaternion bornRotation, engine::Vector3 bornScale);
    std::shared_ptr<IActorController> CreateActor(std::shared_ptr<PrefabPool> prefabPool, engine::Vector3 bornPosition,
                                                  engine::Quaternion bornRotation, engine::Vector3 bornScale);
    // A model shown through the camera with the stand pose.
    std::shared_ptr<UI3DActorController> CreateUI3DActor(int modelId, engine::Camera* camera,
                                                         const TransformHelper::TransformData& transformData);
    std::shared_ptr<UI3DActorController> CreateUI3DActor(const std::string& resourcePath, engine::Camera* camera,
                                                         const TransformHelper::TransformData& transformData);
    // A shell fired by the scene tank of that id (filed with it while it is registered).
    std::shared_ptr<IActorController> CreateBulletActor(int modelId, engine::Vector3 bornPosition, engine::Quaternion bornRotation,
                                                        engine::Vector3 bornScale, std::uint64_t sceneTankActorGuid);
    std::shared_ptr<UI2DActorController> CreateUI2DActor(int modelId, engine::SceneObject* uiStand, engine::Vector3 bornPosition,
                                                         engine::Vector3 bornEulerAngles);
    std::shared_ptr<UI2DActorController> CreateUI2DActor(const std::string& resourcePath, engine::SceneObject* uiStand,
                                                         engine::Vector3 bornPosition, engine::Vector3 bornEulerAngles);
    // With isUseTuZhuang and no data the default scheme is looked up, which logs that none fits.
    std::shared_ptr<UI2DTankActorController> CreateUI2DTankActor(int modelId, engine::SceneObject* uiStand, bool isUseTuZhuang,
                                                                 std::optional<TankActorTuZhuangData> tuZhuangData,
                                                                 bool isShowFlowLight);
    std::shared_ptr<UI3DTankActorController> CreateUI3DTankActor(int modelId, engine::Camera* camera,
                                                                 const TransformHelper::TransformData& transformData,
                                                                 bool isUseTuZhuang, std::optional<TankActorTuZhuangData> tuZhuangData,
                                                                 bool isShowFlowLight);
    // The demo's forms from a template path: no table maps model ids to templates.
    std::shared_ptr<IActorController> CreateBulletActor(const std::string& resourcePath, engine::Vector3 bornPosition,
                                                        engine::Quaternion bornRotation, engine::Vector3 bornScale,
                                                        std::uint64_t sceneTankActorGuid);
    std::shared_ptr<SceneTankActorController> CreateSceneTankActor(const std::string& resourcePath, engine::Vector3 bornPosition,
                                                                   engine::Quaternion bornRotation, engine::Vector3 bornScale);
    std::shared_ptr<UI3DTankActorController> CreateUI3DTankActor(const std::string& resourcePath, engine::Camera* camera,
                                                                 const TransformHelper::TransformData& transformData);
    std::shared_ptr<UI2DTankActorController> CreateUI2DTankActor(const std::string& resourcePath, engine::SceneObject* uiStand);

    // No paint scheme is matched to scenes: always none, with its error line.
    static std::optional<TankActorTuZhuangData> GetDefaultTuZhuangData();

private:
    // A new id, the controller made with it and its record, and filed among the pending ones.
    template <class Controller, class Record, class... Extra>
    std::shared_ptr<Controller> Register(std::unique_ptr<Record> record, Extra&&... extra) {
        auto controller = std::make_shared<Controller>(NewGuid(), std::move(record), std::forward<Extra>(extra)...);
        Add(controller);
        return controller;
    }
    std::uint64_t NewGuid() const;

    engine::Ref<engine::Transform> _rootTransform;
};
