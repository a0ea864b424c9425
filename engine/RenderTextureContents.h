#pragma once
// Pictures put into render textures from the CPU: a video player's frames. The window shows a
// render texture's picture in place of what a camera drew into it. Kept beside the textures;
// a texture that is gone has no picture. Main thread.
#include <memory>

#include "engine/Texture.h"

namespace engine {

class RenderTextureContents {
public:
    static void Set(const std::shared_ptr<RenderTexture>& texture, std::shared_ptr<Texture2D> picture);
    // Null when nothing was put in, or after Release.
    static std::shared_ptr<Texture2D> Get(const RenderTexture* texture);
    // Drops the picture, so no old frame shows.
    static void Release(const RenderTexture* texture);
};

}  // namespace engine
