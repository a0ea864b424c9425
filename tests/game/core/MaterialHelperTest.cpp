/*
 * Checks that a material's main colour is reached through its "_Color" property and that a null
 * material is accepted.
 */
#include "game/core/MaterialHelper.h"

#include <gtest/gtest.h>

#include "engine/Material.h"
#include "tests/support/TestWorld.h"

using engine::Color;

namespace {

class MaterialHelperTest : public WorldTest {};

TEST_F(MaterialHelperTest, MaterialMainColour) {
    engine::Material m("Tile", nullptr);
    MaterialHelper::SetMainColor(&m, {0.2f, 0.4f, 0.6f, 1});
    // Replaces the alpha alone; red, green and blue must survive.
    MaterialHelper::SetMainColorAlpha(&m, 0.5f);
    EXPECT_EQ(m.GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FLOAT_EQ(MaterialHelper::GetMainColorAlpha(&m), 0.5f);
    MaterialHelper::SetMainColor(nullptr, Color::black());
    MaterialHelper::SetMainColorAlpha(nullptr, 0);
    // For null, colour and alpha have separate defaults, white and 0.
    EXPECT_EQ(MaterialHelper::GetMainColor(nullptr), Color::white());
    EXPECT_FLOAT_EQ(MaterialHelper::GetMainColorAlpha(nullptr), 0);
}

}  // namespace
