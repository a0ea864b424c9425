/*
 * Keeps the screen's picture in one static state and runs it through camera effects. DrawFrame
 * stores the processed source as the frame, and Frame hands out the reader's result, else that
 * stored frame, else the source. An installed reader makes DrawFrame do nothing.
 */
#include "engine/ScreenCapture.h"

#include "engine/Camera.h"
#include "engine/ImageEffect.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Texture.h"

namespace engine {
namespace {

struct State {
    std::shared_ptr<Texture2D> source;
    std::shared_ptr<const Texture2D> frame;
    std::function<std::shared_ptr<const Texture2D>()> reader;
};

State& Get() {
    static State s;
    return s;
}

}  // namespace

std::shared_ptr<Texture2D> ScreenCapture::Source() {
    State& s = Get();
    // A source of another size, even one given to SetSource, is replaced here by a new texture.
    if (!s.source || s.source->Width() != Screen::Width() || s.source->Height() != Screen::Height())
        s.source = std::make_shared<Texture2D>("Screen", Screen::Width(), Screen::Height(), TextureFormat::RGB24);
    return s.source;
}

void ScreenCapture::SetSource(std::shared_ptr<Texture2D> source) {
    Get().source = std::move(source);
    // Without this, Frame would go on returning the picture drawn from the previous source.
    Get().frame.reset();
}

std::shared_ptr<const Texture2D> ScreenCapture::Frame() {
    State& s = Get();
    if (s.reader) return s.reader();
    if (s.frame) return s.frame;
    return Source();
}

void ScreenCapture::SetFrameReader(std::function<std::shared_ptr<const Texture2D>()> reader) {
    Get().reader = std::move(reader);
}

void ScreenCapture::DrawFrame() {
    State& s = Get();
    if (s.reader) return;
    s.frame = ThroughEffects(Source());
}

std::shared_ptr<const Texture2D> ScreenCapture::ThroughEffects(std::shared_ptr<const Texture2D> current) {
    if (!current) return current;
    for (Camera* camera : Camera::AllCameras())
        for (ImageEffect* effect : camera->GetSceneObject()->GetComponents<ImageEffect>()) {
            if (!effect->IsActiveAndEnabled()) continue;
            // Each effect writes to a new texture and reads the one before it, so the source keeps
            // its pixels. With no enabled effect the input pointer itself is returned.
            auto out = std::make_shared<Texture2D>("Screen", current->Width(), current->Height(), current->Format());
            effect->OnRenderImage(*current, *out);
            current = std::move(out);
        }
    return current;
}

void ScreenCapture::ResetForTests() { Get() = State{}; }

}  // namespace engine
