#include "game/core/ImageHelper.h"

#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/PathUtils.h"

namespace {
// Never released: every greyed image of the run shares it.
std::shared_ptr<RMaterialLoader> s_uiGreyMaterialLoader;
}  // namespace

void ImageHelper::ResetForTests() { s_uiGreyMaterialLoader.reset(); }

void ImageHelper::MakeGrey(engine::Image* image, bool isGrey, float /*time*/) {
    if (!engine::IsLive(image)) return;
    if (!isGrey) {
        image->SetMaterial(nullptr);
        return;
    }
    if (s_uiGreyMaterialLoader && s_uiGreyMaterialLoader->IsCompleted()) {
        if (auto material = s_uiGreyMaterialLoader->Asset()) image->SetMaterial(material);
        return;
    }
    engine::Ref<engine::Image> target(image);
    s_uiGreyMaterialLoader = RMaterialLoader::Load(PathUtils::UIGreyMaterialResourcePath(),
                                                   [target](bool isOk, std::shared_ptr<engine::Material> material) {
                                                       if (isOk && target) target->SetMaterial(material);
                                                   });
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
