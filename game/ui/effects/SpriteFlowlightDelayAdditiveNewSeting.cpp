/*
 * Animates a texture offset on a material with two layers of timing: a timer group decides when
 * each sweep starts, and a value tween moves the offset during it. Move clears the group, waits
 * out the delay and then starts the loop, whose callback counts sweeps and launches the tween. The
 * callbacks hold engine references instead of plain pointers and check them before use, because
 * timers and tweens can outlive the component. The second class here fills in the mask texture
 * that belongs to the same effect.
 */
#include "game/ui/effects/SpriteFlowlightDelayAdditiveNewSeting.h"

#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/ui/tween/TweenBase.h"

void SpriteFlowlightDelayAdditiveNewSeting::CopyFrom(const SpriteFlowlightDelayAdditiveNewSeting& o,
                                                     const engine::CloneMap& map) {
    _moveDirection = o._moveDirection;
    _isLoop = o._isLoop;
    _count = o._count;
    _offsetStartValue = o._offsetStartValue;
    _offsetEndValue = o._offsetEndValue;
    _duraturnTime = o._duraturnTime;
    _intervalTime = o._intervalTime;
    _delayTime = o._delayTime;
    _image = engine::FieldCodec<engine::Ref<engine::Image>>::Copy(o._image, map);
    // The material pointer is shared with the original, so a copy with a preset material sweeps
    // the same one. The sweep count and running tween are not copied.
    _material = o._material;
}

std::string SpriteFlowlightDelayAdditiveNewSeting::GroupName() const {
    // The name is rebuilt on each call, so the object has to keep its name between Move and
    // Distory for the stop to find the group.
    return GetSceneObject()->Name() + " (SpriteFlowlightDelayAdditiveNewSeting)" + std::to_string(InstanceId());
}

void SpriteFlowlightDelayAdditiveNewSeting::Awake() {
    if (!_image) _image = GetSceneObject()->GetComponent<engine::Image>();
    if (!_image) {
        LogManager::LogError("_image == null:", SceneObjectHelper::ToString(GetSceneObject()));
        return;
    }
    // Falling back to the image's material means the offset is written to whatever that image
    // currently uses.
    if (!_material) _material = _image->GetMaterial();
}

void SpriteFlowlightDelayAdditiveNewSeting::OnEnable() { Move(); }

void SpriteFlowlightDelayAdditiveNewSeting::OnDisable() { OnDisEnable(); }

void SpriteFlowlightDelayAdditiveNewSeting::OnDestroy() {
    Distory();
    // Distory stops just the timers, which lets a sweep in progress run out after a disable. On
    // destruction the tween has to be killed as well.
    _tween.Kill();
}

void SpriteFlowlightDelayAdditiveNewSeting::OnDisEnable() { Distory(); }

void SpriteFlowlightDelayAdditiveNewSeting::Distory() {
    if (TaskQueueManager* timers = ManagerMediator::TaskQueueManager()) timers->StopGroup(GroupName());
}

void SpriteFlowlightDelayAdditiveNewSeting::Move() {
    // Clearing the group first keeps a repeated Move from running two loops side by side.
    Distory();
    _sweeps = 0;
    TaskQueueManager* timers = ManagerMediator::TaskQueueManager();
    if (!timers || !_image) return;
    const std::string group = GroupName();
    engine::Ref<SpriteFlowlightDelayAdditiveNewSeting> self(this);
    auto sweep = [self, group] {
        if (!self) return;
        ++self->_sweeps;
        // Stopping the group ends future sweeps, but the current one still plays below. With
        // _count 3 the third call stops the loop and runs the third sweep; with _count 0 the first
        // call does so, giving one sweep.
        if (!self->_isLoop && self->_sweeps >= self->_count)
            if (TaskQueueManager* t = ManagerMediator::TaskQueueManager()) t->StopGroup(group);
        self->DoValueActing(self->_offsetStartValue, self->_offsetEndValue);
    };
    // The period is handed over as a function that reads the fields when called. A sweep time of 1
    // and an interval of 1 give a start every 2 s.
    auto interval = [self] { return self ? self->_duraturnTime + self->_intervalTime : 1.0f; };
    timers->DelayAction(
        [sweep, interval, group] {
            if (TaskQueueManager* t = ManagerMediator::TaskQueueManager()) t->LoopAction(sweep, interval, false, group);
        },
        _delayTime, group);
}

void SpriteFlowlightDelayAdditiveNewSeting::DoValueActing(float start, float end) {
    engine::Ref<SpriteFlowlightDelayAdditiveNewSeting> self(this);
    _tween = TweenBase::DoValueActing(
        [self](float value) {
            if (!self || !self->_material) return;
            // Only one axis moves: halfway through a 0 to 1 sweep the offset is (0.5, 1) when
            // horizontal and (0, 0.5) when vertical.
            self->_material->SetTextureOffset(FlowlightTexName, self->_moveDirection == MoveDirection::Horizontal
                                                                    ? engine::Vector2{value, 1}
                                                                    : engine::Vector2{0, value});
        },
        start, end, _duraturnTime, tween::Ease::Linear, 0, nullptr);
}

void UIFlowLightShaderHelper::SetFlowlightMaskTex(const std::string& mainTexName) {
    if (!_image) _image = GetSceneObject()->GetComponent<engine::Image>();
    if (!_image) {
        LogManager::LogError("_image == null:", SceneObjectHelper::ToString(GetSceneObject()));
        return;
    }
    const std::string path = std::string(ResourcePath) + mainTexName + MaskEndStr;
    // The load callback captures the image and path, not this helper, so it can finish without the
    // helper. The image is checked again when the texture arrives.
    engine::Ref<engine::Image> image = _image;
    RTextureLoader::Load(path, [image, path](bool isOk, std::shared_ptr<engine::Texture2D> texture) {
        if (!isOk || !texture) {
            LogManager::LogError("贴图加载失败:", path);
            return;
        }
        if (!image) return;
        if (const auto& material = image->GetMaterial()) material->SetTexture(TextureName, texture);
        image->SetNativeSize();
    });
}
