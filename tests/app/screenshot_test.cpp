// The screenshot run writes a PNG of its last frame, and names what is wrong otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/screenshot.h"
#include "engine/core/engine.h"
#include "support/temp_folder.h"

namespace {

TEST(Screenshot, WritesThePngOfTheLastFrame) {
    engine::Engine::Reset();
    const testing_support::TempFolder folder{"screenshot"};
    const std::filesystem::path path = folder.path + "/shot.png";
    app::ScreenshotOptions options;
    options.frames = 3;
    options.path = path.string();
    options.width = 90;
    options.height = 160;
    std::string error;
    int rc = app::RunScreenshot(options, error);
    const char* noGl = std::getenv("HUSHRUN_NO_GL");
    if (rc != 0 && noGl && std::string(noGl) == "1") GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    EXPECT_GT(std::filesystem::file_size(path), 50u);
    std::filesystem::remove(path);

    // The per-frame hook (an autoplay's input) runs after every frame before the drawn one, and
    // stops the run when it fails.
    int calls = 0;
    options.frames = 4;
    options.afterFrame = [&]() { return ++calls > 0; };
    ASSERT_EQ(app::RunScreenshot(options, error), 0) << error;
    EXPECT_EQ(calls, 3);
    calls = 0;
    options.afterFrame = [&]() {
        error = "input broke";
        return ++calls < 2;
    };
    EXPECT_EQ(app::RunScreenshot(options, error), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(error, "input broke");
    options.afterFrame = nullptr;
    std::filesystem::remove(path);

    options.path.clear();
    EXPECT_EQ(app::RunScreenshot(options, error), 1);
    EXPECT_NE(error.find("--screenshot"), std::string::npos);
    engine::Engine::Reset();
}

}  // namespace
