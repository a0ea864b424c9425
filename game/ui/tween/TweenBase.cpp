/*
 * Animates one property of a scene object from the settings in TweenData, and builds stand-alone
 * tweens for callers that have no component. A play runs through Perform: Init fixes the colours
 * of an Alpha play, the virtual coefficients adjust the end vectors, FindTarget picks the
 * component to change, and the tween library then passes interpolated vectors to Write.
 * TweenData.IsActing is the shared guard: it turns away a second play while one runs and is
 * cleared on completion, on a kill and by KillActing, which finds the tween by the component's
 * instance id. The static operations use none of this state.
 */
#include "game/ui/tween/TweenBase.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/MaterialHelper.h"
#include "game/core/MathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"

using engine::Vector3;
using engine::Vector4;

// Reads into a fresh TweenData and assigns it to out only when every member present could be read,
// so a failed read leaves out untouched. Members that are absent get the struct's defaults, not
// the values out held before.
bool engine::FieldCodec<TweenData>::Read(const nlohmann::json& j, TweenData& out, const TemplateRefs& refs) {
    if (!j.is_object()) return false;
    TweenData d;
    bool ok = true;
    auto field = [&](const char* name, auto& member) {
        if (!j.contains(name)) return;
        // Read stands before "&& ok" so that the remaining members are still read after one has
        // failed.
        ok = FieldCodec<std::remove_reference_t<decltype(member)>>::Read(j[name], member, refs) && ok;
    };
    field("IsShieldTimeScale", d.IsShieldTimeScale);
    field("IsActing", d.IsActing);
    field("IsActive", d.IsActive);
    field("Time", d.Time);
    field("DelayTime", d.DelayTime);
    field("TimeRate", d.TimeRate);
    field("IsDelayValue", d.IsDelayValue);
    field("IsAutoPlay", d.IsAutoPlay);
    field("IsOnce", d.IsOnce);
    field("IsLoop", d.IsLoop);
    field("TweenCount", d.TweenCount);
    field("EaseType", d.EaseType);
    field("LoopType", d.LoopType);
    field("From", d.From);
    field("To", d.To);
    if (ok) out = d;
    return ok;
}

namespace {

// Both kinds of model renderer, the plain one first, when it has a material.
engine::Renderer* ModelRenderer(engine::SceneObject* go) {
    if (auto* r = go->GetComponent<engine::MeshRenderer>(); r && r->SharedMaterial()) return r;
    if (auto* r = go->GetComponent<engine::SkinnedMeshRenderer>(); r && r->SharedMaterial()) return r;
    return nullptr;
}

// Codes other than 1 and 2, including the default 0, mean Restart.
tween::LoopType LoopTypeOf(int code) {
    return code == 1 ? tween::LoopType::Yoyo : code == 2 ? tween::LoopType::Incremental : tween::LoopType::Restart;
}

}  // namespace

TweenBase::TweenBase() = default;

ActingType TweenBase::GetActingType() const { return StringUtils::ToEnum(_actingTypeString, ActingType::Scale); }

void TweenBase::SetActingType(ActingType type) { _actingTypeString = StringUtils::LinkText(type); }

// The length of all loops together, with the delay counted once per loop: DelayTime 0.5, Time 1
// and TweenCount 3 give 4.5. IsOnce wins over the count, and a negative count gives 0. IsLoop is
// not looked at here, so TweenGroup tests it before asking for the length.
float TweenBase::TotalTime() const {
    if (TweenData.IsOnce) return TweenData.DelayTime + TweenData.Time;
    if (TweenData.TweenCount < 0) return 0;
    return (TweenData.DelayTime + TweenData.Time) * static_cast<float>(TweenData.TweenCount);
}

// IsOnce wins over IsLoop, and TweenCount matters only when both are off. Perform picks its loop
// number by the same rule, so the two have to change together.
int TweenBase::LoopCount() const {
    if (TweenData.IsOnce) return 1;
    if (TweenData.IsLoop) return -1;
    return TweenData.TweenCount;
}

