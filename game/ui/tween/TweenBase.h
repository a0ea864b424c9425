#pragma once
// The game's animation component: animates one property of its object (position, anchored
// position, a line point, scale, rotation, colour, alpha, image fill, tiled width or a shown
// number) from a start to an end vector, forwards or backwards, by its authored TweenData. The
// static Do* operations animate a value or an object without a component.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Delegate.h"
#include "engine/Vector.h"
#include "game/core/EnumRegistry.h"
#include "game/ui/tween/TweenData.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

enum class ActingType : std::int32_t {
    Position = 0,
    RectPosition = 1,
    LineRendererStartPosition = 2,
    LineRendererEndPosition = 3,
    Scale = 4,
    Rotation = 5,
    Color = 6,
    Alpha = 7,
    ImageFill = 8,
    ImageTiled = 9,
    TextNumber = 10,
};
GAME_ENUM(ActingType, Position, RectPosition, LineRendererStartPosition, LineRendererEndPosition, Scale, Rotation,
          Color, Alpha, ImageFill, ImageTiled, TextNumber)

// Templates write a TweenData as an object of its member names; members left out keep their
// defaults.
template <>
struct engine::FieldCodec<TweenData> {
    static bool Read(const nlohmann::json& j, TweenData& out, const TemplateRefs& refs);
    static TweenData Copy(const TweenData& v, const CloneMap&) { return v.ShallowCopy(); }
};

// A parameterless event whose listeners the templates bind.
class TweenEvent : public engine::Event<> {};

class TweenBase : public engine::Script {
public:
    TweenBase();

    ::TweenData TweenData;
    float TweenDataTime = 0;
    float TweenDataDelayTime = 0;
    TweenEvent OnStart;
    TweenEvent OnStop;

    ActingType GetActingType() const;
    void SetActingType(ActingType type);

    // Plays forwards (ignored while a play runs).
    void PerformActing();
    // Plays backwards: start and end exchanged, no OnStart.
    void PerformReverseActing();
    // Stops every running tween of this component without completing it.
    void KillActing();
    // The Alpha preparation: keeps the present colour and animates only the alpha.
    void Init();
    float TotalTime() const;
    int LoopCount() const;
    void CopyTo(TweenBase* other) const;

    virtual float GetScaleCoefficient() { return 1; }
    virtual engine::Vector2 GetPositionCoefficient() { return {1, 1}; }
    virtual engine::Vector3 GetPositionOffset() { return {0, 0, 0}; }

    // The tween library as the UI start-up sets it up; repeated calls do nothing.
    static void InitTweenLibrary();
    static tween::Tween DoValueActing(std::function<void(float)> action, float from, float to, float time,
                                      tween::Ease ease, float delayTime, std::function<void()> onStop);
    static tween::Tween DoPositionActing(engine::SceneObject* go, engine::Vector3 from, engine::Vector3 to, float time,
                                         tween::Ease ease, float delayTime, std::function<void()> onStop,
                                         std::function<void()> onTick);
    static tween::Tween DoColor(engine::Image* image, engine::Color from, engine::Color to, float time);
    static tween::Tween DoPositionActingWithConstantDeceleration(engine::SceneObject* go, engine::Vector3 from,
                                                                 engine::Vector3 to, float time, float delayTime,
                                                                 std::function<void()> onStop);
    static tween::Sequence DoRotate(engine::Transform* transform, float angle, float time, float delayTime,
                                    float intervalTime, int times);
    static tween::Tween DoRotationActing(engine::SceneObject* go, engine::Vector3 from, engine::Vector3 to, float time,
                                         float delayTime, std::function<void()> onStop);
    static void GUIAlpha(bool isOut, engine::RectTransform* rectTransform, float time, float delayTime,
                         std::function<void()> onStop);

    // The text a number tween shows: the integer part, toward zero.
    static std::string NumberText(float value);

    void CopyFrom(const TweenBase& original, const engine::CloneMap& map);
    // One table for every kind of tween component.
    template <class T>
    static void Fields(engine::FieldTable<T>& t) {
        t.Field("_actingTypeString", static_cast<std::string T::*>(&TweenBase::_actingTypeString))
            .Field("TweenData", static_cast<::TweenData T::*>(&TweenBase::TweenData));
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Perform(bool reverse);
    // Writes the tweened vector to this play's target; false when the target is missing.
    bool Write(const engine::Vector4& v);
    bool FindTarget();
    tween::Id MyId() const { return static_cast<long long>(InstanceId()); }

    enum class ColorTarget { None, Material, Image, CanvasGroup };
    std::string _actingTypeString = "Scale";
    // The play's target, found when the play starts.
    engine::Ref<engine::Component> _target;
    ColorTarget _colorTarget = ColorTarget::None;
    int _plays = 0;
};
ENGINE_COMPONENT(TweenBase);

// The kind a TweenGroup collects.
class Tween : public TweenBase {};
ENGINE_COMPONENT(Tween);
// A screen's show and hide animations.
class UIShowTween : public TweenBase {};
ENGINE_COMPONENT(UIShowTween);
class UIHideTween : public TweenBase {};
ENGINE_COMPONENT(UIHideTween);
