#pragma once
// The screen model: loaded with the design ("datum") resolution, it sets the render resolution
// one pixel below the chosen size on each axis and works out what every layout needs: the axis
// the canvases match, how far the UI reaches beyond the datum, the camera viewport and the
// aspect difference the camera configs use. A plain object; each hub keeps its own.
#include <vector>

#include "engine/Rect.h"
#include "engine/Screen.h"
#include "engine/Vector.h"

class ScreenDevice {
public:
    engine::Vector2 DatumResolution;
    engine::Vector2 OriginalResolution;
    float DatumAspectRatio = 0;
    float ScreenAspectRatio = 0;
    bool IsOverScale = false;
    engine::Vector2 UIResolution;
    engine::Vector2 CurrentResolution;
    engine::Vector2 ShowResolution;
    float MatchWidthOrHeight = 0;
    float UIScale = 0;
    float ScreenScale = 0;
    float UIScreenScale = 0;
    float AspectScale = 0;
    engine::Rect CameraRect;
    bool IsNotchInScreen = false;

    float CurrentScreenRatio() const;
    float DatumScreenRatio() const;
    // Negative on screens taller than the datum.
    float ScreenRatioDiff() const { return DatumScreenRatio() - CurrentScreenRatio(); }
    bool IsLandscape() const { return DatumResolution.x > DatumResolution.y; }
    // False keeps the screen from sleeping; true returns to the system's time-out.
    void SetIsScreenCanDarken(bool value);

    void Load(float datumWidth, float datumHeight);
    void SetResolutionToDatumAspectRation();
    // The supported resolutions of the screen's current aspect, one per width.
    std::vector<engine::Resolution> GetSameAspectRationResolutions() const;
    // The smallest of those at least as wide as the datum; the original size when none is.
    engine::Vector2 GetSmallestResolutionLargerThanDatum() const;
    void ResetResolution();
    engine::Vector2 GetUIScale(bool isSingleDirection) const;
    engine::Vector2 GetUISize(bool isSingleDirection) const;
};
