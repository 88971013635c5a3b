// The offline publisher SDK: initialisation after its delay, the events file, remote values.
#include "game/services/sdk/publisher_sdk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "game/services/kit_wrapper.h"
#include "support/engine_fixture.h"
#include "support/full_disk.h"
#include "support/mutations.h"
#include "support/temp_folder.h"

namespace {

using game::PublisherSdk;

// Drives the static SDK through a temporary folder: a test plants files there, initialises the SDK
// on that folder, sends events or steps the engine, then reads the results back. SetUp fills in
// the settings first, because initialisation depends on them. The SDK's state outlives a single
// test object, so TearDown shuts it down. Events are checked by parsing events.jsonl, remote
// values by comparing them with the fallback given in the call, and file trouble by collecting log
// warnings.
class PublisherSdkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& app = engine::ProjectSettings::Current().app;
        app["sdkAppKey"] = "hushrun";
        app["sdkAttributionKey"] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
        app["sdkInitDelay"] = "0.5";
    }
    void TearDown() override {
        PublisherSdk::Shutdown();
        EngineTest::TearDown();
    }
    // Returns the log's lines in file order, or nothing when the file is missing. The parser
    // throws on a line that is not whole JSON, so a partial record fails the test that reads it.
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir + "/events.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    void WriteRemote(const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the SDK looks. Opening truncates, so each call replaces the previous file.
        std::ofstream(dir + "/remote_config.json") << text;
    }
    testing_support::TempFolder temp_{"sdk"};
    const std::string dir{temp_.path};
};

TEST_F(PublisherSdkTest, InitialisesAfterItsDelayAndLogsItOnce) {
    game::InitializePublisherSdk(dir);
    int framesWaited = 0;
    // The cap of 100 frames turns an SDK that stays uninitialised into a failed count instead of
    // an endless loop.
    while (!PublisherSdk::isInitialized() && framesWaited < 100) {
        engine::Engine::Step(0.1);
        ++framesWaited;
    }
    EXPECT_EQ(framesWaited, 5) << "0.5 s at 0.1 s a frame";
    // Asking again after the change must not log a second time; the exact count of two events
    // below checks this.
    PublisherSdk::isInitialized();
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "sdk_init_started");
    EXPECT_EQ(events[1]["event"], "sdk_initialized");
}

TEST_F(PublisherSdkTest, MalformedKeysAreRefused) {
    engine::ProjectSettings::Current().app["sdkAppKey"] = "Hushrun";  // upper case
    game::InitializePublisherSdk(dir);
    // One second is past the 0.5 s delay, so a false answer means refusal and not waiting.
    engine::Engine::Step(1.0);
    EXPECT_FALSE(PublisherSdk::isInitialized());
}

TEST_F(PublisherSdkTest, LevelEventsAndAdCallsAreRecorded) {
    game::InitializePublisherSdk(dir);
    // No frame is stepped in this test, so these events are recorded while the delay is still
    // running. With the start event they make four lines.
    game::KitWrapper::TrackLevelStarted(3);
    game::KitWrapper::TrackLevelCompleted(3, 7);
    bool closed = false;
    game::KitWrapper::ShowInterstitial("ad_interstitial_endlevel", [&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_EQ(PublisherSdk::counters().interstitials, 1);
    auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1]["event"], "level_started");
    EXPECT_EQ(events[1]["level"], 3);
    EXPECT_EQ(events[2]["score"], 7);
    EXPECT_EQ(events[3]["place"], "ad_interstitial_endlevel");
}

TEST_F(PublisherSdkTest, RemoteValuesFallBackWhenAbsentOrUnreadable) {
    struct Case {
        const char* file;  // nullptr: no file
        int colorScheme;
    };
    const Case cases[] = {
        {nullptr, 1},
        {"{\"color_scheme\": 3, \"controls_mode\": 1}", 3},
        {"{\"color_scheme\": \"three\"}", 1},
        {"not json at all", 1},
        {"[1, 2]", 1},
    };
    for (const Case& c : cases) {
        std::remove((dir + "/remote_config.json").c_str());
        if (c.file) WriteRemote(c.file);
        // Initialising again without a shutdown has to drop the previous values: the case after
        // the valid file expects 1, not 3.
        game::InitializePublisherSdk(dir);
        EXPECT_EQ(PublisherSdk::GetRemoteInt("color_scheme", 1), c.colorScheme)
            << (c.file ? c.file : "no file");
    }
}

