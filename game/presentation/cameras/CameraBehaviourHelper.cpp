/*
 * Runs the special moves of the scene camera: rigs and animations loaded from prefabs, spline
 * walks, motion states, shakes, and the switching between sub-cameras. Starting a rig, an
 * animation, a motion state or a CameraMove first stops the others; shakes and look-at are left
 * out of that. Rig and animation loads are numbered, and starting or stopping raises the number,
 * so a callback with an old number does nothing. A loader stays in its field while its copy is in
 * use, and the camera must leave that copy before the loader is given back.
 */
#include "game/presentation/cameras/CameraBehaviourHelper.h"

#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TransformHelper.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/AnimatorUtils.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/presentation/cameras/AutoCamera.h"
#include "game/presentation/cameras/CameraControllers.h"
#include "game/presentation/cameras/CameraPostEffects.h"
#include "game/ui/screens/UIModel.h"

namespace {

// Searches depth first, but at each level a direct child of that name wins over a deeper one. Null
// when no descendant matches.
engine::Transform* FindChild(engine::Transform* root, const char* name) {
    if (engine::Transform* direct = root->Find(name)) return direct;
    for (engine::Transform* child : root->Children())
        if (engine::Transform* found = FindChild(child, name)) return found;
    return nullptr;
}

// Gives the loader back and destroys its copy now: a released copy would otherwise wait for the
// loaders' collection pass, still stepping.
void ReleaseInstance(std::shared_ptr<RInstancePrefabLoader>& loader) {
    if (!loader) return;
    if (engine::SceneObject* copy = loader->InstanceAsset()) SceneObjectHelper::Destroy(copy);
    AbstractResourceLoader::Release(loader);
    // The caller's own field is cleared through the reference, so a second release does nothing.
    loader = nullptr;
}

}  // namespace

void CameraBehaviourHelper::Awake() {
    // The states are built once and reused; ChangeCameraMotionState only points at one of them, so
    // the map has to keep owning them.
    _motionStates[MoveStateType::BigEntrance] = std::make_unique<BigEntranceState>(*this);
    _motionStates[MoveStateType::Attacter] = std::make_unique<AttacterTeXieState>(*this);
    _motionStates[MoveStateType::BulletFly] = std::make_unique<BulletFlyState>(*this);
    _motionStates[MoveStateType::Defender] = std::make_unique<DefenderTeXieState>(*this);
    engine::Transform* self = GetTransform();
    if (engine::Transform* t = FindChild(self, TerrainCameraName)) TerrainCamera = t->GetSceneObject();
    if (engine::Transform* t = FindChild(self, TankCameraName)) TankCamera = t->GetSceneObject();
    if (engine::Transform* t = FindChild(self, KaiChangCameraName)) KaiChangCamera = t->GetSceneObject()->GetComponent<engine::Animator>();
    OwnSceneCamera = GetComponent<engine::Camera>();
    // Both sub-cameras get the device's screen rectangle and are then switched off until a layout
    // method turns them on.
    for (engine::SceneObject* child : {TerrainCamera.Get(), TankCamera.Get()}) {
        if (!child) continue;
        if (auto* camera = child->GetComponent<engine::Camera>())
            if (::ScreenDevice* screen = ManagerMediator::ScreenDevice()) camera->rect = screen->CameraRect;
        child->SetActive(false);
    }
    CloseKaiChangCamera();
}

// The manager's camera comes first because it may be a clone while a rig runs; this object's own
// camera is the fallback.
engine::Camera* CameraBehaviourHelper::SceneCamera() {
    if (engine::Camera* hub = ManagerMediator::SceneCamera()) return hub;
    return OwnSceneCamera.Get();
}

TransformHelper::TransformData CameraBehaviourHelper::GetCameraDefaultData() {
    if (::DynamicSceneManager* scenes = ManagerMediator::DynamicSceneManager()) return scenes->GetCameraDefaultData();
    return {};
}

float CameraBehaviourHelper::GetCameraDefaultFieldOfView() {
    if (::DynamicSceneManager* scenes = ManagerMediator::DynamicSceneManager()) return scenes->CameraFieldOfView();
    engine::Camera* camera = SceneCamera();
    // 60 is the answer only when there is neither a scene manager nor a camera.
    return camera ? camera->fieldOfView : 60;
}

void CameraBehaviourHelper::LateUpdate() {
    CheckAutoCameraBack();
    TickCameraMotionState();
}

