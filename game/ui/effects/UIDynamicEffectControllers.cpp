/*
 * Prepares the tweens of effects that fly from one transform to another. SetPlayParam picks the
 * two ends out of the play's arguments with GetTwo, turns both into points of the view's parent
 * rectangle with PointOf and writes them into the view's first RectPosition tween. The rotating
 * and the line kind run that move first, then fetch the ends again and fill a second tween. The
 * results live in the view's transform and tween data, so nothing is prepared until the view has
 * arrived.
 */
#include "game/ui/effects/UIDynamicEffectControllers.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/core/RectTransformHelper.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UIModel.h"

namespace {

// An empty item or an object of another type gives null, which GetTwo then reports as a missing
// end.
engine::Transform* AsTransform(const engine::Ref<engine::Object>& item) { return dynamic_cast<engine::Transform*>(item.Get()); }

std::string NameText(UIDynamicEffectName name) {
    const std::string* member = EnumTableOf<UIDynamicEffectName>().NameOf(name);
    return member ? *member : std::to_string(static_cast<std::int32_t>(name));
}

// Null for no view, no list or an empty list, so callers test a single pointer.
Tween* FirstOfType(TweenGroup* view, ActingType type) {
    if (!view) return nullptr;
    auto tweens = view->GetUIActorsFromType(type);
    return tweens && !tweens->empty() ? tweens->front() : nullptr;
}

// Falls back to the local position when the transform is no RectTransform. SetAnchored makes the
// same choice, so both work on the same kind of coordinate.
engine::Vector3 AnchoredOf(TweenGroup* view) {
    auto* rect = dynamic_cast<engine::RectTransform*>(view->GetTransform());
    return rect ? rect->AnchoredPosition3D() : view->GetTransform()->LocalPosition();
}

void SetAnchored(TweenGroup* view, engine::Vector3 p) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(view->GetTransform())) rect->SetAnchoredPosition3D(p);
    else view->GetTransform()->SetLocalPosition(p);
}

}  // namespace

void UIDynamicEffectControllerBetweenTwo::GetTwo(engine::Transform*& from, engine::Transform*& to,
                                                 const UIDynamicEffectModeParams& modeParams) const {
    from = to = nullptr;
    if (modeParams.empty()) return;
    if (modeParams.size() >= 2) {
        from = AsTransform(modeParams[0]);
        to = AsTransform(modeParams[1]);
    } else {
        // With one item the first play starts and ends at the same transform. A later play has no
        // start, so SetPlayParam returns before it touches the view or its tween.
        to = AsTransform(modeParams[0]);
        from = IsFirstPlay() ? to : nullptr;
    }
    // At most one message per call: a missing start hides a missing end.
    if (!from) LogManager::LogError("invalid ui dynamic effect mode param: can't find From Transform");
    else if (!to) LogManager::LogError("invalid ui dynamic effect mode param: can't find To Transform");
}

// Uses the view without a check, so callers must know it is there. The camera is picked per end,
// which lets one flight start at a UI element and finish at a 3D object.
engine::Vector3 UIDynamicEffectControllerMoveBetweenTwo::PointOf(engine::Transform* end, bool is2D, float z) const {
    auto* parent = dynamic_cast<engine::RectTransform*>(View()->GetTransform()->Parent());
    engine::Camera* camera = is2D ? UIModel::Instance()->UI2DCamera.Get() : UIModel::Instance()->UI3DCamera.Get();
    engine::Vector2 p = RectTransformHelper::GetPointInRectangle(parent, end->Position(), camera);
    return {p.x, p.y, z};
}

void UIDynamicEffectControllerMoveBetweenTwo::SetPlayParam(const UIDynamicEffectModeParams& modeParams) {
    engine::Transform *from = nullptr, *to = nullptr;
    GetTwo(from, to, modeParams);
    if (!from) {
        LogManager::LogError(NameText(Name()), " invalid ui dynamic effect mode param: can't find From Transform");
        return;
    }
    if (!to) {
        LogManager::LogError(NameText(Name()), " invalid ui dynamic effect mode param: can't find To Transform");
        return;
    }
    TweenGroup* view = View();
    if (!view) return;
    // The view's present depth serves both ends, so the flight changes x and y and leaves z alone.
    const float z = AnchoredOf(view).z;
    Tween* tween = FirstOfType(view, ActingType::RectPosition);
    if (!tween) {
        LogManager::LogError("Can't find RectPosition WidgetActor");
        return;
    }
    const engine::Vector3 start = PointOf(from, From2D, z);
    SetAnchored(view, start);
    tween->TweenData.From = {start.x, start.y, start.z, 0};
    const engine::Vector3 end = PointOf(to, To2D, z);
    tween->TweenData.To = {end.x, end.y, end.z, 0};
    tween->PerformActing();
}

Tween* UIDynamicEffectControllerMoveAndRotateBetweenTwo::RotationTween() const { return FirstOfType(View(), ActingType::Rotation); }

// From2D and To2D keep their false defaults in this kind, so both ends go through the 3D camera.
void UIDynamicEffectControllerMoveAndRotate3To3::SetPlayParam(const UIDynamicEffectModeParams& modeParams) {
    UIDynamicEffectControllerMoveBetweenTwo::SetPlayParam(modeParams);
    Tween* rotation = RotationTween();
    engine::Transform *from = nullptr, *to = nullptr;
    GetTwo(from, to, modeParams);
    // Without a rotation tween the move prepared above still stands; just the turn is left out,
    // with no message.
    if (!rotation || !from || !to) return;
    const engine::Vector3 a = from->EulerAngles(), b = to->EulerAngles();
    rotation->TweenData.From = {a.x, a.y, a.z, 0};
    rotation->TweenData.To = {b.x, b.y, b.z, 0};
}

void UIDynamicEffectControllerLineRenderMove2To2D::SetPlayParam(const UIDynamicEffectModeParams& modeParams) {
    UIDynamicEffectControllerMoveBetweenTwo::SetPlayParam(modeParams);
    TweenGroup* view = View();
    // A null view ends here too, since FirstOfType answers null for it; the code below may then
    // use the view unchecked.
    Tween* line = FirstOfType(view, ActingType::LineRendererStartPosition);
    if (!line) {
        LogManager::LogError("Can't find LineRendererStartPosition WidgetActor 0");
        return;
    }
    engine::Transform *from = nullptr, *to = nullptr;
    GetTwo(from, to, modeParams);
    if (!from || !to) return;
    const float z = AnchoredOf(view).z;
    const engine::Vector3 start = PointOf(from, From2D, z), end = PointOf(to, To2D, z);
    // The tween runs from zero to start minus end: start (100, 50) and end (300, 200) give (-200,
    // -150). The z part is 0, because both points share one depth.
    line->TweenData.From = {0, 0, 0, 0};
    line->TweenData.To = {start.x - end.x, start.y - end.y, start.z - end.z, 0};
    view->GetTransform()->SetPosition(start);
}