// Hands over the kind and the whole data struct. The other component keeps its own event
// listeners, found target and play counter.
void TweenBase::CopyTo(TweenBase* other) const {
    if (!other) return;
    other->_actingTypeString = _actingTypeString;
    other->TweenData = TweenData.ShallowCopy();
}

void TweenBase::CopyFrom(const TweenBase& o, const engine::CloneMap&) { o.CopyTo(this); }

// Overwrites the colour part of From and To in TweenData itself and keeps their w. Perform calls
// it on each play it does not turn away as already running, so a colour changed between plays is
// picked up. With neither an image nor a model renderer the colour is white.
void TweenBase::Init() {
    if (GetActingType() != ActingType::Alpha) return;
    engine::SceneObject* go = GetSceneObject();
    float r = 1, g = 1, b = 1;
    if (auto* image = go->GetComponent<engine::Image>()) {
        r = image->color.r;
        g = image->color.g;
        b = image->color.b;
    }
    // Comes after the image so that the renderer's colour wins when the object has both;
    // FindTarget prefers the renderer in the same way.
    if (engine::Renderer* renderer = ModelRenderer(go)) {
        engine::Color c = MaterialHelper::GetMainColor(renderer->SharedMaterial().get());
        r = c.r;
        g = c.g;
        b = c.b;
    }
    TweenData.From = {r, g, b, TweenData.From.w};
    TweenData.To = {r, g, b, TweenData.To.w};
}

void TweenBase::PerformActing() { Perform(false); }
void TweenBase::PerformReverseActing() { Perform(true); }

// Both directions share this path. The steps build on each other: Init may rewrite From and To, so
// it must run before they are copied into locals, and the adjusting must be done before a reverse
// play swaps them.
void TweenBase::Perform(bool reverse) {
    if (TweenData.IsActing) return;
    Init();
    if (!TweenData.IsActive || !GetSceneObject()->ActiveSelf()) return;
    // A rate above 1 shortens both the play and its delay: Time 1 and DelayTime 0.5 at TimeRate 2
    // become 0.5 and 0.25.
    TweenDataTime = MathUtils::SafeDivideFloat(TweenData.Time, TweenData.TimeRate);
    TweenDataDelayTime = MathUtils::SafeDivideFloat(TweenData.DelayTime, TweenData.TimeRate);

    Vector4 from = TweenData.From, to = TweenData.To;
    const ActingType type = GetActingType();
    switch (type) {
        case ActingType::Position:
        case ActingType::RectPosition:
        case ActingType::LineRendererStartPosition:
        case ActingType::LineRendererEndPosition: {
            // Only x and y are adjusted, the coefficient first and the offset after it; z and w
            // pass through. With offset 10 and coefficient 2, an authored x of 5 becomes 20. The
            // results stay in locals, so repeated plays do not pile up the adjustment in
            // TweenData.
            engine::Vector2 coef = GetPositionCoefficient();
            Vector3 offset = GetPositionOffset();
            from = {offset.x + from.x * coef.x, offset.y + from.y * coef.y, from.z, from.w};
            to = {offset.x + to.x * coef.x, offset.y + to.y * coef.y, to.z, to.w};
            break;
        }
        case ActingType::Scale:
        case ActingType::ImageFill:
        case ActingType::ImageTiled:
        case ActingType::TextNumber: {
            // These kinds have no offset, just one factor on all components. Rotation, Color and
            // Alpha are played as authored.
            float k = GetScaleCoefficient();
            from = from * k;
            to = to * k;
            break;
        }
        default: break;
    }
    // OnStart fires after from and to were worked out, so a listener that edits TweenData.From or
    // To affects the next play, while a change to the loop or ease settings still reaches this
    // one.
    if (reverse) std::swap(from, to);
    else OnStart.Invoke();

    // Must come before IsActing is set: a play without a target ends here and leaves the flag
    // clear, so a later call can try again.
    if (!FindTarget()) return;
    TweenData.IsActing = true;
    // Puts the object in its start state at once, so that it already shows it during the delay.
    // With IsDelayValue it keeps its present look until the tween's first write.
    if (!TweenData.IsDelayValue) Write(from);

    int loops = TweenData.IsOnce ? 1 : TweenData.IsLoop ? -1 : TweenData.TweenCount;
    // The start is always the computed from, never the object's present state, so replaying gives
    // the same motion. The id is what KillActing searches for.
    tween::Tweens::ToValue([from] { return from; }, [this](const Vector4& v) { Write(v); }, to, TweenDataTime)
        .SetStartValue(from)
        .SetDelay(TweenDataDelayTime)
        .SetLoops(loops, LoopTypeOf(TweenData.LoopType))
        .SetEase(tween::EaseFromCode(TweenData.EaseType))
        .SetUpdate(TweenData.IsShieldTimeScale)
        .SetId(MyId())
        .SetTarget(this)
        .OnComplete([this] {
            // Cleared before OnStop runs, so that a listener may start the next play from inside
            // the event; with the flag still set, Perform would ignore that call.
            TweenData.IsActing = false;
            OnStop.Invoke();
        })
        // Killed by anyone: the play is over, unless a newer one started (from OnStop, say).
        .OnKill([this, play = ++_plays] {
            // Each play remembers its own number. If play 1 completes and OnStop starts play 2, a
            // kill callback arriving late for play 1 compares 2 with 1 and leaves the flag of the
            // running play alone.
            if (_plays == play) TweenData.IsActing = false;
        });
}