void CameraBehaviourHelper::TickCameraMotionState() {
    if (_currentState) _currentState->Tick(engine::Time::DeltaTime());
}

void CameraBehaviourHelper::ChangeCameraMotionState(MoveStateType stateType, std::shared_ptr<ICameraMotionStateEvent> changeEvent) {
    StopAllCamera();
    StopCameraMotionState();
    auto it = _motionStates.find(stateType);
    // An unknown type leaves no state running, since the old one has already been stopped.
    if (it == _motionStates.end()) return;
    _currentState = it->second.get();
    _currentState->Enter(std::move(changeEvent));
}

void CameraBehaviourHelper::StopCameraMotionState() {
    if (!_currentState) return;
    AbsCameraMotionState* leaving = _currentState;
    // Cleared before OnExit, so if leaving leads back into this method it finds no state and
    // OnExit is not run twice.
    _currentState = nullptr;
    leaving->OnExit();
}

void CameraBehaviourHelper::StopAllCamera() {
    DeleteAutoCamera();
    StopPlayCameraAnimator();
    // No end action is passed: a walk cut short here drops its action, and only a walk that
    // finishes runs it.
    CameraEndMove(true, nullptr);
    StopCameraMotionState();
    CloseKaiChangCamera();
}

// ---- auto camera ----

AutoCamera* CameraBehaviourHelper::CurrentAutoCamera() const { return _autoCamera.Get(); }

void CameraBehaviourHelper::NewAutoCamera(const std::string& selectedAutoCameraResourcePath, engine::Transform* target,
                                          engine::Transform* lookAtTransform, bool isFollowTargetImmediately,
                                          float moveTimeInSeconds, bool isMoveUniform, float followTimeInSeconds,
                                          bool isBackToOriginalPosition, float backTimeInSeconds, bool isCloneCamera) {
    // Must come before the two assignments below, because DeleteAutoCamera still reads the return
    // flag of the rig that is ending.
    StopAllCamera();
    _isBackToOriginalPosition = isBackToOriginalPosition;
    _backTimeInSeconds = backTimeInSeconds;
    if (!target) {
        LogManager::LogError("Invalid auto camera target");
        return;
    }
    // Taken after StopAllCamera, which raises the counter itself; a number taken earlier would
    // already be out of date.
    const int load = ++_autoCameraLoad;
    // The callback may run after this method has returned, so it holds the helper and the targets
    // as references it can test for null.
    engine::Ref<CameraBehaviourHelper> self(this);
    engine::Ref<engine::Transform> targetRef(target), lookAtRef(lookAtTransform);
    // The callback may also run inside Load, before the loader has been returned. It then leaves a
    // note here, shared so that it outlives this call.
    auto giveBack = std::make_shared<bool>(false);
    auto loader = RInstancePrefabLoader::Load(
        selectedAutoCameraResourcePath, true, nullptr,
        [=](bool isOk, engine::Object* instance) {
            CameraBehaviourHelper* helper = self.Get();
            // Superseded: the newer start or the stop gave the loader (and so the copy) back.
            if (!helper || helper->_autoCameraLoad != load) return;
            auto* go = dynamic_cast<engine::SceneObject*>(instance);
            if (!isOk || !engine::IsLive(go)) {
                LogManager::LogError("Can't instantiate auto camera ", selectedAutoCameraResourcePath);
                return;
            }
            if (!helper->OnAutoCameraLoaded(go, selectedAutoCameraResourcePath, targetRef.Get(), lookAtRef.Get(),
                                            isFollowTargetImmediately, moveTimeInSeconds, isMoveUniform, followTimeInSeconds,
                                            isCloneCamera))
                *giveBack = true;
        },
        false);
    // A changed number means that something during the load started or stopped a rig, so this
    // loader no longer has a user.
    if (*giveBack || _autoCameraLoad != load) {
        ReleaseInstance(loader);
        return;
    }
    _autoCameraLoader = loader;
}

