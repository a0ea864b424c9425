#pragma once
// Converts screen and world points into the UI's design units, relative to the screen centre,
// through the scaler of the Default layer's UI canvas.
#include "engine/Object.h"
#include "engine/Vector.h"
#include "game/core/Singleton.h"

namespace engine {
class Camera;
class CanvasScaler;
}  // namespace engine

class UICanvasHelper : public Singleton<UICanvasHelper> {
public:
    // Resolved on first use; resolving sets the scaler's match and the factors.
    engine::CanvasScaler* UICanvasScaler();
    // The aspect rule: height above 1.5, width below 1.4, else half way.
    void SetUIMatch();
    void SetSizeScale();
    void SetPositionScale(engine::Vector2& position) const;
    void ScreenToUIPoint(engine::Vector2& position) const { SetPositionScale(position); }
    // Null camera: the main camera.
    engine::Vector2 WorldToScreenPoint(engine::Vector3 pWorldPosition, const engine::Camera* pCamera) const;

    // The factors from the current screen and the scaler's reference size and present match,
    // without writing the scaler: what the hit tests use.
    void MeasureWithoutChange();

    static float MatchForAspect(float aspect);
    float WidthScale() const { return m_fWidthScale; }
    float HeightScale() const { return m_fHeightScale; }
    float MatchValue() const { return m_fMatchValue; }

private:
    engine::CanvasScaler* FindDefaultScaler() const;

    engine::Ref<engine::CanvasScaler> uiCanvasScaler;
    float m_fWidthScale = -1;
    float m_fHeightScale = -1;
    float m_fMatchValue = -1;
};
