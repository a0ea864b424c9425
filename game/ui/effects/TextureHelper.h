#pragma once
// Texture operations on CPU pixels; each gives a new texture (a sprite for ToSprite) and
// reports bad input on the client log, never throwing.
#include <memory>
#include <vector>

#include "engine/Rect.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

class TextureHelper {
public:
    // The whole texture, pivot (0, 0); null for no texture.
    static std::shared_ptr<engine::Sprite> ToSprite(const std::shared_ptr<engine::Texture2D>& texture);
    // Pixel-wise sums of the textures of the first one's size (the bytes saturate at 255).
    static std::shared_ptr<engine::Texture2D> CombineTexture2Ds(const std::vector<std::shared_ptr<engine::Texture2D>>& textures);
    static std::shared_ptr<engine::Texture2D> ScaleTexture(const std::shared_ptr<engine::Texture2D>& source, int targetWidth,
                                                           int targetHeight);
    static std::shared_ptr<engine::Texture2D> ExtractTexture(const std::shared_ptr<engine::Texture2D>& source, engine::Rect rect);
    // Rows of sprites laid side by side, row after row from the bottom; with isLeftHalf the first
    // sprite of each row gives only its right half.
    static std::shared_ptr<engine::Texture2D> ExtractTextures(const std::vector<std::vector<std::shared_ptr<engine::Sprite>>>& rows,
                                                              engine::Rect rect, bool isLeftHalf);
};

// The screen's pixels at the screen device's current resolution, in a new 24-bit texture.
class ScreenUtils {
public:
    static std::shared_ptr<engine::Texture2D> GetScreenShot();
};
