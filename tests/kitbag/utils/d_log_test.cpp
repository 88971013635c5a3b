// DLog: the exact watch message, the silence of Log and Error as shipped, and what the
// diagnostic mode writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "kitbag/utils/d_log.h"
#include "support/engine_fixture.h"

namespace {

using kitbag::DLog;
using Level = DLog::Level;

// Holds std::string copies because the listener is handed string_views, which own nothing and may
// not outlive the callback.
struct Line {
    engine::LogLevel level;
    std::string source, message;
};

// Each test writes through DLog and reads back what reached the engine log from `lines`. The level
// and filter are static members of DLog, so a test that changes them would affect the next one
// without the reset in TearDown.
class DLogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetListener(
            [this](engine::LogLevel l, std::string_view s, std::string_view m) {
                lines.push_back({l, std::string(s), std::string(m)});
            });
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        // The listener captured `this`, so it has to go before the fixture is destroyed, or a
        // later log call would write into a dead `lines`.
        engine::Log::SetListener({});
        engine::Log::SetQuiet(false);
        DLog::SetDiagnostic(Level::None);
        DLog::ignoreFilter.clear();
        EngineTest::TearDown();
    }
    std::vector<Line> lines;
};

TEST_F(DLogTest, WatchWritesOneExactInfoMessage) {
    struct WatchCase {
        std::string text, name, expected;
    };
    // The newline before CPAPI is written even when the text is empty, and an empty name still
    // gives a name field.
    const WatchCase cases[] = {
        {"hp 3", "Health", "hp 3\nCPAPI:{\"cmd\":\"Watch\" \"name\":\"Health\"}"},
        {"", "Speed", "\nCPAPI:{\"cmd\":\"Watch\" \"name\":\"Speed\"}"},
        {"x", "", "x\nCPAPI:{\"cmd\":\"Watch\" \"name\":\"\"}"},
    };
    for (const WatchCase& c : cases) {
        lines.clear();
        DLog::Watch(c.text, c.name);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
        EXPECT_EQ(lines[0].message, c.expected);
    }
    engine::SceneManager::CreateScene("log");
    engine::GameObject* hero = engine::GameObject::Create("Hero");
    lines.clear();
    // A context object supplies the message source, here its name.
    DLog::Watch("1", "n", hero);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].source, "Hero");
}

TEST_F(DLogTest, LogAndErrorAreSilentAsShipped) {
    EXPECT_EQ(DLog::currentLevel, Level::Normal);
    // Diagnostic output goes to stderr and not to the listener, so silence has to be checked in
    // both places.
    testing::internal::CaptureStderr();
    DLog::Log("");
    DLog::Log("m", nullptr);
    DLog::Log("m", Level::UltraVerbose, "POOL (KB)");
    DLog::Error("e", Level::Critical, nullptr, "SHOOT (KB)");
    DLog::Error("e", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(lines.empty());
}

TEST_F(DLogTest, DiagnosticModeWritesSelectedLinesWithLevelTagAndContext) {
    engine::SceneManager::CreateScene("log");
    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
    DLog::SetDiagnostic(Level::Verbose);
    DLog::ignoreFilter = {"POOL (KB)"};
    testing::internal::CaptureStderr();
    // With Verbose selected and POOL (KB) ignored, this line passes with tag and context. The
    // UltraVerbose line is dropped by level and the POOL line by tag, while "plain" counts as
    // Normal and prints neither tag nor context.
    DLog::Error("no target", Level::Verbose, enemy, "SHOOT (KB)");
    DLog::Log("timer added", Level::UltraVerbose, "TIMER (KB)");
    DLog::Log("spawned", Level::Normal, "POOL (KB)");
    DLog::Log("plain");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[DLog error Verbose] SHOOT (KB) <Enemy> no target\n"
              "[DLog log Normal] plain\n");
}

}  // namespace
