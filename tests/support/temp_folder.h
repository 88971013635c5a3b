// A fresh temporary folder, removed with everything in it on destruction: for tests and
// benchmarks that write files (a preferences store, a data folder, content).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

struct TempFolder {
    // /tmp/hushrun-TAG-XXXXXX; aborts when no folder can be made (nothing could run anyway).
    explicit TempFolder(const std::string& tag = "test") {
        std::string pattern = "/tmp/hushrun-" + tag + "-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path;
};

}  // namespace testing_support
