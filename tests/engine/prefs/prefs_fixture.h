// Shared by the prefs suites: a fresh temporary folder per test and a capture of log lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "support/temp_folder.h"

namespace prefs_test {

struct LogLine {
    engine::LogLevel level;
    std::string source;
    std::string message;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every test starts with nothing open, in its own folder, and leaves the store closed.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::SetDefaultFolder("");
        engine::Log::SetListener(
            [this](engine::LogLevel level, std::string_view source, std::string_view message) {
                lines.push_back({level, std::string(source), std::string(message)});
            });
    }

    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::SetDefaultFolder("");
        engine::Log::SetListener({});
    }

    std::filesystem::path File() const { return folder / "prefs.sqlite3"; }

    // Lines at warning level or above.
    std::vector<LogLine> Complaints() const {
        std::vector<LogLine> out;
        for (const auto& l : lines)
            if (l.level != engine::LogLevel::Info) out.push_back(l);
        return out;
    }

    // Names in the folder that start with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempFolder temp_{"prefs"};
    const std::filesystem::path folder{temp_.path};
    std::vector<LogLine> lines;
};

}  // namespace prefs_test
