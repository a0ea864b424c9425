/*
 * Builds tweens that move, rotate, scale, resize or recolour one engine object. A simple property
 * goes through Bound, which hands a getter and a setter to Tweens::To; rotations, paths and jumps
 * call ToEuler, ToPath and ToJump directly, because these need extra settings. On either route the
 * object is first checked to be live and is set as the tween's target last. The getter runs when
 * the tween starts, not here, so a tween picks up changes made to the object during its delay.
 */
#include "platform/tween/Shortcuts.h"

#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace tween {
namespace {

using engine::Vector3;

// A tween of one property of `o`, bound to it; nothing for a null or destroyed object.
template <class T, class O, class Get, class Set>
Tween Bound(O* o, T end, float duration, Get get, Set set) {
    // An empty handle resolves to no tween, so calls chained onto it, such as SetDelay or
    // OnComplete, do nothing.
    if (!engine::IsLive(o)) return {};
    // The lambdas hold a raw pointer. SetTarget keeps them from running after the object is
    // destroyed, since Goto kills such a tween before it reads or writes. Giving the returned
    // tween another target removes that guard.
    return Tweens::To<T>([o, get] { return get(o); }, [o, set](T v) { set(o, v); }, end, duration).SetTarget(o);
}

}  // namespace

Tween DoMove(engine::Transform* t, Vector3 end, float duration) {
    return Bound<Vector3>(t, end, duration, [](auto* o) { return o->Position(); },
                          [](auto* o, Vector3 v) { o->SetPosition(v); });
}
Tween DoLocalMove(engine::Transform* t, Vector3 end, float duration) {
    return Bound<Vector3>(t, end, duration, [](auto* o) { return o->LocalPosition(); },
                          [](auto* o, Vector3 v) { o->SetLocalPosition(v); });
}
Tween DoScale(engine::Transform* t, Vector3 end, float duration) {
    return Bound<Vector3>(t, end, duration, [](auto* o) { return o->LocalScale(); },
                          [](auto* o, Vector3 v) { o->SetLocalScale(v); });
}
// One number serves all three axes: 2 gives an end scale of (2, 2, 2).
Tween DoScale(engine::Transform* t, float end, float duration) { return DoScale(t, Vector3{end, end, end}, duration); }

Tween DoRotate(engine::Transform* t, Vector3 end, float duration, RotateMode mode) {
    if (!engine::IsLive(t)) return {};
    // Angles take their own route because Fast mode wraps the change to the short way round, which
    // a plain Vector3 tween wouldn't do.
    return Tweens::ToEuler([t] { return t->EulerAngles(); }, [t](Vector3 v) { t->SetEulerAngles(v); }, end, duration,
                           mode)
        .SetTarget(t);
}
Tween DoLocalRotate(engine::Transform* t, Vector3 end, float duration, RotateMode mode) {
    if (!engine::IsLive(t)) return {};
    return Tweens::ToEuler([t] { return t->LocalEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, end,
                           duration, mode)
        .SetTarget(t);
}

Tween DoPath(engine::Transform* t, std::vector<Vector3> waypoints, float duration) {
    if (!engine::IsLive(t)) return {};
    return Tweens::ToPath([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, std::move(waypoints),
                          duration)
        .SetTarget(t);
}
Tween DoLocalPath(engine::Transform* t, std::vector<Vector3> waypoints, float duration) {
    if (!engine::IsLive(t)) return {};
    return Tweens::ToPath([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                          std::move(waypoints), duration)
        .SetTarget(t);
}

Tween DoJump(engine::Transform* t, Vector3 end, float power, int jumps, float duration) {
    if (!engine::IsLive(t)) return {};
    return Tweens::ToJump([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, power, jumps,
                          duration)
        .SetTarget(t);
}
Tween DoLocalJump(engine::Transform* t, Vector3 end, float power, int jumps, float duration) {
    if (!engine::IsLive(t)) return {};
    return Tweens::ToJump([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, power,
                          jumps, duration)
        .SetTarget(t);
}

Tween DoAnchorPos3D(engine::RectTransform* t, Vector3 end, float duration) {
    return Bound<Vector3>(t, end, duration, [](auto* o) { return o->AnchoredPosition3D(); },
                          [](auto* o, Vector3 v) { o->SetAnchoredPosition3D(v); });
}
Tween DoSizeDelta(engine::RectTransform* t, engine::Vector2 end, float duration) {
    return Bound<engine::Vector2>(t, end, duration, [](auto* o) { return o->SizeDelta(); },
                                  [](auto* o, engine::Vector2 v) { o->SetSizeDelta(v); });
}

Tween DoColor(engine::Graphic* g, engine::Color end, float duration) {
    return Bound<engine::Color>(g, end, duration, [](auto* o) { return o->color; },
                                [](auto* o, engine::Color c) { o->color = c; });
}
Tween DoFade(engine::Graphic* g, float end, float duration) {
    // Writes the alpha alone and leaves red, green and blue to other code. DoColor writes alpha
    // too, so when both run on one graphic, the tween made later sets the alpha last.
    return Bound<float>(g, end, duration, [](auto* o) { return o->color.a; }, [](auto* o, float a) { o->color.a = a; });
}
Tween DoFade(engine::CanvasGroup* g, float end, float duration) {
    return Bound<float>(g, end, duration, [](auto* o) { return o->alpha; }, [](auto* o, float a) { o->alpha = a; });
}

}  // namespace tween
