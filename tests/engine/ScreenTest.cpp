/*
 * Checks the screen's answers with and without values from the host: a default resolution and a
 * full-screen safe area first, then whatever was set.
 */
#include "engine/Screen.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using engine::Resolution;
using engine::Screen;

namespace {

class ScreenTest : public WorldTest {};

TEST_F(ScreenTest, ResolutionsAndSafeAreaComeFromTheHostOrTheScreenItself) {
    EXPECT_EQ(Screen::Resolutions(), (std::vector<Resolution>{{720, 1280, 60}}));
    EXPECT_EQ(Screen::SafeArea(), engine::Rect(0, 0, 720, 1280));

    Screen::SetResolutions({{1440, 2560, 60}, {720, 1280, 60}, {1080, 1920, 60}, {720, 1280, 30}});
    // The list comes back sorted by size: 720 at 60, 720 at 30, 1080, 1440.
    auto list = Screen::Resolutions();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].width, 720);
    EXPECT_EQ(list[1].refreshRate, 30);  // equal sizes keep the host's order
    EXPECT_EQ(list[3].width, 1440);

    Screen::SetResolution(1079, 1919, true);
    // A size that is not in the list is taken as given.
    EXPECT_EQ(Screen::CurrentResolution(), (Resolution{1079, 1919, 60}));
    Screen::SetSafeArea({0, 80, 1079, 1760});
    EXPECT_EQ(Screen::SafeArea().y, 80);
}

}  // namespace