// False tells the caller that the loader still has to be given back. True means that the rig is
// running or that the loader was already released here.
bool CameraBehaviourHelper::OnAutoCameraLoaded(engine::SceneObject* instance, const std::string& path, engine::Transform* target,
                                               engine::Transform* lookAtTransform, bool isFollowTargetImmediately,
                                               float moveTimeInSeconds, bool isMoveUniform, float followTimeInSeconds,
                                               bool isCloneCamera) {
    AutoCamera* rig = instance->GetComponentInChildren<AutoCamera>(true);
    if (!rig) {
        // Completed inside the load, the loader is not held yet: the caller gives it back.
        const bool held = static_cast<bool>(_autoCameraLoader);
        ReleaseInstance(_autoCameraLoader);
        LogManager::LogError("Can't get auto camera component from ", path);
        return held;
    }
    engine::Camera* camera = OwnSceneCamera.Get();
    _isClonedCamera = false;
    if (isCloneCamera) {
        engine::Camera* original = ManagerMediator::SceneCamera();
        // The original is put aside before the clone takes its place, so DeleteAutoCamera can
        // bring it back.
        ManagerMediator::SetSceneCameraTemp(original);
        if (original) original->GetSceneObject()->SetActive(false);
        engine::SceneObject* copy = engine::SceneObject::Instantiate(GetSceneObject());
        // The copied object may have been switched off just above, and the copy would then start
        // inactive too.
        copy->SetActive(true);
        camera = copy->GetComponent<engine::Camera>();
        ManagerMediator::SetSceneCamera(camera);
        _isClonedCamera = true;
    }
    _autoCamera = rig;
    _autoCameraSeconds = 0;
    // The rig destroys its own camera and hangs this one under its pivot, so from here on the
    // camera is part of the loaded copy.
    rig->ReplaceCamera(camera, target, lookAtTransform, isFollowTargetImmediately, moveTimeInSeconds, isMoveUniform,
                       followTimeInSeconds);
    // The swap changed the objects below the rig, so the animator has to bind to them anew.
    if (auto* animator = rig->GetSceneObject()->GetComponentInChildren<engine::Animator>(true)) animator->Rebind();
    return true;
}

void CameraBehaviourHelper::CheckAutoCameraBack() {
    AutoCamera* rig = _autoCamera.Get();
    if (!rig || !_isBackToOriginalPosition || _isStartToBack) return;
    // The time counts from the moment the rig was loaded, not from the request. With a back time
    // of 3 s the return starts on the first frame that reaches 3, and once only per rig.
    _autoCameraSeconds += engine::Time::DeltaTime();
    if (_autoCameraSeconds < _backTimeInSeconds) return;
    _isStartToBack = true;
    rig->StartToBack();
}

void CameraBehaviourHelper::DeleteAutoCamera() {
    // The rig may have copied its blur onto this camera; it is removed so the effect does not
    // outlast the move.
    if (auto* blur = GetComponent<MotionBlurEffects>()) SceneObjectHelper::DestroyImmediate(blur);
    _isStartToBack = false;
    // Raised even when no rig exists yet, which makes a load still under way ignore its result.
    ++_autoCameraLoad;
    if (AutoCamera* rig = _autoCamera.Get()) {
        // Done while the camera still hangs under the rig, so moving the rig takes the camera back
        // with it.
        if (_isBackToOriginalPosition) rig->ResetCameraToOriginal();
        _autoCamera = nullptr;
        // The camera leaves the rig with its world pose kept. Left inside, it would be destroyed
        // with the copy at the end of this method.
        GetTransform()->SetParent(nullptr, true);
    }
    // A cloned camera dies with the rig: the scene gets its own camera back.
    if (_isClonedCamera) {
        _isClonedCamera = false;
        if (engine::Camera* original = ManagerMediator::SceneCameraTemp()) {
            original->GetSceneObject()->SetActive(true);
            ManagerMediator::SetSceneCamera(original);
            // Emptied so that a later stop can't restore this camera a second time.
            ManagerMediator::SetSceneCameraTemp(nullptr);
        }
    }
    ReleaseInstance(_autoCameraLoader);
}

void CameraBehaviourHelper::DeleteAutoCamera(engine::Camera* camera) {
    if (!camera) return;
    // The helper is looked for on the camera's own object; a camera without one is left as it is.
    if (auto* helper = camera->GetComponent<CameraBehaviourHelper>()) helper->DeleteAutoCamera();
}

// ---- camera animation ----