// Chooses the component that Write will change and reports whether there is one. The old target is
// dropped first, so a failed search cannot leave the play writing to the target of an earlier one.
bool TweenBase::FindTarget() {
    engine::SceneObject* go = GetSceneObject();
    _target = nullptr;
    _colorTarget = ColorTarget::None;
    switch (GetActingType()) {
        case ActingType::Position:
        case ActingType::Scale:
        case ActingType::Rotation: _target = go->GetTransform(); break;
        case ActingType::RectPosition:
            _target = dynamic_cast<engine::RectTransform*>(go->GetTransform());
            if (!_target) LogManager::LogError("Can't find rect transform of ", go->Name());
            break;
        case ActingType::LineRendererStartPosition:
        case ActingType::LineRendererEndPosition:
            if (auto* line = go->GetComponent<engine::LineRenderer>()) {
                // The authored points are meant relative to the object; in world space the line
                // would not follow it.
                line->useWorldSpace = false;
                _target = line;
            } else {
                LogManager::LogError("Can't find line renderer of ", go->Name());
            }
            break;
        case ActingType::Color:
        case ActingType::Alpha:
            // The order decides which part fades when an object has several: model renderer, then
            // image, then canvas group. _colorTarget records the choice because Write needs it to
            // cast _target back to the right type.
            if (engine::Renderer* renderer = ModelRenderer(go)) {
                _target = renderer;
                _colorTarget = ColorTarget::Material;
            } else if (auto* image = go->GetComponent<engine::Image>()) {
                _target = image;
                _colorTarget = ColorTarget::Image;
            } else if (auto* group = SceneObjectHelper::TouchComponent<engine::CanvasGroup>(go)) {
                _target = group;
                _colorTarget = ColorTarget::CanvasGroup;
            }
            break;
        case ActingType::ImageFill:
            _target = go->GetComponent<engine::Image>();
            if (!_target) LogManager::LogError("Can't find image of ", go->Name());
            break;
        case ActingType::ImageTiled: {
            auto* image = go->GetComponent<engine::Image>();
            // A sprite is required because Write derives the tiled width from the sprite's size.
            if (!image) LogManager::LogError("Can't find image of ", go->Name());
            else if (!image->GetSprite()) LogManager::LogError("sprite == null");
            else _target = image;
            break;
        }
        case ActingType::TextNumber:
            _target = go->GetComponent<engine::Text>();
            if (!_target) LogManager::LogError("Can't do text number because there is no text");
            break;
    }
    return static_cast<bool>(_target);
}

