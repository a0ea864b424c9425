#pragma once
// Every scripted way of moving the scene camera: the camera motion states, a temporary auto
// camera loaded from a template, a camera animation loaded from a template, a move along a
// spline, a look-at lock, a timed shake, and the switches between the scene's opening camera
// and its terrain and tank child cameras. Starting one of the moves first stops the others.
// A template load that a newer start (or a stop) has superseded gives its copy back and does
// nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "game/assets/loaders/RInstancePrefabLoader.h"
#include "game/presentation/TransformShakeHelper.h"
#include "game/presentation/cameras/CameraMotionStates.h"
#include "game/presentation/components/SplineWalker.h"
#include "game/presentation/components/SprelleSpline.h"

class AutoCamera;

class CameraBehaviourHelper : public engine::Script, public ICameraMotionContext {
public:
    enum class MoveStateType { None = 0, BigEntrance = 1, Attacter = 2, BulletFly = 3, Defender = 4 };
    static constexpr const char* TerrainCameraName = "Terrain_Camera";
    static constexpr const char* TankCameraName = "Tank_Camera";
    static constexpr const char* KaiChangCameraName = "KaiChang_Camera";
    static constexpr const char* KaiChangStateName = "camera_kaichang";

    // The camera on the helper's own object (the context's SceneCamera() is the hub's).
    engine::Ref<engine::Camera> OwnSceneCamera;
    engine::Ref<engine::SceneObject> TerrainCamera;
    engine::Ref<engine::SceneObject> TankCamera;
    engine::Ref<engine::Animator> KaiChangCamera;

    // The motion-state context.
    engine::Camera* SceneCamera() override;
    TransformHelper::TransformData GetCameraDefaultData() override;
    float GetCameraDefaultFieldOfView() override;
    void StopCameraMotionState() override;

    void TickCameraMotionState();
    void ChangeCameraMotionState(MoveStateType stateType, std::shared_ptr<ICameraMotionStateEvent> changeEvent);
    AbsCameraMotionState* CurrentState() const { return _currentState; }
    void StopAllCamera();

    void NewAutoCamera(const std::string& selectedAutoCameraResourcePath, engine::Transform* target,
                       engine::Transform* lookAtTransform, bool isFollowTargetImmediately, float moveTimeInSeconds,
                       bool isMoveUniform, float followTimeInSeconds, bool isBackToOriginalPosition, float backTimeInSeconds,
                       bool isCloneCamera);
    void DeleteAutoCamera();
    static void DeleteAutoCamera(engine::Camera* camera);
    AutoCamera* CurrentAutoCamera() const;
    bool IsStartToBack() const { return _isStartToBack; }

    void PlayCameraAnimator(const std::string& cameraAnimatorResourcePath, float animatorTime);
    void StopPlayCameraAnimator();
    engine::Animator* CameraAnimator() const { return _cameraAnimator.Get(); }

    void CameraMove(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType, float moveSpeedParam,
                    SprelleInterpolation sprelleInterpolation, bool isRefreshToAimedTarget, engine::Vector3 aimedTargetPosition,
                    engine::Transform* aimedTargetTransform, engine::Vector3 offset, std::function<void()> endAction);
    void CameraStartMove(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType, float moveSpeedParam,
                         std::function<void()> endAction);
    // The end action runs after the move is torn down, so it may start the next move.
    void CameraEndMove(bool isDestroySpline, std::function<void()> endAction);
    void CameraStartToLookAt(engine::Transform* lookAtTarget);
    void CameraStopLookAt();

    // Stops a running shake first; a time of 0 or less only does that.
    void PlayCameraShake(const std::string& cameraShakeResourcePath, float shakeTime);
    // Only while a shake runs: stops it, removes the component, cancels the timed stop and lets
    // the template copy go.
    void StopPlayCameraShake();
    TransformShakeHelper* CameraShakeComponent() const { return _cameraShakeComponent.Get(); }

    void CloseKaiChangCamera();
    void SetKaiChangCamera();
    void KaiChangCameraPlay();
    void SetSingleCamcar();
    void SetDoubleCamcar();
    void SetSingleTerrainCamera();

    static void Fields(engine::FieldTable<CameraBehaviourHelper>& t) {
        t.Method("StopPlayCameraShake", &CameraBehaviourHelper::StopPlayCameraShake)
            .Method("StopPlayCameraAnimator", &CameraBehaviourHelper::StopPlayCameraAnimator);
    }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ReleaseShakeLoader();
    // False when the rig is not in the copy.
    bool OnAutoCameraLoaded(engine::SceneObject* instance, const std::string& path, engine::Transform* target,
                            engine::Transform* lookAtTransform, bool isFollowTargetImmediately, float moveTimeInSeconds,
                            bool isMoveUniform, float followTimeInSeconds, bool isCloneCamera);
    bool OnCameraAnimatorLoaded(engine::SceneObject* instance, float animatorTime);
    void CheckAutoCameraBack();
    void SetBattleCanvasWorldCamera(engine::Camera* camera);

    engine::Ref<AutoCamera> _autoCamera;
    std::shared_ptr<RInstancePrefabLoader> _autoCameraLoader;
    int _autoCameraLoad = 0;  // counts the starts: a completion of an older one does nothing
    bool _isStartToBack = false;
    bool _isBackToOriginalPosition = false;
    float _backTimeInSeconds = 0;
    float _autoCameraSeconds = 0;  // game time since the rig took the camera
    bool _isClonedCamera = false;

    engine::Ref<engine::Animator> _cameraAnimator;
    engine::Ref<engine::Transform> _originalParent;
    std::shared_ptr<RInstancePrefabLoader> _cameraAnimatorLoader;
    int _cameraAnimatorLoad = 0;

    engine::Ref<SplineWalker> _splineWalker;
    std::map<MoveStateType, std::unique_ptr<AbsCameraMotionState>> _motionStates;
    AbsCameraMotionState* _currentState = nullptr;

    engine::Ref<TransformShakeHelper> _cameraShakeComponent;
    std::shared_ptr<RInstancePrefabLoader> _cameraShakePrefabLoader;
};
ENGINE_COMPONENT(CameraBehaviourHelper);
