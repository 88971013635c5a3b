// Test support for content: a fresh temporary content folder per test, the engine reset around
// it, and the component and asset classes the content tests describe.
#pragma once

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/class_description.h"
#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/persistent_call.h"
#include "support/engine_fixture.h"

namespace content_test {

// A data asset with one number.
class Counter : public engine::DataAsset {
    HUSHRUN_TYPE(Counter, engine::DataAsset)
public:
    int value = 0;
    engine::Ref<Counter> next;
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
    static void Describe(engine::ClassBuilder<Counter>& b) {
        b.Field("value", &Counter::value).Field("next", &Counter::next);
    }
};

// A test-only field kind shaped like the framework's variable references: a constant, or
// { "variable": asset path } pointing at a Counter.
struct CountReference {
    bool useConstant = true;
    int constant = 0;
    engine::Ref<Counter> variable;
    int Value() const { return useConstant || !variable ? constant : variable->value; }
};

enum class Mood { Calm, Alert, Angry };
enum class Sense { None = 0, Sight = 1, Hearing = 2, Smell = 4 };

// A nested record.
struct Stats {
    int hp = 0;
    float armour = 0;
    std::vector<int> tiers;
    static void Describe(engine::ClassBuilder<Stats>& b) {
        b.Field("hp", &Stats::hp).Field("armour", &Stats::armour).Field("tiers", &Stats::tiers);
    }
};

// A component with a field of every kind.
class Kinds : public engine::Behaviour {
    HUSHRUN_TYPE(Kinds, engine::Behaviour)
public:
    int count = 0;
    unsigned int capacity = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string label;
    Mood mood = Mood::Calm;
    Sense senses = Sense::None;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Quaternion turn;
    engine::Color tint;
    engine::LayerMask mask;
    engine::Rect area;
    engine::AnimationCurve curve;
    std::vector<float> weights;
    std::vector<engine::Vector3> points;
    Stats stats;
    std::vector<Stats> waves;
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::Transform> otherTransform;
    engine::Ref<Kinds> buddy;
    engine::Ref<Counter> counter;
    std::vector<engine::Ref<Kinds>> squad;
    engine::PersistentCallList onClick;
    CountReference threshold;

    int pings = 0;
    int lastAmount = 0;
    void Ping() { ++pings; }
    void Add(int amount) { lastAmount += amount; }

    static void Describe(engine::ClassBuilder<Kinds>& b);
};

// Holds references for Instantiate tests; counts its wakes.
class Linker : public engine::Behaviour {
    HUSHRUN_TYPE(Linker, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<Linker> partner;
    engine::Ref<Counter> counter;
    std::vector<engine::Ref<engine::Transform>> path;
    engine::PersistentCall call;
    int awakes = 0;
    bool partnerSeenAtAwake = false;
    void Awake() override {
        ++awakes;
        partnerSeenAtAwake = static_cast<bool>(partner);
    }
    static void Describe(engine::ClassBuilder<Linker>& b) {
        b.Field("target", &Linker::target).Field("partner", &Linker::partner);
        b.Field("counter", &Linker::counter)
            .Field("path", &Linker::path)
            .Field("call", &Linker::call);
        b.Method("SetEnabled", &Linker::SetEnabled);
    }
};

// A transform of its own kind, standing in for canvas objects' RectTransform.
class PanelTransform : public engine::Transform {
    HUSHRUN_TYPE(PanelTransform, engine::Transform)
public:
    engine::Vector2 size;
    static void Describe(engine::ClassBuilder<PanelTransform>& b) {
        b.Field("size", &PanelTransform::size);
    }
};

// A fresh content folder under the system's temporary folder.
class ContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("hushrun-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Content::SetRoot(dir_.string());
        engine::Content::InstallSceneResolver();
        engine::LayerMask::ResetLayerNames();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::LayerMask::ResetLayerNames();
        engine::SceneManager::SetSceneResolver({});
        engine::Content::SetRoot(HUSHRUN_SOURCE_DIR "/content");
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& path, const std::string& text) {
        auto full = dir_ / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    // Loads a scene now; fails the test with every error when it does not load.
    engine::Scene Load(const std::string& path) {
        std::string error;
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(path, engine::LoadSceneMode::Single, error))
            << error;
        return engine::SceneManager::GetActiveScene();
    }
    std::vector<std::string> Check(const std::string& path) {
        std::vector<engine::ContentError> errors;
        engine::Content::CheckFile(path, errors);
        std::vector<std::string> out;
        for (auto& e : errors) out.push_back(e.ToString());
        return out;
    }
    std::filesystem::path dir_;
};

// The object with this name anywhere in the loaded scenes (active or not).
engine::GameObject* FindAnywhere(const std::string& name);

}  // namespace content_test

template <>
struct engine::FieldCodec<content_test::CountReference> {
    static std::string Expected() { return "an integer or { \"variable\": asset path }"; }
    static bool Read(const DataValue& in, content_test::CountReference& out, ReadContext& ctx) {
        if (in.IsInteger()) {
            out.useConstant = true;
            return ctx.Read(in, out.constant);
        }
        if (!in.IsObject() || !in.Member("variable").IsPresent()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        out.useConstant = false;
        return ctx.Read(in.Member("variable"), out.variable);
    }
    static void Write(const content_test::CountReference& v, DataOut out, WriteContext& ctx) {
        if (v.useConstant)
            out.SetInt(v.constant);
        else
            FieldCodec<Ref<content_test::Counter>>::Write(v.variable, out.Member("variable"), ctx);
    }
    static void Walk(content_test::CountReference& v, FieldWalker& w) { w.Value(v.variable); }
};
