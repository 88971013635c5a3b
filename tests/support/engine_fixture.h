// A fresh engine per test: everything unloaded before and after, time back at zero.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

}  // namespace testing_support
