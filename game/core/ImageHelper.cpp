#include "game/core/ImageHelper.h"

#include "engine/Image.h"
#include "engine/Material.h"

namespace {
std::shared_ptr<engine::Material>& GreyMaterial() {
    static std::shared_ptr<engine::Material> material;
    return material;
}
}  // namespace

void ImageHelper::SetGreyMaterial(std::shared_ptr<engine::Material> material) { GreyMaterial() = std::move(material); }
void ImageHelper::ResetForTests() { GreyMaterial().reset(); }

void ImageHelper::MakeGrey(engine::Image* image, bool isGrey, float /*time*/) {
    if (!engine::IsLive(image)) return;
    if (!isGrey) {
        image->SetMaterial(nullptr);
        return;
    }
    if (GreyMaterial()) image->SetMaterial(GreyMaterial());
}

void ImageHelper::HalfBlack(engine::Image* image, bool isBlack, float power) {
    if (!engine::IsLive(image)) return;
    float v = 1 - power;
    image->color = isBlack ? engine::Color(v, v, v, 1) : engine::Color::white();
}

void ImageHelper::MakeAlpha(engine::Image* image, bool isAlpha, float alpha) {
    if (!engine::IsLive(image) || !isAlpha) return;
    image->color.a = 1 - alpha;
}
