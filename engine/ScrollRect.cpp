/*
 * Moves a content rectangle inside a view rectangle and keeps scrollbars and listeners in step.
 * Drag and wheel handlers set the content's anchored position at once; LateUpdate then adds spring
 * or inertia motion while no drag runs, measures the drag's speed while one does, and reports
 * changes. All limits are worked out in the view's local space from cached bounds, so UpdateBounds
 * has to run before CalculateOffset. Scrollbars feed back through SetNormalizedPosition, with a
 * flag that stops the loop while this code sets them.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectTransform.h"
#include "engine/Scrollbar.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Runs during static initialization, so the type is described without an explicit call; the comma
// expression only supplies a value to store.
[[maybe_unused]] const bool registered = (DescribeComponent<ScrollRect>(), true);

// A critically damped spring towards the target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A rational approximation of e^-x. For x of zero or more it stays between 0 and 1, so a long
    // frame can't make the spring blow up.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        // Output already equals the target, so the speed ends at zero and the spring doesn't carry
        // on past it.
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// The resistance of pulling past the bounds: slower the farther it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign of the pull and stays below viewSize. With a view of 500, a pull
    // of 100 gives 1 - 1/1.11, about 0.099, so the content shows about 49.5 past the edge.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// Null when no viewport is set and the object has a plain transform; callers check for it.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(GetTransform());
}

ScrollRect::Bounds ScrollRect::ContentBoundsNow() const {
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    if (!c || !view) return {};
    auto corners = c->GetWorldCorners();
    // Starting from infinities lets the first corner set both limits. Taking the extremes of all
    // corners in view space gives an axis-aligned box even when the content is rotated or scaled.
    Vector2 min{Mathf::Infinity, Mathf::Infinity}, max{-Mathf::Infinity, -Mathf::Infinity};
    for (Vector3 w : corners) {
        Vector3 p = view->InverseTransformPoint(w);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return {min, max};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    // The cached bounds keep their last values when there is no view.
    if (!view) return;
    Rect r = view->GetRect();
    _viewBounds = {{r.x, r.y}, {r.xMax(), r.yMax()}};
    _contentBounds = ContentBoundsNow();
    RectTransform* c = content.Get();
    if (!c) return;
    // Content smaller than the view is treated as the view's size, grown around its pivot, so
    // it rests where its pivot says instead of sliding about.
    Vector2 size = _contentBounds.Size();
    Vector2 viewSize = _viewBounds.Size();
    Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0) {
            // With a view 100 high, content 60 high and a pivot y of 1, the excess of 40 all goes
            // below: min drops by 40 and max stays, so the content rests at the top.
            At(_contentBounds.min, axis) -= excess * At(pivot, axis);
            At(_contentBounds.max, axis) += excess * (1 - At(pivot, axis));
        }
    }
}

// Gives the correction that, added to a move of delta, brings the content back to cover the view;
// zero means the move is within bounds. For a view from 0 to 100 and content from -20 to 180, a
// delta of 50 leaves a gap of 30 on the left, so offset.x is -30. Gaps up to 0.001 are ignored,
// and a locked axis gets no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = _contentBounds.min, max = _contentBounds.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = _viewBounds.max.x - max.x;
        float minOffset = _viewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = _viewBounds.max.y - max.y;
        float minOffset = _viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->AnchoredPosition();
    // A locked axis keeps its present coordinate, whatever the caller worked out for it.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        // The cached bounds moved with the content, and later offset and scrollbar calculations
        // read them.
        UpdateBounds();
    }
}

void ScrollRect::OnEnable() {
    // Scrollbars set as fields (by a template) are heard from here on.
    SetHorizontalScrollbar(_horizontalScrollbar.Get());
    SetVerticalScrollbar(_verticalScrollbar.Get());
    UpdateBounds();
    // Records the current state as already seen, so enabling alone doesn't count as a change in
    // LateUpdate.
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2::zero();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Pressing stops a gliding content even if no drag follows.
    _velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled()) return;
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    UpdateBounds();
    _pointerStartLocalCursor = Vector2::zero();
    // The pointer is kept in the view's space, which doesn't move with the content, so later
    // differences measure pointer travel alone.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.position, eventData.PressEventCamera(),
                                                             _pointerStartLocalCursor);
    _contentStartPosition = c->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled()) return;
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.position, eventData.PressEventCamera(),
                                                                  local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so the resistance
    // applied below doesn't build up from one event to the next.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
    // Past the bounds the content follows the pointer less and less.
    Vector2 offset = CalculateOffset(position - c->AnchoredPosition());
    // This puts the content exactly at its bound; the elastic branch then lets it go past by the
    // reduced distance. Clamped movement stays at the bound.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = _viewBounds.Size();
        if (offset.x != 0) position.x = position.x - RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y = position.y - RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1;
    if (vertical && !horizontal) {
        // With one free axis the stronger wheel direction drives it, so a sideways wheel can
        // scroll a vertical list. A scrollDelta of (3, -1) becomes (3, 1) after the flip, then (0,
        // 3).
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    // Unscaled time keeps the scrolling independent of the game's time scale.
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes precedence over inertia on an axis that is out of bounds, while the
            // other axis can go on gliding.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(_velocity, axis);
                float smooth = elasticity;
                At(position, axis) = SmoothDamp(At(c->AnchoredPosition(), axis), At(c->AnchoredPosition(), axis) + At(offset, axis),
                                               speed, smooth, dt);
                // Speeds under 1 are dropped, here and for inertia, so the motion comes to an end
                // instead of creeping on.
                if (std::fabs(speed) < 1) speed = 0;
                At(_velocity, axis) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 falls to about 367 after half a second, in one step or many.
                At(_velocity, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(_velocity, axis)) < 1) At(_velocity, axis) = 0;
                At(position, axis) += At(_velocity, axis) * dt;
            } else {
                At(_velocity, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide has moved the position since the first offset was taken, so the correction
            // is worked out again for the new move.
            offset = CalculateOffset(position - c->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && inertia && dt > 0) {
        Vector2 newVelocity = (c->AnchoredPosition() - _prevPosition) / dt;
        // Blending evens out jumps in pointer speed, and the result becomes the glide after
        // release. At a dt of 0.02 the weight is 0.2, so a speed of 0 moves to 100 when the
        // content travels at 500.
        _velocity = Vector2(Mathf::Lerp(_velocity.x, newVelocity.x, dt * 10), Mathf::Lerp(_velocity.y, newVelocity.y, dt * 10));
    }
    // Comparing with the last recorded state also catches moves, resizes and content changes made
    // by other code.
    if (_viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds || c->AnchoredPosition() != _prevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(NormalizedPosition());
        // Has to follow the velocity step above, which needs the previous position to measure
        // travel.
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) _prevPosition = c->AnchoredPosition();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    // Setting a bar's value can call the listeners added below; the flag keeps them from moving
    // the content in response.
    _updatingScrollbars = true;
    if (Scrollbar* bar = _horizontalScrollbar.Get()) {
        float size = _contentBounds.Size().x;
        // The handle shows the visible share of the content and shrinks while it is pulled past an
        // edge. A view of 100 over content of 400 gives 0.25, and 0.2 when pulled 20 past.
        bar->SetSize(size > 0 ? Mathf::Clamp01((_viewBounds.Size().x - std::fabs(offset.x)) / size) : 1);
        bar->SetValue(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = _verticalScrollbar.Get()) {
        float size = _contentBounds.Size().y;
        bar->SetSize(size > 0 ? Mathf::Clamp01((_viewBounds.Size().y - std::fabs(offset.y)) / size) : 1);
        bar->SetValue(VerticalNormalizedPosition());
    }
    _updatingScrollbars = false;
}

// The hidden length on the view's left divided by the total hidden length. For a view from 0 to
// 100 and content from -50 to 250, 200 is hidden and the result is 50 / 200 = 0.25. It isn't
// clamped, so a pull past the bounds gives values below 0 or above 1.
float ScrollRect::HorizontalNormalizedPosition() const {
    Bounds bounds = ContentBoundsNow();
    RectTransform* view = ViewRect();
    if (!view) return 0;
    Rect r = view->GetRect();
    float hidden = (bounds.max.x - bounds.min.x) - r.width;
    // Content that fits has nothing to divide by, so the answer is one end or the other, depending
    // on whether it starts before the view does.
    if (hidden <= 0) return r.x > bounds.min.x ? 1.0f : 0.0f;
    return (r.x - bounds.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
    Bounds bounds = ContentBoundsNow();
    RectTransform* view = ViewRect();
    if (!view) return 0;
    Rect r = view->GetRect();
    float hidden = (bounds.max.y - bounds.min.y) - r.height;
    if (hidden <= 0) return r.y > bounds.min.y ? 1.0f : 0.0f;
    return (r.y - bounds.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// The reverse of the getters: it finds where the content's lower edge must lie and shifts the
// local position by the difference. With a view from 0 to 100 and content 300 long, 0.25 puts that
// edge at -50.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    Bounds bounds = ContentBoundsNow();
    float hidden = At(bounds.Size(), axis) - At(_viewBounds.Size(), axis);
    float contentMin = At(_viewBounds.min, axis) - value * hidden;
    Vector3 local = c->LocalPosition();
    float target = (axis == 0 ? local.x : local.y) + contentMin - At(bounds.min, axis);
    // Differences of 0.01 or less are left alone, which also leaves the velocity running.
    if (std::fabs((axis == 0 ? local.x : local.y) - target) > 0.01f) {
        (axis == 0 ? local.x : local.y) = target;
        c->SetLocalPosition(local);
        // A leftover glide would otherwise carry the content away from the position just set.
        At(_velocity, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // Unsubscribing first means that setting the same bar again, as OnEnable does, leaves one
    // listener and not two. The listener captures this object and is removed by the same token.
    if (Scrollbar* old = _horizontalScrollbar.Get()) old->onValueChanged.RemoveTarget(this);
    _horizontalScrollbar = bar;
    if (bar)
        bar->onValueChanged.Add(Delegate<void(float)>::WithToken(this, [this](float v) {
            if (!_updatingScrollbars) SetHorizontalNormalizedPosition(v);
        }));
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = _verticalScrollbar.Get()) old->onValueChanged.RemoveTarget(this);
    _verticalScrollbar = bar;
    if (bar)
        bar->onValueChanged.Add(Delegate<void(float)>::WithToken(this, [this](float v) {
            if (!_updatingScrollbars) SetVerticalNormalizedPosition(v);
        }));
}

// References go through the map, so they can point at the copy's own objects. Listeners of
// onValueChanged, velocity and drag state are not carried over.
void ScrollRect::CopyFrom(const ScrollRect& o, const CloneMap& map) {
    content = map.Map(o.content.Get());
    viewport = map.Map(o.viewport.Get());
    horizontal = o.horizontal;
    vertical = o.vertical;
    movementType = o.movementType;
    elasticity = o.elasticity;
    inertia = o.inertia;
    decelerationRate = o.decelerationRate;
    scrollSensitivity = o.scrollSensitivity;
    // The setter is used instead of a plain assignment so that the copy subscribes to its bar.
    SetHorizontalScrollbar(map.Map(o._horizontalScrollbar.Get()));
    SetVerticalScrollbar(map.Map(o._verticalScrollbar.Get()));
}

// The scrollbar entries name the members directly and so bypass the setters; the subscription then
// waits for OnEnable.
void ScrollRect::Fields(FieldTable<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::_horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::_verticalScrollbar);
}

}  // namespace engine
