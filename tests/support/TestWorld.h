#pragma once
// Puts the whole world back to new: engine objects and settings, singletons, static state of
// the frame, the wall clock. Every fixture calls it before and after its test.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"

void ResetWorld();

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
    engine::Runtime& Runtime() { return engine::Runtime::Get(); }
    engine::LogCapture log;
};