// The casts rely on FindTarget having stored the type that belongs to the acting kind. The kind is
// read again on each write, so it has to stay the same while a play runs.
bool TweenBase::Write(const Vector4& v) {
    engine::Component* target = _target.Get();
    if (!target) return false;
    const Vector3 xyz{v.x, v.y, v.z};
    switch (GetActingType()) {
        case ActingType::Position: static_cast<engine::Transform*>(target)->SetLocalPosition(xyz); break;
        case ActingType::RectPosition: static_cast<engine::RectTransform*>(target)->SetAnchoredPosition3D(xyz); break;
        case ActingType::LineRendererStartPosition:
            static_cast<engine::LineRenderer*>(target)->SetPosition(0, xyz);
            break;
        case ActingType::LineRendererEndPosition:
            static_cast<engine::LineRenderer*>(target)->SetPosition(1, xyz);
            break;
        case ActingType::Scale: static_cast<engine::Transform*>(target)->SetLocalScale(xyz); break;
        case ActingType::Rotation: static_cast<engine::Transform*>(target)->SetLocalEulerAngles(xyz); break;
        case ActingType::Color:
        case ActingType::Alpha:
            // A material and a canvas group receive only w, whereas an image takes all four
            // components. That is why Init fills in the present colour for Alpha plays: the image
            // would otherwise be tinted by the authored x, y and z.
            switch (_colorTarget) {
                case ColorTarget::Material:
                    MaterialHelper::SetMainColorAlpha(static_cast<engine::Renderer*>(target)->GetMaterial().get(), v.w);
                    break;
                case ColorTarget::Image: static_cast<engine::Image*>(target)->color = {v.x, v.y, v.z, v.w}; break;
                case ColorTarget::CanvasGroup: static_cast<engine::CanvasGroup*>(target)->alpha = v.w; break;
                case ColorTarget::None: break;
            }
            break;
        case ActingType::ImageFill: static_cast<engine::Image*>(target)->SetFillAmount(v.x); break;
        case ActingType::ImageTiled: {
            auto* image = static_cast<engine::Image*>(target);
            auto* rect = image->GetRectTransform();
            if (!rect || !image->GetSprite()) return false;
            engine::Rect r = image->GetSprite()->GetRect();
            // Here x is a number of tiles: with a sprite 32 wide, x = 3 sets a width of 96. The
            // height is fixed to one sprite.
            rect->SetSizeDelta({v.x * r.width, r.height});
            break;
        }
        case ActingType::TextNumber: static_cast<engine::Text*>(target)->SetText(NumberText(v.x)); break;
    }
    return true;
}

