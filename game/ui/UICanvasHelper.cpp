/*
 * Holds three numbers, the width factor, height factor and match, which turn screen pixels into
 * centred design units. Two routes fill them: resolving the scaler, which also writes its mode and
 * match, or measuring, which just reads it. They start at -1, so one route must run before a point
 * is converted. A later change of screen size has no effect until they are computed again.
 */
#include "game/ui/UICanvasHelper.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "game/ui/SortingLayerType.h"
#include "game/ui/screens/UIModel.h"

namespace {
float ScreenWidth() { return static_cast<float>(engine::Screen::Width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::Height()); }
}  // namespace

engine::CanvasScaler* UICanvasHelper::FindDefaultScaler() const {
    engine::Canvas* canvas = UIModel::Instance()->GetCanvas(SortingLayerType::Default);
    return canvas ? canvas->GetSceneObject()->GetComponent<engine::CanvasScaler>() : nullptr;
}

engine::CanvasScaler* UICanvasHelper::UICanvasScaler() {
    // A failed lookup leaves the reference empty, so the next call searches again. The reference
    // must be set before the two calls below, since both read it.
    if (!uiCanvasScaler) {
        uiCanvasScaler = FindDefaultScaler();
        if (uiCanvasScaler) {
            SetUIMatch();
            SetSizeScale();
        }
    }
    return uiCanvasScaler.Get();
}

float UICanvasHelper::MatchForAspect(float aspect) {
    // The limits themselves fall in the middle: 1.4 and 1.5 both give 0.5. A 1920x1080 screen
    // (about 1.78) gives 1, and 1024x768 (about 1.33) gives 0.
    if (aspect > 1.5f) return 1;
    if (aspect < 1.4f) return 0;
    return 0.5f;
}

void UICanvasHelper::SetUIMatch() {
    m_fMatchValue = MatchForAspect(ScreenWidth() / ScreenHeight());
    if (engine::CanvasScaler* scaler = uiCanvasScaler.Get()) {
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->matchWidthOrHeight = m_fMatchValue;
    }
}

void UICanvasHelper::SetSizeScale() {
    engine::CanvasScaler* scaler = uiCanvasScaler.Get();
    if (!scaler) return;
    // Design units per pixel: a reference width of 960 on a 1920 pixel screen gives 0.5.
    m_fWidthScale = scaler->referenceResolution.x / ScreenWidth();
    m_fHeightScale = scaler->referenceResolution.y / ScreenHeight();
}

void UICanvasHelper::MeasureWithoutChange() {
    // A scaler found here is not stored, so the set-up in UICanvasScaler still happens on its
    // first use.
    engine::CanvasScaler* scaler = uiCanvasScaler ? uiCanvasScaler.Get() : FindDefaultScaler();
    if (!scaler) {
        // No scaler: screen pixels are design units.
        m_fWidthScale = m_fHeightScale = 1;
        m_fMatchValue = 0;
        return;
    }
    m_fWidthScale = scaler->referenceResolution.x / ScreenWidth();
    m_fHeightScale = scaler->referenceResolution.y / ScreenHeight();
    m_fMatchValue = scaler->matchWidthOrHeight;
}

void UICanvasHelper::SetPositionScale(engine::Vector2& position) const {
    // A linear blend of both factors by the match. With match 1 and height factor 0.5 on a
    // 1920x1080 screen, the corner (1920, 1080) becomes (480, 270).
    float s = (1 - m_fMatchValue) * m_fWidthScale + m_fMatchValue * m_fHeightScale;
    position.x = (position.x - ScreenWidth() / 2) * s;
    position.y = (position.y - ScreenHeight() / 2) * s;
}

engine::Vector2 UICanvasHelper::WorldToScreenPoint(engine::Vector3 pWorldPosition, const engine::Camera* pCamera) const {
    if (!pCamera) pCamera = engine::Camera::Main();
    engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(pCamera, pWorldPosition);
    SetPositionScale(screen);
    return screen;
}