// A remote config that cannot be read as a file (a directory) is one warning and the defaults,
// never an abort when the first level asks for a value.
TEST_F(PublisherSdkTest, AnUnreadableRemoteConfigWarnsOnceAndGivesTheFallback) {
    std::filesystem::create_directory(dir + "/remote_config.json");
    std::vector<std::string> warnings;
    engine::Log::SetListener([&](engine::LogLevel level, std::string_view, std::string_view m) {
        if (level != engine::LogLevel::Info) warnings.emplace_back(m);
    });
    game::InitializePublisherSdk(dir);
    EXPECT_EQ(PublisherSdk::GetRemoteInt("color_scheme", 1), 1);
    EXPECT_EQ(PublisherSdk::GetRemoteInt("controls_mode", 2), 2);
    // The listener holds a reference to the local vector, so it is removed before the vector goes.
    engine::Log::SetListener({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("remote_config.json: is a directory"), std::string::npos)
        << warnings[0];
}

// Every event is a whole line: a torn tail left by an earlier session is cut off, and events the
// disk has no room for are counted as dropped instead of leaving part of a line.
TEST_F(PublisherSdkTest, EventsStayWholeLinesThroughATornTailAndAFullDisk) {
    std::ofstream(dir + "/events.jsonl") << "{\"event\": \"old\"}\n{\"event\": \"tor";
    std::vector<std::string> warnings;
    engine::Log::SetListener([&](engine::LogLevel level, std::string_view, std::string_view m) {
        if (level != engine::LogLevel::Info) warnings.emplace_back(m);
    });
    game::InitializePublisherSdk(dir);
    PublisherSdk::TrackLevelStarted(1);
    {
        // The disk counts as full only inside this block, so levels 2 and 3 are lost while 1 and 4
        // are written.
        testing_support::FullDisk full;
        PublisherSdk::TrackLevelStarted(2);
        PublisherSdk::TrackLevelStarted(3);
    }
    PublisherSdk::TrackLevelStarted(4);
    engine::Log::SetListener({});
    EXPECT_EQ(PublisherSdk::counters().eventsDropped, 2);
    std::vector<std::string> names;
    std::vector<int> levels;
    for (const auto& e : Events()) {
        names.push_back(e["event"]);
        if (e.contains("level")) levels.push_back(e["level"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"old", "sdk_init_started", "level_started",
                                               "level_started"}));
    EXPECT_EQ(levels, (std::vector<int>{1, 4}));
    ASSERT_EQ(warnings.size(), 2u) << "the cut tail, then the first dropped event";
    EXPECT_NE(warnings[0].find("partial line"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("not being saved"), std::string::npos) << warnings[1];
}

// The value a remote file should give: the key's whole number when it fits an int, else fallback.
int ExpectedRemote(const std::string& text, const std::string& key, int fallback) {
    // With exceptions off, text that is not JSON comes back as a discarded value instead of
    // throwing.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains(key)) return fallback;
    const auto& v = j[key];
    // Unsigned is tested first because the library also calls unsigned values integers, and one
    // above the int64 range would not survive the signed read below.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= INT_MAX ? v.get<int>() : fallback;
    if (!v.is_number_integer()) return fallback;
    const int64_t i = v.get<int64_t>();
    return i >= INT_MIN && i <= INT_MAX ? static_cast<int>(i) : fallback;
}

TEST_F(PublisherSdkTest, GarbageRemoteFilesGiveTheFileValueOrTheFallback) {
    engine::Log::SetQuiet(true);
    const std::string valid =
        "{\"color_scheme\": 3, \"controls_mode\": 1, \"interstitial_delay\": 45}";
    auto mutants = mutations::JsonMutants(valid, 5150);
    // 4294967299 is 2^32 + 3, so cutting it to 32 bits would give a believable 3; the fallback is
    // expected instead.
    mutants.push_back({"{\"color_scheme\": 4294967299}", "beyond an int"});
    mutants.push_back({"{\"color_scheme\": -2147483649}", "below an int"});
    mutants.push_back({"{\"color_scheme\": 3.0}", "a float"});
    // The length is passed because the text starts with a zero byte, which would otherwise end it
    // at once.
    mutants.push_back({std::string("\0\xff\xfe{", 4), "binary"});
    for (const auto& m : mutants) {
        WriteRemote(m.text);
        game::InitializePublisherSdk(dir);
        for (const char* key : {"color_scheme", "interstitial_delay"})
            EXPECT_EQ(PublisherSdk::GetRemoteInt(key, -7), ExpectedRemote(m.text, key, -7))
                << key << ", " << m.how;
    }
    engine::Log::SetQuiet(false);
}

}  // namespace
