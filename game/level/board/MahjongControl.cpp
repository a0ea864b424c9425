/*
 * Handles a board tile's press, look and flight, and switches the preview tiles on and off. A
 * press sets a flag shared by all tiles and marks a free tile as entered; sliding off clears the
 * mark, and a release that still finds it dispatches the pick signal, unless the game is paused or
 * the tile is picked or blocked. Preview tiles ignore pointer input.
 */
#include "game/level/board/MahjongControl.h"

#include <cmath>

#include "engine/Resources.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/board/TileRules.h"
#include "game/level/models/GameModel.h"
#include "platform/tween/Shortcuts.h"

void MahjongControl::Start() {
    if (!IsUnlockShow) return;
    // A preview tile shows its face only and counts as free.
    if (mesh2) mesh2->GetSceneObject()->SetActive(false);
    _canPicked = true;
}

void MahjongControl::SetTemplateId(int face) {
    _templateID = face;
    SetMaterial();
}

void MahjongControl::SetMaterial() {
    if (!imageObj) return;
    if (auto* renderer = imageObj->GetComponent<engine::Renderer>())
        renderer->SetSharedMaterial(GameModel::Instance()->GetModelMaterial(_templateID, false));
}

// Only a change touches the look. The flag starts as true, so a first call with true keeps the
// look the tile was built with.
void MahjongControl::SetCanPicked(bool free) {
    if (_canPicked == free) return;
    _canPicked = free;
    ApplyBodyLook();
}

void MahjongControl::ApplyBodyLook() {
    if (mesh2) {
        const std::string& path = _canPicked ? matNormal : matDisable;
        if (!path.empty()) mesh2->SetSharedMaterial(engine::Resources::Load<engine::Material>(path));
    }
    if (maskObj) maskObj->SetActive(!_canPicked);
}

void MahjongControl::ShowGlow(bool show) {
    _glow = show;
    if (glowObj) glowObj->SetActive(show);
}

// With isPress, only a free tile lights up and only during a press; without it, a blocked tile
// does too.
void MahjongControl::DoOnMouseEnter(bool isPress) {
    if (IsUnlockShow) return;
    if (isPress && !IsMouseDown) return;
    if (_isPicked) return;
    if (isPress && !_canPicked) return;
    if (GameModel::Instance()->IsPaused) return;
    isEnter = true;
    ShowGlow(true);
}

void MahjongControl::DoMouseExit(bool /*isPress*/) {
    if (IsUnlockShow) return;
    ShowGlow(false);
    isEnter = false;
}

void MahjongControl::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    if (IsUnlockShow) return;
    IsMouseDown = true;
    DoOnMouseEnter(true);
}

void MahjongControl::OnPointerExit(engine::PointerEventData& /*eventData*/) {
    if (IsUnlockShow) return;
    DoMouseExit(false);
}

void MahjongControl::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    if (IsUnlockShow) return;
    // Cleared ahead of the checks, so a release while paused leaves neither the press flag nor the
    // outline on.
    IsMouseDown = false;
    ShowGlow(false);
    if (GameModel::Instance()->IsPaused || _isPicked || !_canPicked || !isEnter) return;
    GameSignalManager::Instance()->CommandSignalManager.PickOneModelSignal.Dispatch(this, false);
}

engine::Vector3 MahjongControl::GetDestPos() const {
    engine::Vector3 block = GameModel::Instance()->GetBlockPos(_place.x, _place.y, _place.z);
    // The board lies in the x-z plane, so MiddlePos.y shifts z.
    return {block.x - MiddlePos.x, block.y, block.z - MiddlePos.y};
}

engine::Vector3 MahjongControl::GetResetPos() const {
    engine::Vector3 d = GetDestPos();
    return {d.x, d.y, d.z + GameModel::Instance()->MiddleZ};
}

float MahjongControl::SetPos(float x, float y, float z, int layer, bool fromCurrent) {
    Layer = layer;
    _place = {x, y, z};
    IndexX = board::GridIndex(x);
    IndexY = board::GridIndex(z);
    const engine::Vector3 d = GetDestPos();
    engine::Transform* t = GetTransform();
    if (!fromCurrent) {
        t->SetPosition({0, 0, 0});
        GetSceneObject()->SetActive(true);
    }
    // The tile first overshoots to this multiple of its offset: 4 on layer 0, 8 on layer 1, 28 on
    // layer 6, but 16 on layer 7.
    const int a = layer >= 0 && layer <= 6 ? 4 * layer + 4 : 2 * layer + 2;
    const float af = static_cast<float>(a);
    // The way back is |a - 1| offsets long, at 0.04 s per unit. On layer 0 with d.x = 3 and d.z =
    // 4 it takes 0.04 * 3 * 5 = 0.6 s, and SetPos returns 0.9.
    const float back = 0.04f * std::fabs(af - 1) * std::sqrt(d.x * d.x + d.z * d.z);
    const float middleZ = GameModel::Instance()->MiddleZ;
    // An unfinished flight would pull against the new one; SetTarget below lets the next call find
    // this one.
    tween::Tweens::KillTarget(t);
    tween::Sequence flight = tween::Tweens::NewSequence();
    flight.Append(tween::DoMove(t, {d.x * af, d.y, d.z * af + middleZ}, 0.3f))
        .Append(tween::DoMove(t, {d.x, d.y, d.z + middleZ}, back));
    flight.SetTarget(t);
    return back + 0.3f;
}

// Flies from where the tile is now and does not activate it.
float MahjongControl::ResetPos(const MapPosPoint& slot) {
    return SetPos(slot.Place.x, slot.Place.y, slot.Place.z, slot.Layer, true);
}

// --- preview tiles ---

void UnlockMahjongControl::Start() {
    GameSignalManager::Instance()->CommandSignalManager.ShowUnlockMahjongSignal.AddListener(
        engine::Delegate<void(bool, const std::vector<int>&)>::Bind(this, &UnlockMahjongControl::Show));
}

void UnlockMahjongControl::OnDestroy() {
    // Ends the subscription made in Start, so the signal does not call a destroyed component.
    GameSignalManager::Instance()->CommandSignalManager.ShowUnlockMahjongSignal.RemoveListener(
        engine::Delegate<void(bool, const std::vector<int>&)>::Bind(this, &UnlockMahjongControl::Show));
}

void UnlockMahjongControl::Show(bool show, const std::vector<int>& faceIds) {
    if (show) {
        for (std::size_t i = 0; i < Mahjongs.size(); ++i) {
            MahjongControl* tile = Mahjongs[i].Get();
            if (!tile) continue;
            // Tiles beyond the list get face 0; ids beyond the tiles are ignored.
            tile->SetTemplateId(i < faceIds.size() ? faceIds[i] : 0);
            tile->GetSceneObject()->SetActive(true);
        }
        if (MajCamera) MajCamera->GetSceneObject()->SetActive(true);
        return;
    }
    for (auto& tile : Mahjongs)
        if (tile) tile->GetSceneObject()->SetActive(false);
    if (MajCamera) MajCamera->GetSceneObject()->SetActive(false);
}
