// Test runner entry: engine log lines stay quiet unless HUSHRUN_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("HUSHRUN_TEST_LOG")) engine::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
