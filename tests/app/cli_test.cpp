// The command line: good flags parse, bad ones say what is wrong.
#include "app/cli.h"

#include <gtest/gtest.h>

namespace {

// Passes argument lists, without a program name in front, to app::ParseArguments and checks both
// outcomes. Good lists must give a result whose fields hold the parsed values; bad ones must give
// an empty result and leave a reason in the error string. The rejected lists sit in one table, run
// by a single loop.
TEST(Cli, ParsesKnownFlags) {
    std::string error;
    auto o = app::ParseArguments(
        {"--headless", "--frames", "120", "--seed", "7", "--size", "720x1280"}, error);
    // Stops the test here on failure, since the lines below dereference o.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
}

TEST(Cli, ParsesTheLevelTools) {
    std::string error;
    auto o = app::ParseArguments({"--autoplay", "--route", "--level", "7", "--record", "r.jsonl"},
                                 error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->autoplay && o->route);
    EXPECT_EQ(o->level, 7);
    EXPECT_EQ(o->recordFile, "r.jsonl");
    // This replaces the whole earlier result, so the level 7 parsed above must not show up in the
    // checks below.
    o = app::ParseArguments({"--levels"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->levels);
    // An absent level differs from level 0, which is within the accepted range.
    EXPECT_FALSE(o->level.has_value());
}

TEST(Cli, RejectsBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // A value with one dash still reaches the flag's own check (-3 gives "expects a whole
    // number"), while one that is itself a flag, such as --headless after --scene, counts as a
    // missing value. For --seed, 4294967296 is one past the largest 32-bit unsigned number, so it
    // must be refused rather than wrap to 0.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames expects a whole number"},
        {{"--frames", "-3"}, "--frames expects a whole number"},
        {{"--seed", "1.5"}, "--seed expects a whole number"},
        {{"--size", "100"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size expects WIDTHxHEIGHT"},
        {{"--log-level", "Loud"}, "--log-level expects"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--frames", "99999999999999999999"}, "--frames expects a whole number"},
        {{"--frames", ""}, "--frames needs a value"},
        {{"--frames", "+5"}, "--frames expects a whole number"},
        {{"--frames", "5 "}, "--frames expects a whole number"},
        {{"--seed", "-1"}, "--seed expects a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed expects a whole number from 0 to 4294967295"},
        {{"--size", "64x"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "x64"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "64x64x64"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "16385x64"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "-64x-64"}, "--size expects WIDTHxHEIGHT"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--scene", "--headless"}, "--scene needs a value, got the flag '--headless'"},
        {{"--replay"}, "--replay needs a value"},
        {{"--write-sounds"}, "--write-sounds needs a value"},
        {{"--write-icon", "--headless"}, "--write-icon needs a value, got the flag '--headless'"},
        {{"--icon-size", "8"}, "--icon-size expects a whole number from 16 to 1024"},
        {{"--content", "--validate"}, "--content needs a value, got the flag '--validate'"},
        {{"--log-level", "info"}, "--log-level expects"},
        {{"--level", "-1"}, "--level expects a level number from 0 to 100000"},
        {{"--level", "two"}, "--level expects a level number"},
        {{"--route"}, "--route only goes with --autoplay"},
        {{"--autoplay", "--replay", "a.jsonl"}, "--autoplay plays the level's own replay or route"},
        {{"-headless"}, "unknown argument '-headless'"},
        {{""}, "unknown argument ''"},
    };
    for (const auto& c : cases) {
        // Fresh for every case, so a message from an earlier one cannot satisfy the search below.
        std::string error;
        // Reading args[0] needs a non-empty list, which is why the empty argument is written as a
        // list holding one empty string.
        EXPECT_FALSE(app::ParseArguments(c.args, error)) << c.args[0];
        // Matches any part of the message, so an entry may give just its telling words.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

}  // namespace
