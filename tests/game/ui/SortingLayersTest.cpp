/*
 * Checks that Define gives the engine's sorting layers their values, negative ones included. An
 * unknown name answers 0, the same as Default, so only a value other than 0 proves that a layer
 * was defined.
 */
#include "game/ui/SortingLayers.h"

#include <gtest/gtest.h>

#include "engine/SortingLayer.h"
#include "tests/support/TestWorld.h"

namespace {

class SortingLayersTest : public WorldTest {};

TEST_F(SortingLayersTest, EveryMemberSortsByItsValue) {
    EXPECT_EQ(engine::SortingLayer::ValueOf("UIForeground"), 0);  // not defined yet
    SortingLayers::Define();
    EXPECT_EQ(engine::SortingLayer::ValueOf("UIForeground"), 20);
    EXPECT_EQ(engine::SortingLayer::ValueOf("UIBackground"), -3);
    EXPECT_EQ(engine::SortingLayer::ValueOf("Lowest"), -100);
    EXPECT_EQ(engine::SortingLayer::ValueOf("DefaultPlus13D"), 102);
    EXPECT_EQ(engine::SortingLayer::ValueOf("Default"), 0);
    EXPECT_EQ(engine::SortingLayer::ValueOf("NoSuchLayer"), 0);
}

}  // namespace
