#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Log lines go to the capture sinks; set TILEGAME_TEST_ECHO=1 to see them as well.
    engine::Log::SetEcho(std::getenv("TILEGAME_TEST_ECHO") != nullptr);
    return RUN_ALL_TESTS();
}