void CameraBehaviourHelper::PlayCameraAnimator(const std::string& cameraAnimatorResourcePath, float animatorTime) {
    StopAllCamera();
    const int load = ++_cameraAnimatorLoad;
    engine::Ref<CameraBehaviourHelper> self(this);
    auto giveBack = std::make_shared<bool>(false);
    auto loader = RInstancePrefabLoader::Load(
        cameraAnimatorResourcePath, true, nullptr, GetTransform()->Position(), GetTransform()->Rotation(),
        [=](bool isOk, engine::Object* instance) {
            CameraBehaviourHelper* helper = self.Get();
            if (!helper || helper->_cameraAnimatorLoad != load) return;
            auto* go = dynamic_cast<engine::SceneObject*>(instance);
            // Three things count as failure: a failed load, a copy no longer live, and a copy
            // without an animator. The last is logged by OnCameraAnimatorLoaded, the others here.
            const bool ok = isOk && engine::IsLive(go) && helper->OnCameraAnimatorLoaded(go, animatorTime);
            if (!isOk || !engine::IsLive(go)) LogManager::LogError("找不到动画", cameraAnimatorResourcePath);
            if (ok) return;
            // A held loader means the callback came late and can release it. Otherwise Load is
            // still running and the caller does it.
            if (helper->_cameraAnimatorLoader) {
                ReleaseInstance(helper->_cameraAnimatorLoader);
            } else {
                *giveBack = true;
            }
        },
        false);
    if (*giveBack || _cameraAnimatorLoad != load) {
        ReleaseInstance(loader);
        return;
    }
    _cameraAnimatorLoader = loader;
}

bool CameraBehaviourHelper::OnCameraAnimatorLoaded(engine::SceneObject* instance, float animatorTime) {
    // Remembered before the camera is moved, since stopping has to put it back under the same
    // parent.
    _originalParent = GetTransform()->Parent();
    if (auto* templateCamera = instance->GetComponentInChildren<engine::Camera>(true)) {
        // The prefab's camera only marks the place: the real one joins the same parent, takes over
        // the blur, and the marker is destroyed.
        GetTransform()->SetParent(templateCamera->GetTransform()->Parent(), true);
        if (auto* blur = templateCamera->GetComponent<MotionBlurEffects>())
            SceneObjectHelper::TouchComponent<MotionBlurEffects>(GetSceneObject())->Copy(blur);
        SceneObjectHelper::DestroyImmediate(templateCamera->GetSceneObject());
    } else {
        GetTransform()->SetParent(instance->GetTransform(), true);
    }
    _cameraAnimator = instance->GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* animator = _cameraAnimator.Get()) {
        // Binding waits until the real camera has replaced the marker, so that the animator works
        // on the final hierarchy.
        animator->Rebind();
        // The method is called by its name, so renaming StopPlayCameraAnimator means changing this
        // text and the one in CancelInvoke.
        Invoke("StopPlayCameraAnimator", animatorTime);
        return true;
    }
    // Without an animator the move is undone at once, because the caller is about to destroy the
    // copy the camera hangs in.
    GetTransform()->SetParent(_originalParent.Get(), true);
    LogManager::LogError("Not found Animator");
    return false;
}

void CameraBehaviourHelper::StopPlayCameraAnimator() {
    ++_cameraAnimatorLoad;
    engine::Animator* animator = _cameraAnimator.Get();
    if (!animator || !_cameraAnimatorLoader) {
        // A load still on its way is given back.
        ReleaseInstance(_cameraAnimatorLoader);
        return;
    }
    // A timer left running would cut the next animation short.
    CancelInvoke("StopPlayCameraAnimator");
    // A step of zero evaluates the animator without advancing it, so the camera leaves with the
    // pose of the present moment.
    animator->Update(0);
    // Has to precede the release, which destroys the copy and all that is still below it.
    GetTransform()->SetParent(_originalParent.Get(), true);
    _cameraAnimator = nullptr;
    ReleaseInstance(_cameraAnimatorLoader);
}

// ---- spline moves ----

void CameraBehaviourHelper::CameraMove(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType,
                                       float moveSpeedParam, SprelleInterpolation sprelleInterpolation,
                                       bool isRefreshToAimedTarget, engine::Vector3 aimedTargetPosition,
                                       engine::Transform* aimedTargetTransform, engine::Vector3 offset,
                                       std::function<void()> endAction) {
    StopAllCamera();
    // A null spline still stops whatever was running, but starts nothing.
    if (!waySprelleSpline) return;
    engine::Transform* splineTransform = waySprelleSpline->GetTransform();
    if (::ActorObjectManager* actors = ManagerMediator::ActorObjectManager()) splineTransform->SetParent(actors->RootTransform(), false);
    // The path begins where the camera stands; both positions are local ones.
    splineTransform->SetLocalPosition(GetTransform()->LocalPosition());
    waySprelleSpline->Interpolation = sprelleInterpolation;
    waySprelleSpline->DestTransform = aimedTargetTransform;
    waySprelleSpline->SourcePosition = GetTransform()->LocalPosition();
    waySprelleSpline->DestPosition = aimedTargetPosition;
    waySprelleSpline->DestOffset = offset;
    // Called last, when the source, destination and offset it may need are filled in.
    if (isRefreshToAimedTarget) waySprelleSpline->RefreshToAimedTarget();
    CameraStartMove(waySprelleSpline, isUniform, moveSpeedType, moveSpeedParam, std::move(endAction));
}

