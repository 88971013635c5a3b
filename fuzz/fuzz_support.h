// Shared by the fuzz targets: a private content folder and quiet logs.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

// A folder of this process's own under the temporary folder, made once and kept for the run.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("hushrun-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Log::SetQuiet(true);
        return dir;
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
