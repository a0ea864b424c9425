#pragma once
// A light sweep over an image: after a delay, every sweep-plus-interval seconds the sweep
// texture's offset runs from the start to the end value over the sweep time, forever or a
// number of times. It starts over from each enable and stops on disable. The delayed start and
// the loop share one timer group named after this component (its instance id included), so a
// disable in the delay stops it too.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

enum class MoveDirection : std::int32_t { Horizontal = 0, Vertical = 1 };

class SpriteFlowlightDelayAdditiveNewSeting : public engine::Script {
public:
    static constexpr const char* FlowlightTexName = "_FlowlightTex";

    MoveDirection _moveDirection = MoveDirection::Horizontal;
    bool _isLoop = false;
    int _count = 0;
    float _offsetStartValue = 0;
    float _offsetEndValue = 1;
    float _duraturnTime = 1;
    float _intervalTime = 1;
    float _delayTime = 0;
    engine::Ref<engine::Image> _image;
    // The material swept; the image's when none is set.
    std::shared_ptr<engine::Material> _material;

    void Move();
    void DoValueActing(float start, float end);
    void Distory();
    void OnDisEnable();
    void MaterialInit() {}
    // The timer group of this component.
    std::string GroupName() const;

    void CopyFrom(const SpriteFlowlightDelayAdditiveNewSeting& original, const engine::CloneMap& map);
    static void Fields(engine::FieldTable<SpriteFlowlightDelayAdditiveNewSeting>& t) {
        using C = SpriteFlowlightDelayAdditiveNewSeting;
        t.Field("_moveDirection", &C::_moveDirection)
            .Field("_isLoop", &C::_isLoop)
            .Field("_count", &C::_count)
            .Field("_offsetStartValue", &C::_offsetStartValue)
            .Field("_offsetEndValue", &C::_offsetEndValue)
            .Field("_duraturnTime", &C::_duraturnTime)
            .Field("_intervalTime", &C::_intervalTime)
            .Field("_delayTime", &C::_delayTime)
            .Field("_image", &C::_image);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int _sweeps = 0;
    tween::Tween _tween;
};
ENGINE_COMPONENT(SpriteFlowlightDelayAdditiveNewSeting);

// Loads the sweep's mask texture for an image: "EffectsUI/Textures/Other/UIFlowLightMask/" + the
// image texture's name + "_Mask", into the image material's "_FlowlightMaskTex". The texture
// stays loaded: the material keeps using it.
class UIFlowLightShaderHelper : public engine::Script {
public:
    static constexpr const char* TextureName = "_FlowlightMaskTex";
    static constexpr const char* MaskEndStr = "_Mask";
    static constexpr const char* ResourcePath = "EffectsUI/Textures/Other/UIFlowLightMask/";

    engine::Ref<engine::Image> _image;

    void SetFlowlightMaskTex(const std::string& mainTexName);

    static void Fields(engine::FieldTable<UIFlowLightShaderHelper>& t) {
        t.Field("_image", &UIFlowLightShaderHelper::_image);
    }
};
ENGINE_COMPONENT(UIFlowLightShaderHelper);
