// Data folder resolution: the flag, then XDG_DATA_HOME, then HOME; the folder gets created.
#include "engine/prefs/data_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope and puts the old value back.
class EnvOverride {
public:
    // The name pointer is kept, not copied, so it must outlive the object; the callers here pass
    // string literals, which do.
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the environment is touched, because the
        // pointer from getenv may stop being valid once setenv or unsetenv runs.
        if (const char* old = getenv(name)) old_ = old;
        // No value and an empty value are different states: nullopt removes the variable, while ""
        // leaves it set but empty.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would write the old value back a second time, at a moment nobody chose.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    testing_support::TempFolder temp_{"data"};
    // Declared after temp_ because members are initialised in order of declaration and this one
    // reads temp_.path.
    const std::string root{temp_.path};
};

TEST_F(DataFolderTest, PicksFlagThenXdgThenHomeAndCreatesIt) {
    struct Case {
        const char* name;
        std::string flag;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"flag wins over XDG", root + "/flag/deep", root + "/xdg", root + "/flag/deep"},
        {"absolute XDG", "", root + "/xdg", root + "/xdg/hushrun"},
        {"XDG unset", "", std::nullopt, root + "/home/.local/share/hushrun"},
        {"XDG empty", "", "", root + "/home/.local/share/hushrun"},
        {"relative XDG is ignored", "", "relative/data", root + "/home/.local/share/hushrun"},
    };
    // HOME points into the temporary folder for all cases, so the ones that fall through to it
    // never reach the real home.
    EnvOverride home("HOME", root + "/home");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        std::string error;
        EXPECT_EQ(engine::ResolveDataFolder(c.flag, error), c.expected);
        EXPECT_EQ(error, "");
        EXPECT_TRUE(fs::is_directory(c.expected));
        // A second call finds it already there and is content.
        EXPECT_EQ(engine::ResolveDataFolder(c.flag, error), c.expected);
        // Three cases expect the same folder under HOME, so it has to go before the next case can
        // prove that the call creates it.
        fs::remove_all(c.expected);
    }
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(DataFolderTest, FailureNamesTheFolderAndTheReason) {
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the cases use it.
    std::ofstream(root + "/file") << "x";
    struct Case {
        std::string flag;
        std::string expected;
    };
    // The first path is itself a regular file; the second would need that file to be a folder.
    const Case cases[] = {
        {root + "/file", "cannot create data folder '" + root + "/file': "},
        {root + "/file/below", "cannot create data folder '" + root + "/file/below': "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(engine::ResolveDataFolder(c.flag, error), "") << c.flag;
        // rfind with start 0 can only match at position 0, so this is a "starts with" check.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_GT(error.size(), c.expected.size()) << "no reason given: " << error;
    }
}

TEST_F(DataFolderTest, WithoutHomeOrXdgAsksForTheFlag) {
    EnvOverride home("HOME", std::nullopt);
    EnvOverride xdg("XDG_DATA_HOME", std::nullopt);
    std::string error;
    EXPECT_EQ(engine::ResolveDataFolder("", error), "");
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    // The flag alone is enough.
    EXPECT_EQ(engine::ResolveDataFolder(root + "/d", error), root + "/d");
}

}  // namespace
