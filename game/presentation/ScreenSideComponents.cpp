/*
 * Each component here works from its own engine callbacks, except the background row, which moves
 * only when its caller hands it a step. The star hooks its button in Start and unhooks it in
 * OnDestroy with the same token, the scale adapter acts once in Awake, and the trail is emptied at
 * both ends of its use. The background row keeps its state in the order of its list, so recycling
 * a piece also reorders the list.
 */
#include "game/presentation/ScreenSideComponents.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TrailRenderer.h"
#include "engine/Transform.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"

// ---- StarItem

void StarItem::Start() {
    // Without a button the star cannot be clicked and `_button` stays empty, which OnDestroy
    // accepts.
    engine::Button* button = startItem ? startItem->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    _button = button;
    engine::Ref<StarItem> self(this);
    // `this` is the token OnDestroy removes the handler by, while the captured Ref keeps a late
    // click from reaching a destroyed star.
    button->onClick.Add(engine::Event<>::Handler::WithToken(this, [self] {
        if (self && self->ClickCallback) self->ClickCallback(self->index);
    }));
}

void StarItem::OnDestroy() {
    // The handler body is empty because only the token has to match the one added in Start.
    if (auto* button = dynamic_cast<engine::Button*>(_button.Get()))
        button->onClick.Remove(engine::Event<>::Handler::WithToken(this, [] {}));
}

void StarItem::SetShine(bool isShine) {
    if (StaImg) StaImg->GetSceneObject()->SetActive(isShine);
}

// ---- AutoSetUIScaleOrSize

void AutoSetUIScaleOrSize::Awake() {
    const ::ScreenDevice* screen = ManagerMediator::ScreenDevice();
    if (!screen) return;
    if (IsSingleDirection) {
        // With a single direction, horizontal elements adapt only when IsOverScale is set and
        // vertical ones only when it is not; Both passes in either case.
        if (DirType == DirectionType::OnlyHorizontal && !screen->IsOverScale) return;
        if (DirType == DirectionType::OnlyVertical && screen->IsOverScale) return;
    }
    if (IsScale) {
        // Flat UI: the zero depth scale is what the element has always had.
        const engine::Vector2 s = screen->GetUIScale(IsSingleDirection);
        GetTransform()->SetLocalScale({s.x, s.y, 0});
    } else if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) {
        rect->SetSizeDelta(screen->GetUISize(IsSingleDirection));
    }
}

// ---- TrailHelper

void TrailHelper::Awake() {
    _traiObj = GetComponent<engine::TrailRenderer>();
    _tempTraiObj = _traiObj;
    ClearTrail();
}

void TrailHelper::OnEnable() { _traiObj = _tempTraiObj; }

void TrailHelper::OnDisable() { ClearTrail(); }

void TrailHelper::ClearTrail() {
    if (_traiObj) _traiObj->Clear();
}

// ---- ZhuiJiBackgroundMoveHelper

void ZhuiJiBackgroundMoveHelper::SetPostion(float x, float) {
    engine::SceneObject* first = nullptr;
    engine::SceneObject* last = nullptr;
    std::size_t firstIndex = 0;
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        engine::SceneObject* piece = _targets[i].Get();
        if (!piece) continue;
        engine::Transform* t = piece->GetTransform();
        const engine::Vector3 p = t->LocalPosition();
        // Depth is forced to zero on each step; a positive x moves the piece left.
        t->SetLocalPosition({p.x - x, p.y, 0});
        if (!first) {
            first = piece;
            firstIndex = i;
        }
        last = piece;
    }
    // With a single live piece there is no other end to move it to.
    if (!first || !flag || first == last) return;
    // Measured in world space after the step, while the pieces themselves move in local space.
    const float distance = std::abs(first->GetTransform()->Position().x - flag->GetTransform()->Position().x);
    if (distance < _constdis) return;
    const engine::Vector3 end = last->GetTransform()->LocalPosition();
    // With the last piece at local x 1024, the first one lands at 1536.
    first->GetTransform()->SetLocalPosition({end.x + 512, end.y, end.z});
    // The reference is copied before the erase, which shifts the later entries into its slot.
    engine::Ref<engine::SceneObject> moved = _targets[firstIndex];
    _targets.erase(_targets.begin() + static_cast<std::ptrdiff_t>(firstIndex));
    _targets.push_back(moved);
}
