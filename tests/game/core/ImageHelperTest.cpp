/*
 * Checks the fade, darken and grey effects on images. Fading and darkening work on the colour
 * alone, while greying swaps the material for one that is loaded on first use and shared by the
 * images that are greyed.
 */
#include "game/core/ImageHelper.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Application.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "game/core/PathUtils.h"
#include "tests/support/TestWorld.h"

using engine::Color;

namespace {

// The shipped content: the grey material is the real one.
class ImageHelperTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        PathUtils::ResetForTests();
    }
};

TEST_F(ImageHelperTest, ImagesGreyDarkenAndFade) {
    auto* image = engine::SceneObject::Create("Icon")->AddComponent<engine::Image>();
    image->color = {0.9f, 0.8f, 0.7f, 1};
    ImageHelper::MakeAlpha(image, false, 0.4f);
    EXPECT_EQ(image->color, Color(0.9f, 0.8f, 0.7f, 1));
    ImageHelper::MakeAlpha(image, true, 0.25f);
    // The amount is taken away from full opacity, 1 - 0.25 = 0.75, and the other channels stay.
    EXPECT_EQ(image->color, Color(0.9f, 0.8f, 0.7f, 0.75f));
    ImageHelper::HalfBlack(image, true, 0.5f);
    // Darkening overwrites the whole colour, so the earlier tint and fade are lost, and switching
    // it off gives white, not the old colour.
    EXPECT_EQ(image->color, Color(0.5f, 0.5f, 0.5f, 1));
    ImageHelper::HalfBlack(image, false, 0.5f);
    EXPECT_EQ(image->color, Color::white());

    auto own = std::make_shared<engine::Material>("Own", nullptr);
    image->SetMaterial(own);
    ImageHelper::MakeGrey(image, true, 0.3f);  // the first greying loads the material
    std::shared_ptr<engine::Material> grey = image->GetMaterial();
    ASSERT_TRUE(grey);
    EXPECT_NE(grey, own);
    EXPECT_TRUE(grey->IsKeywordEnabled("GREY_ON"));
    auto* other = engine::SceneObject::Create("Other")->AddComponent<engine::Image>();
    ImageHelper::MakeGrey(other, true, 0);
    EXPECT_EQ(other->GetMaterial(), grey) << "one shared material";
    ImageHelper::MakeGrey(image, false, 0);
    // Switching grey off clears the material; the image's own one set above is not put back.
    EXPECT_EQ(image->GetMaterial(), nullptr);
    ImageHelper::MakeGrey(nullptr, true, 0);
}

}  // namespace