void CameraBehaviourHelper::CameraStartMove(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType,
                                            float moveSpeedParam, std::function<void()> endAction) {
    if (!waySprelleSpline) return;
    SplineWalker* walker = SceneObjectHelper::TouchComponent<SplineWalker>(GetSceneObject());
    _splineWalker = walker;
    // CameraEndMove switches the walker off rather than removing it, so a reused one has to be
    // enabled again.
    walker->SetEnabled(true);
    walker->Spline = waySprelleSpline;
    walker->SetOrientation = false;
    walker->MoveUniform = isUniform;
    walker->MoveSpeedType = moveSpeedType;
    // The same parameter is a speed or a total walking time, depending on the type.
    if (moveSpeedType == MoveSpeedType::Speed) walker->Speed = moveSpeedParam;
    else walker->WalkTime = moveSpeedParam;
    engine::Ref<CameraBehaviourHelper> self(this);
    // A finished walk ends through the same method as a stopped one, but hands over the action.
    walker->EndAction = [self, endAction] {
        if (CameraBehaviourHelper* helper = self.Get()) helper->CameraEndMove(true, endAction);
    };
    walker->ReCalcSpeed();
    walker->Reset();
}

void CameraBehaviourHelper::CameraEndMove(bool isDestroySpline, std::function<void()> endAction) {
    SplineWalker* walker = _splineWalker ? _splineWalker.Get() : GetComponent<SplineWalker>();
    if (walker) {
        walker->SetEnabled(false);
        if (SprelleSpline* spline = walker->Spline.Get()) {
            // Taken out of its parent with the world pose kept, so a spline that is not destroyed
            // stays where it was.
            spline->GetTransform()->SetParent(nullptr, true);
            if (isDestroySpline) SceneObjectHelper::Destroy(spline->GetSceneObject());
            // Cleared so that a second call finds no spline to detach or destroy.
            walker->Spline = nullptr;
            _splineWalker = nullptr;
        }
    }
    // Runs last because the action may start a new move, which the clean-up above would otherwise
    // tear down. It is a copy, so replacing the walker's EndAction does not affect it.
    if (endAction) endAction();
}

void CameraBehaviourHelper::CameraStartToLookAt(engine::Transform* lookAtTarget) {
    SceneObjectHelper::TouchComponent<CameraLookAt>(GetSceneObject())->SetTarget(lookAtTarget);
}

void CameraBehaviourHelper::CameraStopLookAt() { SceneObjectHelper::RemoveComponent<CameraLookAt>(GetSceneObject()); }

// ---- shake ----

void CameraBehaviourHelper::PlayCameraShake(const std::string& cameraShakeResourcePath, float shakeTime) {
    StopPlayCameraShake();
    // A time of zero or less therefore only stops a running shake.
    if (shakeTime <= 0) return;
    // StopPlayCameraShake returns early when nothing shakes, so a loader whose shake has not begun
    // is given back here.
    ReleaseShakeLoader();
    _cameraShakeComponent = SceneObjectHelper::TouchComponent<TransformShakeHelper>(GetSceneObject());
    engine::Ref<CameraBehaviourHelper> self(this);
    // The callback must recognise its own loader, which exists only after the call returns. The
    // weak pointer is filled in afterwards and does not keep the loader alive.
    auto loader = std::make_shared<std::weak_ptr<RInstancePrefabLoader>>();
    _cameraShakePrefabLoader = TransformHelper::LoadComponentFromPrefab<TransformShakeHelper>(
        cameraShakeResourcePath, [self, loader, shakeTime](TransformShakeHelper* settings) {
            CameraBehaviourHelper* helper = self.Get();
            // Inside the load both sides are still null and compare equal, so the shake starts. A
            // later callback passes only while its loader is the current one.
            if (!helper || helper->_cameraShakePrefabLoader != loader->lock()) return;
            TransformShakeHelper* shake = helper->_cameraShakeComponent.Get();
            if (!shake) return;
            shake->Load(*settings);
            shake->StartShake();
            helper->Invoke("StopPlayCameraShake", shakeTime);
        });
    *loader = _cameraShakePrefabLoader;
}

