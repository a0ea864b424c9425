#pragma once
// The frame last drawn, as pixels of the screen (rows from the bottom). In the window the
// renderer hands its frame over through a reader. Headless there is no rasteriser: the scene's
// picture is a CPU image of the screen's size that the host or a test paints (the source), and
// each drawing step passes it through the image effects of the cameras, lowest depth first.
#include <functional>
#include <memory>

namespace engine {

class Texture2D;

class ScreenCapture {
public:
    // Made at the screen's size on the first ask, and again when the screen's size changed.
    static std::shared_ptr<Texture2D> Source();
    static void SetSource(std::shared_ptr<Texture2D> source);
    // The last drawn frame; the source itself before the first draw and while no effect runs.
    static std::shared_ptr<const Texture2D> Frame();
    // Window host: where the drawn frame comes from; null goes back to the headless frame.
    static void SetFrameReader(std::function<std::shared_ptr<const Texture2D>()> reader);
    // The drawing step of the headless host.
    static void DrawFrame();
    // The frame passed through the enabled image effects of the cameras, lowest depth first.
    static std::shared_ptr<const Texture2D> ThroughEffects(std::shared_ptr<const Texture2D> frame);
    static void ResetForTests();
};

}  // namespace engine
