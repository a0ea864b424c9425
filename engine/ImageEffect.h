#pragma once
// A post effect on a camera: it turns the camera's drawn image into the one shown. Headless
// the drawing step runs it over the CPU frame (engine/ScreenCapture.h); the window renderer
// draws its passes. The blur the UI puts behind popups is built from GaussianBlur below.
#include "engine/Component.h"

namespace engine {

class Texture2D;

class ImageEffect : public Script {
public:
    // `destination` has the source's size and format.
    virtual void OnRenderImage(const Texture2D& source, Texture2D& destination) = 0;
};

// The separable blur of the image effects: the source drawn bilinearly into an image its size
// shifted right by `downSampleNum` bits, then `iterations` times a horizontal and a vertical
// pass of seven taps (weights 0.0205, 0.0855, 0.232, 0.324, 0.232, 0.0855, 0.0205) spaced
// 2^-downSampleNum x spread + i texels of the small image apart in iteration i, clamped at the
// edges; the result drawn bilinearly into the destination.
void GaussianBlur(const Texture2D& source, Texture2D& destination, int downSampleNum, float spread, int iterations);

}  // namespace engine
