#include "game/core/ImageHelper.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using engine::Color;

namespace {

class ImageHelperTest : public WorldTest {};

TEST_F(ImageHelperTest, ImagesGreyDarkenAndFade) {
    auto* image = engine::SceneObject::Create("Icon")->AddComponent<engine::Image>();
    image->color = {0.9f, 0.8f, 0.7f, 1};
    ImageHelper::MakeAlpha(image, false, 0.4f);
    EXPECT_EQ(image->color, Color(0.9f, 0.8f, 0.7f, 1));
    ImageHelper::MakeAlpha(image, true, 0.25f);
    EXPECT_EQ(image->color, Color(0.9f, 0.8f, 0.7f, 0.75f));
    ImageHelper::HalfBlack(image, true, 0.5f);
    EXPECT_EQ(image->color, Color(0.5f, 0.5f, 0.5f, 1));
    ImageHelper::HalfBlack(image, false, 0.5f);
    EXPECT_EQ(image->color, Color::white());

    auto own = std::make_shared<engine::Material>("Own", nullptr);
    image->SetMaterial(own);
    ImageHelper::MakeGrey(image, true, 0.3f);  // no grey material handed over yet
    EXPECT_EQ(image->GetMaterial(), own);
    auto grey = std::make_shared<engine::Material>("UIGrey", nullptr);
    ImageHelper::SetGreyMaterial(grey);
    ImageHelper::MakeGrey(image, true, 0.3f);
    EXPECT_EQ(image->GetMaterial(), grey);
    ImageHelper::MakeGrey(image, false, 0);
    EXPECT_EQ(image->GetMaterial(), nullptr);
    ImageHelper::MakeGrey(nullptr, true, 0);
}

}  // namespace
