// Destroying data assets: the registry owns them, so a loaded asset is refused with an error and
// a clone goes back to the registry; nothing is freed twice at the next reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_fixture.h"
#include "engine/core/log.h"

namespace {

using namespace engine;
using content_test::Counter;

class AssetDestroyTest : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Log::SetListener([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::SetListener({});
        ContentTest::TearDown();
    }
    std::vector<std::string> errors;
};

TEST_F(AssetDestroyTest, ALoadedAssetIsRefusedAndStaysLoaded) {
    Write("assets/coins.json", R"({ "type": "Counter", "fields": { "value": 7 } })");
    auto* coins = Assets::Load<Counter>("assets/coins.json");
    ASSERT_NE(coins, nullptr);
    SceneManager::CreateScene("play");
    Destroy(coins);
    Engine::Step();
    DestroyImmediate(coins);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "the data asset 'coins' belongs to the asset registry and cannot be destroyed");
    EXPECT_TRUE(Exists(coins));
    EXPECT_EQ(Assets::Get("assets/coins.json"), coins);
    EXPECT_EQ(coins->value, 7);
    // The registry frees it once; a second free would be reported by the sanitizers or abort.
    Engine::Reset();
    EXPECT_EQ(Assets::Get("assets/coins.json"), nullptr);
}

TEST_F(AssetDestroyTest, AClonedAssetGoesBackToTheRegistry) {
    Write("assets/coins.json", R"({ "type": "Counter", "fields": { "value": 7 } })");
    auto* coins = Assets::Load<Counter>("assets/coins.json");
    ASSERT_NE(coins, nullptr);
    SceneManager::CreateScene("play");
    Ref<Counter> later(GetClone(*coins));
    Ref<Counter> now(GetClone(*coins));
    ASSERT_EQ(Assets::Clones().size(), 2u);
    Destroy(later.Get());
    EXPECT_TRUE(Exists(later)) << "deferred to the end of the frame";
    DestroyImmediate(now.Get());
    EXPECT_FALSE(Exists(now));
    Engine::Step();
    EXPECT_FALSE(Exists(later));
    EXPECT_TRUE(Assets::Clones().empty());
    EXPECT_TRUE(errors.empty());
    Engine::Reset();
}

}  // namespace