void CameraBehaviourHelper::StopPlayCameraShake() {
    TransformShakeHelper* shake = _cameraShakeComponent.Get();
    if (!shake || !shake->IsShake) return;
    shake->Stop();
    SceneObjectHelper::DestroyImmediate(shake);
    _cameraShakeComponent = nullptr;
    // Otherwise the old timer could end the next shake too early.
    CancelInvoke("StopPlayCameraShake");
    ReleaseShakeLoader();
}

void CameraBehaviourHelper::ReleaseShakeLoader() {
    if (!_cameraShakePrefabLoader) return;
    if (engine::SceneObject* copy = _cameraShakePrefabLoader->InstanceAsset()) SceneObjectHelper::Destroy(copy);
    AbstractResourceLoader::Release(_cameraShakePrefabLoader);
    _cameraShakePrefabLoader = nullptr;
}

// ---- opening camera and layouts ----

void CameraBehaviourHelper::CloseKaiChangCamera() {
    engine::Animator* opening = KaiChangCamera.Get();
    if (!opening || !opening->GetSceneObject()->ActiveSelf()) return;
    // Rewound while still active, so that the next showing begins at the first frame.
    AnimatorUtils::SetAnimationFirstFarme(opening, KaiChangStateName);
    opening->GetSceneObject()->SetActive(false);
}

void CameraBehaviourHelper::SetKaiChangCamera() {
    if (engine::Camera* own = OwnSceneCamera.Get()) own->SetEnabled(false);
    if (TerrainCamera) TerrainCamera->SetActive(false);
    if (TankCamera) TankCamera->SetActive(false);
    if (engine::Animator* opening = KaiChangCamera.Get()) opening->GetSceneObject()->SetActive(true);
    // The opening camera is a descendant of this transform, so a pose left over from an earlier
    // move would shift its picture.
    TransformHelper::Reset(GetTransform());
}

void CameraBehaviourHelper::KaiChangCameraPlay() {
    engine::Animator* opening = KaiChangCamera.Get();
    if (!opening) return;
    opening->GetSceneObject()->SetActive(true);
    // The animator is enabled separately because activating its object does not enable a component
    // that was switched off.
    opening->SetEnabled(true);
}

void CameraBehaviourHelper::SetBattleCanvasWorldCamera(engine::Camera* camera) {
    if (engine::Canvas* canvas = UIModel::Instance()->BattleCanvas.Get()) canvas->worldCamera = camera;
}

void CameraBehaviourHelper::SetSingleCamcar() {
    if (engine::Camera* own = OwnSceneCamera.Get()) own->SetEnabled(true);
    if (TerrainCamera) TerrainCamera->SetActive(false);
    if (TankCamera) TankCamera->SetActive(false);
    engine::Camera* scene = ManagerMediator::SceneCamera();
    // The canvas follows the manager's camera, which need not be the one on this object.
    SetBattleCanvasWorldCamera(scene);
    if (scene) scene->GetTransform()->SetParent(nullptr, true);
    CloseKaiChangCamera();
}

void CameraBehaviourHelper::SetDoubleCamcar() {
    if (engine::Camera* own = OwnSceneCamera.Get()) own->SetEnabled(false);
    if (TerrainCamera) TerrainCamera->SetActive(true);
    if (TankCamera) TankCamera->SetActive(true);
    // With two cameras drawing, the canvas is tied to the terrain one; without it the canvas gets
    // null.
    SetBattleCanvasWorldCamera(TerrainCamera ? TerrainCamera->GetComponent<engine::Camera>() : nullptr);
    CloseKaiChangCamera();
}

void CameraBehaviourHelper::SetSingleTerrainCamera() {
    if (engine::Camera* own = OwnSceneCamera.Get()) own->SetEnabled(false);
    if (TerrainCamera) TerrainCamera->SetActive(true);
    if (TankCamera) TankCamera->SetActive(false);
    // The same canvas binding as in the double layout, but here the tank camera stays off.
    SetBattleCanvasWorldCamera(TerrainCamera ? TerrainCamera->GetComponent<engine::Camera>() : nullptr);
    CloseKaiChangCamera();
}

// The loaders are given back directly, without the reparenting that a normal stop does; fields
// already empty are skipped.
void CameraBehaviourHelper::OnDestroy() {
    ReleaseShakeLoader();
    ReleaseInstance(_autoCameraLoader);
    ReleaseInstance(_cameraAnimatorLoader);
}
