#pragma once
// Greying, darkening and fading UI images. Null images are left alone.
//
// The grey material is the shared "UI/Materials/UIGrey.mat", loaded on the first greying and
// kept for the run.
#include <memory>

namespace engine {
class Image;
class Material;
class SceneObject;
}

class ImageHelper {
public:
    static constexpr const char* BlurScreenShotGroup = "SetBlurScreenShot";

    // The blurred screenshot behind a popup: the image turns transparent; with the client
    // config's blur on, once the scene has preloaded and no loading screen is open (only the
    // newest request waits), the panel is hidden for the shot and the shot becomes the image's
    // sprite, "BlurScreenShot", centred at the screen's size in canvas units. The image ends
    // opaque white either way.
    static void SetBlurScreenShot(engine::Image* image, engine::SceneObject* panelToHide);
    // Grey: the image takes the shared grey material once it has loaded and its grey-time
    // component fades it from colour to grey over `time`; else its material is cleared and the
    // grey-time component removed.
    static void MakeGrey(engine::Image* image, bool isGrey, float time);
    // Colour (1 - power, 1 - power, 1 - power, 1) when black, else opaque white.
    static void HalfBlack(engine::Image* image, bool isBlack, float power);
    // Alpha becomes 1 - alpha when isAlpha; else nothing changes.
    static void MakeAlpha(engine::Image* image, bool isAlpha, float alpha);

    static void ResetForTests();
};