std::string TweenBase::NumberText(float value) {
    // Going through an integer keeps std::to_string from printing decimals: 12.9 gives 12 and -3.7
    // gives -3.
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

// OnStop is not invoked, since it hangs on completion. The flag is cleared here as well, so a new
// play is accepted straight after this call.
void TweenBase::KillActing() {
    tween::Tweens::Kill(MyId());
    TweenData.IsActing = false;
}

void TweenBase::Start() { InitTweenLibrary(); }

void TweenBase::OnEnable() {
    // Goes through the same guards as a manual call, so IsAutoPlay has no effect while IsActive is
    // off.
    if (TweenData.IsAutoPlay) PerformActing();
}

void TweenBase::OnDisable() {
    // Ending the play clears IsActing, without which an automatic play on the next enabling would
    // be turned away.
    if (TweenData.IsActing) KillActing();
}

// ---- One-shot operations.

void TweenBase::InitTweenLibrary() {
    // The capacity is set only by the call that really initialises the library, so components can
    // all call this from Start.
    if (!tween::Tweens::Init(true, true, tween::LogBehaviour::Verbose)) return;
    tween::Tweens::SetCapacity(2000, 10);
}

// Calls action with the start value immediately, before any delay, so the caller's display is
// right from the beginning. It runs on unscaled time and so goes on while the game's time scale is
// zero. The tween gets neither id nor target, so the returned handle is the way to stop it.
tween::Tween TweenBase::DoValueActing(std::function<void(float)> action, float from, float to, float time,
                                      tween::Ease ease, float delayTime, std::function<void()> onStop) {
    if (action) action(from);
    // Shared between getter and setter because both outlive this call.
    auto value = std::make_shared<float>(from);
    auto t = tween::Tweens::To<float>([value] { return *value; },
                                      [value, action](float v) {
                                          *value = v;
                                          if (action) action(v);
                                      },
                                      to, time)
                 .SetStartValue({from, 0, 0, 0})
                 .SetDelay(delayTime)
                 .SetLoops(1)
                 .SetEase(ease)
                 .SetUpdate(true);
    if (onStop) t.OnComplete(std::move(onStop));
    return t;
}

tween::Tween TweenBase::DoPositionActing(engine::SceneObject* go, Vector3 from, Vector3 to, float time,
                                         tween::Ease ease, float delayTime, std::function<void()> onStop,
                                         std::function<void()> onTick) {
    if (!engine::IsLive(go)) {
        LogManager::LogError("game object is invalid");
        return {};
    }
    engine::Transform* t = go->GetTransform();
    t->SetLocalPosition(from);
    // A squared distance below 1e-10, that is less than 0.00001 units, counts as already there.
    // The result is then an empty tween, and neither onTick nor onStop is called.
    if ((to - from).sqrMagnitude() < 1e-10f) return {};
    auto tw = tween::Tweens::To<Vector3>([t] { return t->LocalPosition(); },
                                         [t, onTick](Vector3 v) {
                                             // The position is written before onTick runs, so the
                                             // callback sees the object where this step put it.
                                             t->SetLocalPosition(v);
                                             if (onTick) onTick();
                                         },
                                         to, time)
                  .SetTarget(t)
                  .SetDelay(delayTime)
                  .SetLoops(1)
                  .SetEase(ease)
                  .SetUpdate(false);
    if (onStop) tw.OnComplete(std::move(onStop));
    return tw;
}

// Passes from as the tween's start value and does not write it to the image up front. An image
// that is no longer live gives an empty tween.
tween::Tween TweenBase::DoColor(engine::Image* image, engine::Color from, engine::Color to, float time) {
    if (!engine::IsLive(image)) return {};
    return tween::Tweens::To<engine::Color>([image] { return image->color; },
                                            [image](engine::Color c) { image->color = c; }, to, time)
        .SetStartValue({from.r, from.g, from.b, from.a})
        .SetTarget(image);
}

tween::Tween TweenBase::DoPositionActingWithConstantDeceleration(engine::SceneObject* go, Vector3 from, Vector3 to,
                                                                 float time, float delayTime,
                                                                 std::function<void()> onStop) {
    if (!engine::IsLive(go)) {
        LogManager::LogError("game object is invalid");
        return {};
    }
    engine::Transform* t = go->GetTransform();
    t->SetLocalPosition(from);
    if ((to - from).sqrMagnitude() < 1e-10f) return {};
    struct Motion {
        float speed, deceleration, progress = 0;
    };
    // Speed is in path fractions per second and falls evenly to zero over time, which takes twice
    // the average speed at the start. For time 2 it is 1 with a deceleration of -0.5, and the
    // fraction covered is 1 * 2 - 0.5 * 0.5 * 4 = 1, the whole way.
    float speed = MathUtils::SafeDivideFloat(2, time);
    auto motion = std::make_shared<Motion>(Motion{speed, MathUtils::SafeDivideFloat(-speed, time)});
    auto driver = std::make_shared<float>(0.0f);
    auto tw = tween::Tweens::To<float>([driver] { return *driver; },
                                       [driver, motion, t, from, to](float v) {
                                           *driver = v;
                                           float dt = engine::Time::DeltaTime();
                                           motion->speed += motion->deceleration * dt;
                                           motion->progress += motion->speed * dt;
                                           t->SetLocalPosition(from + (to - from) * motion->progress);
                                       },
                                       1, time)
                  .SetTarget(t)
                  .SetDelay(delayTime)
                  .SetEase(tween::Ease::Linear);
    if (onStop) tw.OnComplete(std::move(onStop));
    return tw;
}

// Builds a wobble around z that ends upright. An angle of 30 visits -30, 15, -30, 15, -30, 15 and
// 0, with x and y turned to 0 as well.
tween::Sequence TweenBase::DoRotate(engine::Transform* transform, float angle, float time, float delayTime,
                                    float intervalTime, int times) {
    if (!engine::IsLive(transform)) {
        LogManager::LogError("transform is invalid");
        return {};
    }
    tween::Sequence s = tween::Tweens::NewSequence();
    const float e = angle;
    // Each of the seven swings takes the full time, so a time of 0.1 with an interval of 0.5 makes
    // one pass 1.2 long.
    for (float a : {-e, e / 2, -e, e / 2, -e, e / 2, 0.0f})
        s.Append(tween::Tweens::ToEuler([transform] { return transform->EulerAngles(); },
                                        [transform](Vector3 v) { transform->SetEulerAngles(v); }, {0, 0, a}, time,
                                        tween::RotateMode::Fast)
                     .SetTarget(transform));
    s.AppendInterval(intervalTime);
    // With Yoyo every second pass runs backwards and therefore begins with the interval.
    s.SetLoops(times, tween::LoopType::Yoyo).SetDelay(delayTime).SetTarget(transform);
    return s;
}

tween::Tween TweenBase::DoRotationActing(engine::SceneObject* go, Vector3 from, Vector3 to, float time,
                                         float delayTime, std::function<void()> onStop) {
    if (!engine::IsLive(go)) {
        LogManager::LogError("game object is invalid");
        return {};
    }
    engine::Transform* t = go->GetTransform();
    t->SetLocalEulerAngles(from);
    if ((to - from).sqrMagnitude() < 1e-10f) return {};
    // The getter returns the given start vector and not the angles read back from the transform,
    // which may come back in another equivalent form.
    auto tw = tween::Tweens::To<Vector3>([from] { return from; }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, to,
                                         time)
                  .SetTarget(t)
                  .SetDelay(delayTime)
                  .SetLoops(1)
                  .SetEase(tween::Ease::Linear);
    if (onStop) tw.OnComplete(std::move(onStop));
    return tw;
}

// Fades a whole panel through its canvas group, 1 to 0 when isOut is set and 0 to 1 otherwise. The
// alpha is not written up front, so during a delay the panel keeps its present alpha. No handle is
// returned; the tween's target is the canvas group.
void TweenBase::GUIAlpha(bool isOut, engine::RectTransform* rectTransform, float time, float delayTime,
                         std::function<void()> onStop) {
    if (!engine::IsLive(rectTransform)) {
        LogManager::LogError("rect transform is invalid");
        return;
    }
    engine::SceneObject* go = rectTransform->GetSceneObject();
    auto* group = SceneObjectHelper::TouchComponent<engine::CanvasGroup>(go);
    if (!group) {
        LogManager::LogError("can't get canvas group of ", go->Name());
        return;
    }
    float from = isOut ? 1.0f : 0.0f, to = isOut ? 0.0f : 1.0f;
    auto tw = tween::Tweens::To<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to,
                                       time)
                  .SetStartValue({from, 0, 0, 0})
                  .SetTarget(group)
                  .SetDelay(delayTime)
                  .SetLoops(1)
                  .SetEase(tween::Ease::Linear);
    if (onStop) tw.OnComplete(std::move(onStop));
}
