#pragma once
// The full-screen passes of image effects, on the CPU: Blit draws a source image into a
// destination (bilinear, any sizes) through a built-in kernel chosen by the material's shader
// and the pass; a material without a shader, or a shader without a kernel, copies. The same
// kernels run headless and in the window (the renderer reads a camera's frame back, runs its
// effects and shows the result). Kernels:
//  - "Camera/Gaussian Blur": pass 0 copies; passes 1 and 2 blur along x and along y with seven
//    taps (weights 0.0205, 0.0855, 0.232, 0.324, 0.232, 0.0855, 0.0205) "_DownSampleValue"
//    source texels apart, clamped at the edges;
//  - "Custom/Camera/Fade": the colour times "_Fade" (1 leaves the image, 0 is black);
//  - "Custom/Camera/MotionBlur": a radial blur towards ("OffsetX", "OffsetY") in parts of the
//    image: outside the sharp radius "QuYu" each pixel averages "IterationNumber" taps along
//    the line to the centre, spread by "Intensity" times a strength that starts at
//    "QuYuIntensity" on the radius and grows with the distance.
// Temporary images live from GetTemporary to ReleaseTemporary inside one frame's effects.
// Calls are recorded while a recording runs, so a test reads the passes and sizes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace engine {

class Material;

class Graphics {
public:
    struct BlitCall {
        std::string shader;  // "" without a material or shader
        int pass = -1;
        int sourceWidth = 0, sourceHeight = 0, destinationWidth = 0, destinationHeight = 0;
        std::map<std::string, float> floats;  // the material's floats at the call
    };

    static void Blit(const Texture2D& source, Texture2D& destination);
    // The fade and the motion blur have one pass (any number); the blur blurs in passes 1 and 2.
    static void Blit(const Texture2D& source, Texture2D& destination, const Material* material, int pass = -1);

    static std::shared_ptr<Texture2D> GetTemporary(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    static void ReleaseTemporary(std::shared_ptr<Texture2D>& texture);
    // Temporaries taken and not yet released.
    static int TemporaryCount();

    static void StartRecording();
    static std::vector<BlitCall> StopRecording();
    static const std::vector<BlitCall>& Recorded();
    static void ResetForTests();
};

}  // namespace engine
