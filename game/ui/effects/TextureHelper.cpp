/*
 * Builds new textures by reading pixels from the sources, writing them into a fresh texture and
 * calling Apply once at the end. The TextureHelper functions are independent and leave their
 * sources unchanged. Unusable input is answered with null where a function checks for it, so
 * callers need to test the result. The screenshot function reads the screen instead of a source
 * texture, which makes the moment of the call matter.
 */
#include "game/ui/effects/TextureHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/Texture.h"
#include "game/core/MathUtils.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/frame/log/LogManager.h"

using engine::Texture2D;

std::shared_ptr<engine::Sprite> TextureHelper::ToSprite(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
                                  {0, 0});
}

std::shared_ptr<Texture2D> TextureHelper::CombineTexture2Ds(const std::vector<std::shared_ptr<Texture2D>>& textures) {
    if (textures.empty() || !textures.front()) {
        LogManager::LogError("参数有误");
        return nullptr;
    }
    const Texture2D& first = *textures.front();
    // Sums are kept as ints, four per pixel in r, g, b, a order, because adding bytes directly
    // would wrap past 255. Pixel 2 occupies entries 8 to 11.
    std::vector<int> sum;
    sum.reserve(first.Pixels().size() * 4);
    for (engine::Color32 c : first.Pixels()) sum.insert(sum.end(), {c.r, c.g, c.b, c.a});
    for (std::size_t i = 1; i < textures.size(); ++i) {
        if (!textures[i]) continue;
        const auto& pixels = textures[i]->Pixels();
        // Equal pixel counts keep the index into sum within range. A texture that does not match
        // is logged and left out, and the others are still combined.
        if (pixels.size() != first.Pixels().size()) {
            LogManager::LogError("参数错误");
            continue;
        }
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            sum[p * 4] += pixels[p].r;
            sum[p * 4 + 1] += pixels[p].g;
            sum[p * 4 + 2] += pixels[p].b;
            sum[p * 4 + 3] += pixels[p].a;
        }
    }
    // Name, size and format come from the first texture, which is why it alone must not be null.
    auto result = std::make_shared<Texture2D>(first.Name(), first.Width(), first.Height(), first.Format(), false);
    std::vector<engine::Color32> out(first.Pixels().size());
    // Clamping happens once, after all the additions, so the order of the textures after the first
    // does not affect the sums: 200 + 100 gives 300 and is stored as 255. Sums of bytes cannot be
    // negative, so no lower bound is needed.
    auto byte = [](int v) { return static_cast<std::uint8_t>(std::min(v, 255)); };
    for (std::size_t p = 0; p < out.size(); ++p)
        out[p] = {byte(sum[p * 4]), byte(sum[p * 4 + 1]), byte(sum[p * 4 + 2]), byte(sum[p * 4 + 3])};
    result->SetPixels(out);
    result->Apply();
    return result;
}

std::shared_ptr<Texture2D> TextureHelper::ScaleTexture(const std::shared_ptr<Texture2D>& source, int targetWidth, int targetHeight) {
    if (!source || targetWidth <= 0 || targetHeight <= 0) {
        LogManager::LogError("参数有误");
        return nullptr;
    }
    auto result = std::make_shared<Texture2D>(source->Name(), targetWidth, targetHeight, source->Format(), true);
    // These are the steps in normalised texture coordinates. A target width of 4 samples u at 0,
    // 0.25, 0.5 and 0.75, so u never reaches 1.
    const float du = MathUtils::SafeDivideFloat(1, static_cast<float>(targetWidth));
    const float dv = MathUtils::SafeDivideFloat(1, static_cast<float>(targetHeight));
    const int count = targetWidth * targetHeight;
    for (int i = 0; i < count; ++i) {
        // The running index is split row by row: with a target width of 4, index 6 is column 2 of
        // row 1.
        const int column = i % targetWidth, row = i / targetWidth;
        result->SetPixel(column, row, source->GetPixelBilinear(static_cast<float>(column) * du, static_cast<float>(row) * dv));
    }
    result->Apply();
    return result;
}

std::shared_ptr<Texture2D> TextureHelper::ExtractTexture(const std::shared_ptr<Texture2D>& source, engine::Rect rect) {
    if (!source) {
        LogManager::LogError("参数有误");
        return nullptr;
    }
    // Position and size are floored separately: x 10.7 with width 20.9 reads 20 columns starting
    // at 10. The result is RGBA32 whatever the source format is.
    const int x = static_cast<int>(std::floor(rect.x)), y = static_cast<int>(std::floor(rect.y));
    const int w = static_cast<int>(std::floor(rect.width)), h = static_cast<int>(std::floor(rect.height));
    auto result = std::make_shared<Texture2D>(source->Name(), w, h, engine::TextureFormat::RGBA32, true);
    result->SetPixels(0, 0, w, h, source->GetPixels(x, y, w, h));
    result->Apply();
    return result;
}

std::shared_ptr<Texture2D> TextureHelper::ExtractTextures(const std::vector<std::vector<std::shared_ptr<engine::Sprite>>>& rows,
                                                          engine::Rect rect, bool isLeftHalf) {
    const int width = static_cast<int>(std::floor(rect.width)), height = static_cast<int>(std::floor(rect.height));
    auto result = std::make_shared<Texture2D>("Extract", width, height);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const auto& sprite = row[i];
            if (!sprite || !sprite->GetTexture()) continue;
            const engine::Rect r = sprite->GetRect();
            // Halving depends on the position in the row, not on the first usable sprite: if entry
            // 0 is null, the next sprite is still drawn whole.
            const bool half = isLeftHalf && i == 0;
            const float w = half ? r.width / 2 : r.width;
            // The block is cut to the space left in the row: at x 80 in a texture 100 wide, a
            // sprite 32 wide gives 20 columns.
            const int blockWidth = static_cast<int>(std::min(static_cast<float>(width - x), w));
            const int blockHeight = static_cast<int>(std::min(static_cast<float>(height - y), r.height));
            // The right half begins at the sprite's middle within its own texture: a sprite at x
            // 64 with width 32 is read from 80, for 16 columns.
            const int fromX = static_cast<int>(half ? r.x + r.width / 2 : r.x), fromY = static_cast<int>(r.y);
            result->SetPixels(x, y, blockWidth, blockHeight, sprite->GetTexture()->GetPixels(fromX, fromY, blockWidth, blockHeight));
            x += blockWidth;
        }
        // The first sprite's full height sets where the next row starts, so sprites sharing a row
        // are expected to have the same height.
        if (!row.empty() && row.front()) y += static_cast<int>(row.front()->GetRect().height);
    }
    result->Apply();
    return result;
}

std::shared_ptr<Texture2D> ScreenUtils::GetScreenShot() {
    ScreenDevice* device = ManagerMediator::ScreenDevice();
    // Without a screen device the size falls back to 0 by 0. Callers must wait until the frame is
    // drawn, as ScreenBehaviourHelper does with its end-of-frame wait.
    const int width = device ? static_cast<int>(device->CurrentResolution.x) : 0;
    const int height = device ? static_cast<int>(device->CurrentResolution.y) : 0;
    auto texture = std::make_shared<Texture2D>("ScreenShot", width, height, engine::TextureFormat::RGB24, false);
    // Clipped to the drawn frame: the device may report more than it holds.
    texture->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    texture->Apply();
    return texture;
}
