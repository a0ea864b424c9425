#pragma once
// Greying, darkening and fading UI images. Null images are left alone.
//
// The grey material is the shared "UI/Materials/UIGrey.mat", loaded on the first greying and
// kept for the run.
#include <memory>

namespace engine {
class Image;
class Material;
}

class ImageHelper {
public:
    // Grey: the image takes the shared grey material once it has loaded; else its material is
    // cleared. The fade over `time` belongs to the UI's grey-time component.
    static void MakeGrey(engine::Image* image, bool isGrey, float time);
    // Colour (1 - power, 1 - power, 1 - power, 1) when black, else opaque white.
    static void HalfBlack(engine::Image* image, bool isBlack, float power);
    // Alpha becomes 1 - alpha when isAlpha; else nothing changes.
    static void MakeAlpha(engine::Image* image, bool isAlpha, float alpha);

    static void ResetForTests();
};
